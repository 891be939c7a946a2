// LoadProofResource: reads proof number n from the RCDATA resources of the
// running module. The caller owns the returned proof; called on the UI thread.
#pragma once

class TProof;

// A new proof loaded from resource number (a 16-bit identifier), or null when
// the resource cannot be found or read. No temporary file outlives the call.
TProof* LoadProofResource(int number);

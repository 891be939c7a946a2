// LoadProofResource: reads proof number n from the RCDATA resources of the
// running module, straight from the module's memory. The caller owns the
// returned proof; called on the UI thread.
#pragma once

#include <cstddef>
#include <string>

class TProof;

// A new proof loaded from resource number (a 16-bit identifier), or null when
// the resource cannot be found or read or holds no step.
TProof* LoadProofResource(int number);

// The bytes as the runtime's text mode reads a file that holds them (the
// proof texts are written with CR LF line ends): a CR right before an LF is
// dropped, and a Ctrl+Z ends the text.
std::string TextModeContent(const char* data, size_t size);

// The base of configuration dialogs: a framework form whose role is
// configuration unless its description says otherwise.
#pragma once

#include "saverkit/control/scrform.h"

class TScrDialog : public TScrBase {
public:
  explicit TScrDialog(TComponent* owner) : TScrBase(owner) { Purpose = smConfig; }
};

// The hidden control form: the application's main form, never shown. It
// carries the run controller and answers its requests for a saver form and a
// configuration dialog. Owns the forms its handlers create.
#pragma once

#include "forms/forms.h"
#include "saverkit/control/scrcontrol.h"

class TControlForm : public TForm {
 public:
  explicit TControlForm(TComponent* owner);

  TScrControl* ScrControl = nullptr;

  void ScrControlDoSaver(TComponent* Owner, TObject*& NewObj);
  void ScrControlDoConfig(TComponent* Owner, TObject*& NewObj);
};

extern TControlForm* ControlForm;

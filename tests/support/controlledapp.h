// The application object as a saver's tests need it: a main form carrying a
// run controller that waits to be told what to do (AutoExecute off).
#pragma once

#include "forms/forms.h"
#include "saverkit/control/scrcontrol.h"

#include <memory>

inline TScrControl* MakeControlledApplication(std::unique_ptr<TApplication>& application, TForm*& main) {
  application = std::make_unique<TApplication>();
  application->Initialize();
  application->CreateForm(main);
  TScrControl* control = nullptr;
  LoadDescription(main, [&] {
    control = new TScrControl(main);
    control->SetName("ScrControl");
    control->AutoExecute = false;
  });
  return control;
}

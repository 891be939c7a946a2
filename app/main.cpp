// The program entry of Zanthe.scr: the application object, the hidden control
// form whose run controller performs what the command line asks, and the
// message loop.
#include "app/controlform.h"
#include "forms/forms.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  TApplication application;
  try {
    application.Initialize();
    application.CreateForm(ControlForm);
    application.Run();
  } catch (const Exception& error) {
    application.HandleException(error);
  }
  return 0;
}

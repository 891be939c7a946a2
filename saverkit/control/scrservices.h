// System services: System Agent detection, the system's screen-saver password
// dialogs and the About box. Optional libraries come from the system directory
// only, for one call each; none is ever required. User-interface thread only.
#pragma once

#include <windows.h>

#include <string>

// True when "Sage.DLL" or "Cornerd.dll" reports itself active; both are asked.
bool DetectSystemAgent();
// DetectSystemAgent's result, detected on the first call and kept.
bool SageOk();
// Replaces the kept result with a fresh detection (the corner monitor does).
void SetSageOk(bool detected);
// Tells both libraries that the screen-saver settings have changed.
void NotifyScreenSaverChanged();

// True on the NT family, where the system asks for the screen-saver password
// itself and the saver never does.
bool IsNtPlatform();

// The system's change-password dialog for the screen saver ("MPR.DLL"); does
// nothing when it is not there.
void DefaultChangePasswordDialog(HWND parent);
// The system's password prompt ("PASSWORD.CPL"): true when the user may pass,
// and also when there is no password provider to ask.
bool DefaultVerifyPasswordDialog(HWND parent);
// Shows the About box "SCRABOUT" from the program's resources, owned by
// parent: 1 for OK, 2 for cancel (-1 when it cannot be shown).
int DefaultAboutDialog(HWND parent);

// The file names of the libraries above, looked up in the system directory
// only. They are the system's names; tests point one at a stand-in of another
// name when the system's own library must stay in place.
struct TScrServiceLibraries {
  std::string SystemAgent = "Sage.DLL";
  std::string HotCorners = "Cornerd.dll";
  std::string PasswordChange = "MPR.DLL";
  std::string PasswordVerify = "PASSWORD.CPL";
};
extern TScrServiceLibraries ScrServiceLibraries;

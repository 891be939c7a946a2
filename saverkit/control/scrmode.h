// Run modes, the screen-saver command line, and the process-wide current
// values (controller, run mode, role forms) with their accessors for
// application code. The controller writes the current values; everything runs
// on the user-interface thread.
#pragma once

#include <windows.h>

#include <cstdint>

class TScrControl;
class TScrForm;
class TScrDialog;

// The run modes, which also name the roles that forms and components play;
// value n belongs to the controller's n-th role event.
enum TScrMode : std::uint8_t {
  smSaver,           // any saver form
  smSFull,           // the full-screen saver: switch s
  smSPreview,        // any preview form
  smSPConfig,        // the preview inside the configuration dialog's monitor
  smSPMain,          // the preview inside the display settings: switch p or l
  smConfig,          // any configuration dialog
  smCRegular,        // configuration from the display settings: switch c, or no argument
  smCActive,         // configuration over the running saver
  smAbout,           // the About box
  smSettings,        // the saver's extra settings component
  smPasswordChange,  // the password-change dialog: switch a
  smPasswordVerify,  // the password-verification dialog
  smNone             // no mode
};

// The current values. Written by the controller; read through the accessors.
extern TScrControl* CurrentScrControl;
extern TScrMode CurrentScrMode;
extern TScrForm* CurrentScrPreview;
extern TScrForm* CurrentScrFull;
extern TScrDialog* CurrentScrConfig;

// Reads the process's command line into a mode and a window handle (which may
// be null). On failure neither is written.
bool ParseCommandLine(TScrMode& mode, HWND& window);
// The same for a given command line (program name included).
bool ParseCommandLine(const char* commandLine, TScrMode& mode, HWND& window);

// The arguments of a command line: after the program name (which runs to the
// closing quote when it begins with one, else to the first blank) and the
// blanks that follow it. Null when a quoted name has no closing quote.
const char* CommandLineArguments(const char* commandLine);

// The window inside the running preview host program that a preview goes
// into, starting the host when needed; null after telling the user why.
HWND CheckForPeekbox();

// Keeps the application's hidden window off the task bar.
void StopAppWindowFromAppearingOnTaskbar();

// For application code: each logs and aborts silently when its value is not
// there.
TScrControl* ScrControl();
TScrMode ScrMode();
TScrForm* ScrPreview();
TScrForm* ScrFull();
TScrDialog* ScrConfig();

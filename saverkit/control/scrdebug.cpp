#include "saverkit/control/scrdebug.h"

#include "forms/forms.h"
#include "saverkit/control/scrcontrol.h"
#include "saverkit/control/scrmode.h"

#include <cstdio>

namespace {

// A logged line, its CR LF and the terminating zero share 300 bytes; a longer
// message is cut to fit.
constexpr size_t kLineBuffer = 300;
constexpr size_t kMaxText = kLineBuffer - 3;

struct TLogState {
  std::string Destination;
  TTraceLevel Threshold = tlAll;
  bool SetUp = false;
  bool Started = false;
  bool WindowAllowed = true;
  TForm* Window = nullptr;
  TMemo* Memo = nullptr;
  bool WindowShown = false;
  bool Terminating = false;
};

TLogState Log;

void CreateLogWindow() {
  if (!Application)
    return;
  TForm* window = new TForm(Application);
  window->SetPosition(poDefault);
  window->SetCaption("Vantix error log");
  TMemo* memo = new TMemo(window);
  memo->SetParent(window);
  memo->SetAlign(alClient);
  // The user may never see it, but it exists from now on, hidden.
  window->HandleNeeded();
  window->OnDestroy = [](TObject*) {
    Log.Window = nullptr;
    Log.Memo = nullptr;
  };
  Log.Window = window;
  Log.Memo = memo;
  Log.WindowShown = false;
}

void WriteToFile(const std::string& line) {
  std::FILE* file = std::fopen(Log.Destination.c_str(), "ab");
  if (!file)
    return;
  std::fputs(line.c_str(), file);
  std::fputs("\r\n", file);
  std::fclose(file);
}

}  // namespace

void ScrSetupDebug(const std::string& destination, TTraceLevel threshold, bool freshStart,
                   bool windowAllowed) {
  Log.SetUp = true;
  Log.Destination = destination;
  Log.Threshold = threshold;
  Log.WindowAllowed = windowAllowed;
  Log.Started = !freshStart;
  if (freshStart)
    ScrDebug(tlMsg, "(starting log)");
}

void ScrDebug(TTraceLevel level, const std::string& text) {
  if (!Log.SetUp && CurrentScrControl)
    CurrentScrControl->SetupDebugging();
  if (Log.Threshold == tlNone || level < Log.Threshold)
    return;
  if (!Log.SetUp)
    Log.Destination = kDebuggerOutput;
  bool toDebugger = Log.Destination == kDebuggerOutput;

  if (!Log.Started) {
    if (!toDebugger) {
      if (std::FILE* file = std::fopen(Log.Destination.c_str(), "wb"))
        std::fclose(file);
    }
    Log.Started = true;
    if (!Log.Window && Log.WindowAllowed)
      CreateLogWindow();
  }

  std::string line = text.substr(0, kMaxText);
  if (toDebugger)
    OutputDebugStringA(line.c_str());
  else
    WriteToFile(line);

  if (Log.Memo)
    Log.Memo->Append(line + "\r\n");
  if (Log.Window && (level == tlErr || level == tlUsr) && !Log.WindowShown) {
    Log.Window->Show();
    Log.WindowShown = true;
  }
}

void ScrTerminate() {
  if (Log.Terminating)
    return;
  if (Log.WindowShown && Log.Window) {
    Log.Terminating = true;
    Log.Window->Hide();
    Log.Window->ShowModal();
  }
  if (Application)
    Application->Terminate();
}

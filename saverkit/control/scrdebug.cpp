#include "saverkit/control/scrdebug.h"

#include "forms/forms.h"
#include "saverkit/control/scrcontrol.h"
#include "saverkit/control/scrmode.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// A logged line, its CR LF and the terminating zero share 300 bytes; a longer
// message is cut to fit.
constexpr size_t kLineBuffer = 300;
constexpr size_t kMaxText = kLineBuffer - 3;

// Posted to the log window when another thread has left lines for it.
constexpr UINT kAppendPending = WM_APP + 1;

struct TLogState {
  // Guarded by Lock: the settings, the file, and what other threads leave for
  // the log window.
  std::mutex Lock;
  std::string Destination;
  TTraceLevel Threshold = tlAll;
  bool SetUp = false;
  bool Started = false;
  bool WindowAllowed = true;
  bool WindowWanted = false;    // the log has started and may have a window
  HWND WindowHandle = nullptr;  // where other threads post kAppendPending
  std::vector<std::string> Pending;
  bool AppendPosted = false;

  // The user-interface thread's alone. The program's static objects are
  // made on the thread that goes on to run its message loop.
  const DWORD UiThread = GetCurrentThreadId();
  TForm* Window = nullptr;
  TMemo* Memo = nullptr;
  bool WindowShown = false;
  bool Terminating = false;
};

TLogState Log;

// Appends the lines that other threads have logged since the last time.
void AppendPending() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> hold(Log.Lock);
    lines.swap(Log.Pending);
    Log.AppendPosted = false;
  }
  if (Log.Memo)
    for (const std::string& line : lines) Log.Memo->Append(line + "\r\n");
}

// The log window: a form with a memo, which also takes the lines that other
// threads leave for it.
class TLogWindow : public TForm {
 public:
  explicit TLogWindow(TComponent* owner) : TForm(owner) {}
  void WndProc(TMessage& message) override {
    if (message.Msg == kAppendPending) {
      AppendPending();
      return;
    }
    TForm::WndProc(message);
  }
};

void CreateLogWindow() {
  if (!Application) return;
  TForm* window = new TLogWindow(Application);
  window->SetPosition(poDefault);
  window->SetScaled(true);
  window->SetCaption("Vantix error log");
  TMemo* memo = new TMemo(window);
  memo->SetParent(window);
  memo->SetAlign(alClient);
  // The user may never see it, but it exists from now on, hidden.
  window->HandleNeeded();
  window->OnDestroy = [](TObject*) {
    Log.Window = nullptr;
    Log.Memo = nullptr;
    std::lock_guard<std::mutex> hold(Log.Lock);
    Log.WindowHandle = nullptr;
    Log.Pending.clear();
  };
  Log.Window = window;
  Log.Memo = memo;
  Log.WindowShown = false;
  std::lock_guard<std::mutex> hold(Log.Lock);
  Log.WindowHandle = window->Handle();
}

void WriteToFile(const std::string& line) {
  std::FILE* file = std::fopen(Log.Destination.c_str(), "ab");
  if (!file) return;
  std::fputs(line.c_str(), file);
  std::fputs("\r\n", file);
  std::fclose(file);
}

}  // namespace

void ScrSetupDebug(const std::string& destination, TTraceLevel threshold, bool freshStart,
                   bool windowAllowed) {
  {
    std::lock_guard<std::mutex> hold(Log.Lock);
    Log.SetUp = true;
    Log.Destination = destination;
    Log.Threshold = threshold;
    Log.WindowAllowed = windowAllowed;
    Log.Started = !freshStart;
  }
  if (freshStart) ScrDebug(tlMsg, "(starting log)");
}

void ScrDebug(TTraceLevel level, const std::string& text) {
  bool onUiThread = GetCurrentThreadId() == Log.UiThread;
  if (onUiThread) {
    bool setUp;
    {
      std::lock_guard<std::mutex> hold(Log.Lock);
      setUp = Log.SetUp;
    }
    if (!setUp && CurrentScrControl) CurrentScrControl->SetupDebugging();
  }

  std::string line = text.substr(0, kMaxText);
  bool createWindow = false;
  {
    std::lock_guard<std::mutex> hold(Log.Lock);
    if (Log.Threshold == tlNone || level < Log.Threshold) return;
    if (!Log.SetUp) Log.Destination = kDebuggerOutput;
    bool toDebugger = Log.Destination == kDebuggerOutput;

    if (!Log.Started) {
      if (!toDebugger) {
        if (std::FILE* file = std::fopen(Log.Destination.c_str(), "wb")) std::fclose(file);
      }
      Log.Started = true;
      Log.WindowWanted = Log.WindowAllowed;
    }

    if (toDebugger)
      OutputDebugStringA(line.c_str());
    else
      WriteToFile(line);

    if (!onUiThread) {
      // Windows belong to the user-interface thread: the line waits for it.
      if (Log.WindowHandle) {
        Log.Pending.push_back(line);
        if (!Log.AppendPosted)
          Log.AppendPosted = PostMessageA(Log.WindowHandle, kAppendPending, 0, 0) != 0;
      }
      return;
    }
    createWindow = Log.WindowWanted;
    Log.WindowWanted = false;
  }

  if (createWindow && !Log.Window) CreateLogWindow();
  // Lines from other threads that came first keep their place.
  AppendPending();
  if (Log.Memo) Log.Memo->Append(line + "\r\n");
  if (Log.Window && (level == tlErr || level == tlUsr) && !Log.WindowShown) {
    Log.Window->Show();
    Log.WindowShown = true;
  }
}

void ScrTerminate() {
  if (Log.Terminating) return;
  if (Log.WindowShown && Log.Window) {
    Log.Terminating = true;
    Log.Window->Hide();
    Log.Window->ShowModal();
  }
  if (Application) Application->Terminate();
}

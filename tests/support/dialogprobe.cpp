/*
 * Polls on a thread of its own for a visible dialog of this process with a given caption, then
 * runs a test callback on it there. This lets a test whose thread is blocked in the dialog's modal
 * loop still read and answer it. The constructor starts polling at once. Wait joins the thread and
 * reports whether the callback ran; the destructor sets the stop flag and joins. The free
 * functions read the caption, message text and icons that such a callback needs.
 */
#include "tests/support/dialogprobe.h"

namespace {

struct TSearch {
  const std::string* Caption;
  HWND Found = nullptr;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TSearch*>(data);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  // "#32770" is the system dialog class, which message boxes also use.
  if (processId == GetCurrentProcessId() && IsWindowVisible(window) &&
      std::string(className) == "#32770" && DialogCaption(window) == *search->Caption) {
    search->Found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CollectIcon(HWND child, LPARAM data) {
  char className[16] = {};
  GetClassNameA(child, className, sizeof className);
  LONG style = GetWindowLongA(child, GWL_STYLE);
  if (lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
    auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    reinterpret_cast<std::vector<HICON>*>(data)->push_back(icon);
  }
  return TRUE;
}

}  // namespace

std::string DialogCaption(HWND dialog) {
  // Read without a message: the dialog's thread may be busy.
  wchar_t wide[256] = {};
  // Reads the stored text directly instead of sending WM_GETTEXT to a possibly busy thread.
  InternalGetWindowText(dialog, wide, 256);
  char caption[256] = {};
  WideCharToMultiByte(CP_ACP, 0, wide, -1, caption, sizeof caption, nullptr, nullptr);
  return caption;
}

std::string MessageBoxText(HWND box) {
  char text[2048] = {};
  // 0xFFFF is the identifier of a message box's static text control.
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  return text;
}

std::vector<HICON> DialogIcons(HWND dialog) {
  std::vector<HICON> icons;
  EnumChildWindows(dialog, CollectIcon, reinterpret_cast<LPARAM>(&icons));
  return icons;
}

TDialogProbe::TDialogProbe(std::string caption, std::function<void(HWND)> act, DWORD timeoutMs)
    : FCaption(std::move(caption)), FAct(std::move(act)), FTimeoutMs(timeoutMs) {
  FThread = std::thread([this] { Probe(); });
}

TDialogProbe::~TDialogProbe() {
  FStop = true;
  if (FThread.joinable()) FThread.join();
}

void TDialogProbe::Probe() {
  DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time correct across a tick-count wrap.
  while (!FStop && GetTickCount() - start < FTimeoutMs) {
    TSearch search{&FCaption};
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
    if (search.Found) {
      FAct(search.Found);
      FDone = true;
      return;
    }
    Sleep(20);
  }
}

bool TDialogProbe::Wait() {
  if (FThread.joinable()) FThread.join();
  return FDone;
}

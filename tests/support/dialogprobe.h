// TDialogProbe waits on a thread of its own for a visible dialog of this
// process with a given caption, then lets a test's function read and answer
// it there: for modal dialogs that the test's own thread is running.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class TDialogProbe {
 public:
  TDialogProbe(std::string caption, std::function<void(HWND dialog)> act, DWORD timeoutMs = 60000);
  ~TDialogProbe();
  TDialogProbe(const TDialogProbe&) = delete;
  TDialogProbe& operator=(const TDialogProbe&) = delete;

  // Waits until the function has run or the time is up; true when it ran.
  bool Wait();

 private:
  void Probe();

  std::string FCaption;
  std::function<void(HWND)> FAct;
  DWORD FTimeoutMs;
  std::atomic<bool> FDone{false};
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

// What a probe reads from a dialog without sending it anything that needs
// its thread's attention beyond ordinary window messages.
std::string DialogCaption(HWND dialog);
// The text of the message box's message.
std::string MessageBoxText(HWND box);
// The icons shown by the dialog's static icon controls.
std::vector<HICON> DialogIcons(HWND dialog);

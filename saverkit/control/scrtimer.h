// TScrTimer ticks a saver's animation at a steady rate: a worker thread of its
// own measures the time between ticks, and asks for each tick with a message
// sent to the timer's hidden window, so OnTimer runs on the user-interface
// thread and may use forms freely. TThreadMiser, owned by the application
// object, stops and waits for a worker still running when the application
// goes. Only the worker's thread function (in scrtimer.cpp) runs on the
// worker; everything here runs on the user-interface thread.
#pragma once

#include "forms/controls.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

class TScrTimer;
class TThreadMiser;

// What a worker shares with the timer that started it. The timer reaches it
// only while it is attached to the timer's window; once detached it is the
// worker's, which frees it when it ends.
struct TScrTimerThread {
  HWND FTimerWindow = nullptr;
  CRITICAL_SECTION FLock;  // guards FRunning and FHadEnough
  bool FRunning = false;
  // The worker has stopped ticking by itself and said so: a notice that finds
  // a worker without this set comes from an earlier worker.
  bool FHadEnough = false;
  HANDLE FAlert = nullptr;  // manual reset: set when the worker should wake early
  DWORD FThreadId = 0;
  HANDLE FThread = nullptr;  // inheritable duplicate, owned by the miser
  TThreadMiser* FMiser = nullptr;
  // Where the worker posts SCR_THREADENDED. The worker never touches the miser
  // itself: the user-interface thread may be destroying it meanwhile.
  HWND FMiserWindow = nullptr;
};

// How long a worker waits after a tick that started at t0, asked for the next
// one interval ms after that start, and returned at t1 (tick counts, which
// wrap around): the rest of the interval, or 0 when it is already over.
DWORD TickWait(DWORD t0, DWORD interval, DWORD t1);

// A tick's answer that makes the worker tick again at once, without waiting.
constexpr std::uint32_t kTickAtOnce = 0xFFFFFFFF;
// A tick's answer that makes the worker stop ticking.
constexpr std::uint32_t kTickNoMore = 0xFFFFFFFE;

class TScrTimer : public TComponent {
 public:
  explicit TScrTimer(TComponent* owner);
  ~TScrTimer() override;

  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool enabled);
  // Milliseconds from the start of one tick to the start of the next;
  // kTickAtOnce and kTickNoMore are answered to the worker as they are.
  std::uint32_t Interval() const { return FInterval; }
  virtual void SetInterval(std::uint32_t interval);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  virtual void SetOnTimer(TNotifyEvent onTimer);

  // Starts a worker when none is attached; Stop lets the attached one go.
  virtual void Start();
  virtual void Stop();
  // Wakes the worker, which then ticks at once.
  virtual void Alert();
  // Stops any worker and starts one when the timer should tick.
  virtual void UpdateTimer();

  HWND Window() const { return FWindow; }
  // The record of the worker attached to the window, or null.
  TScrTimerThread* ThreadData() const;

 protected:
  virtual void OrvoWndProc(TMessage& message);
  virtual void Timer();

 private:
  friend class TThreadMiser;
  static LRESULT CALLBACK StdWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
  void Attach(TScrTimerThread* data);
  void Detach();
  // Clears the record's FRunning and posts its worker the quit message.
  static void Release(TScrTimerThread* data);

  HWND FWindow = nullptr;
  // Cleared by the destructor; a tick holds on to it to learn whether its
  // handler has destroyed the timer.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  bool FEnabled = true;
  std::uint32_t FInterval = 10;
  TNotifyEvent FOnTimer;
  // The misers that would destroy this timer when the application goes;
  // the destructor tells them it has gone.
  std::vector<TThreadMiser*> FMisers;
};

// Holds a worker's thread handle and the timer that started the worker. It
// goes quietly when the worker ends by itself; when the application destroys
// it first, it destroys its timer (which stops the worker) and waits for the
// worker to end.
class TThreadMiser : public TComponent {
 public:
  TThreadMiser(TComponent* owner, HANDLE thread, TScrTimer* timer);
  ~TThreadMiser() override;

  HANDLE Thread() const { return FThread; }
  TScrTimer* Timer() const { return FTimer; }
  // The window that takes the worker's SCR_THREADENDED.
  HWND Window() const { return FWindow; }

  // How long the destructor waits for the worker.
  static constexpr DWORD kWaitMs = 5000;

 private:
  friend class TScrTimer;
  static LRESULT CALLBACK StdWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
  void ForgetTimer();

  HANDLE FThread = nullptr;
  TScrTimer* FTimer = nullptr;
  HWND FWindow = nullptr;
};

#include "saverkit/control/scrtimer.h"

#include "forms/forms.h"
#include "saverkit/control/scrdebug.h"
#include "saverkit/control/scrmessages.h"

#include <process.h>

#include <algorithm>
#include <exception>
#include <string>

namespace {

constexpr const char* kTimerWindowClass = "TScrTimer";
constexpr const char* kMiserWindowClass = "TThreadMiser";
// What the worker's stack commits at first. It only waits, sends and logs;
// its reservation stays at the program's default, which the system's message
// calls and the log may need at times.
constexpr unsigned kStackSize = 4096;

std::string Decimal(const void* value) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(value));
}

// Reads a field of the record under its lock.
bool Locked(TScrTimerThread* data, bool TScrTimerThread::*field) {
  EnterCriticalSection(&data->FLock);
  bool value = data->*field;
  LeaveCriticalSection(&data->FLock);
  return value;
}

// The thread priority one step below the given one.
int PriorityBelow(int priority) {
  if (priority == THREAD_PRIORITY_ERROR_RETURN) return THREAD_PRIORITY_BELOW_NORMAL;
  if (priority >= THREAD_PRIORITY_TIME_CRITICAL) return THREAD_PRIORITY_HIGHEST;
  if (priority <= THREAD_PRIORITY_LOWEST) return THREAD_PRIORITY_IDLE;
  return priority - 1;
}

// Waits for the thread to end, for at most timeoutMs. Messages that other
// threads send to this one are handled meanwhile: the worker may be waiting
// for the answer to a tick that it sent just before it was told to stop, and
// would never get to its end otherwise. Posted messages stay queued.
bool WaitForThread(HANDLE thread, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    DWORD spent = GetTickCount() - start;
    DWORD left = spent < timeoutMs ? timeoutMs - spent : 0;
    DWORD result = MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_SENDMESSAGE);
    if (result == WAIT_OBJECT_0) return true;
    if (result != WAIT_OBJECT_0 + 1 || left == 0) return false;
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

// The worker. It owns its record once the timer has let go of it, and frees
// it at its end.
unsigned __stdcall ThreadFunc(void* parameter) {
  auto* data = static_cast<TScrTimerThread*>(parameter);
  const std::string handle = Decimal(data->FThread);
  ScrDebug(tlMsg, "Thread func " + handle + ": starting. +++");
  bool hadEnough = false;
  for (;;) {
    MSG msg;
    bool got;
    if (hadEnough) {
      ScrDebug(tlMsg, "Thread " + handle + " has had enough and is waiting to quit.");
      got = GetMessageA(&msg, nullptr, 0, 0) != -1;
    } else {
      got = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != 0;
    }
    if (got) {
      if (msg.message == WM_QUIT) {
        ScrDebug(tlMsg, "Thread " + handle + " has got a quit message.");
        break;
      }
      ScrDebug(tlMsg, "Thread " + handle + " message: msg=" + std::to_string(msg.message) +
                          " wParam=" + std::to_string(msg.wParam) +
                          " lParam=" + std::to_string(msg.lParam));
    }
    if (hadEnough) continue;
    // A quit message posted before this thread had a message queue is lost;
    // FRunning, cleared before every quit message, is not.
    if (!Locked(data, &TScrTimerThread::FRunning)) break;
    DWORD t0 = GetTickCount();
    auto interval = static_cast<DWORD>(SendMessageA(data->FTimerWindow, SCR_MESSAGE, SCR_TICK, 0));
    DWORD t1 = GetTickCount();
    if (interval == kTickNoMore) {
      hadEnough = true;
      EnterCriticalSection(&data->FLock);
      data->FHadEnough = true;
      LeaveCriticalSection(&data->FLock);
      PostMessageA(data->FTimerWindow, SCR_MESSAGE, SCR_HADENOUGH, 0);
    } else if (interval != kTickAtOnce) {
      DWORD wait = TickWait(t0, interval, t1);
      if (wait == 0)
        SwitchToThread();
      else if (WaitForSingleObject(data->FAlert, wait) == WAIT_OBJECT_0)
        ResetEvent(data->FAlert);
    }
  }
  CloseHandle(data->FAlert);
  // The miser goes on the user-interface thread, which owns the application's
  // list of components; it closes the thread handle then.
  PostMessageA(data->FMiserWindow, SCR_MESSAGE, SCR_THREADENDED, 0);
  DeleteCriticalSection(&data->FLock);
  delete data;
  ScrDebug(tlMsg, "Thread " + handle + " coming to an end. Deleted thread-data. +++");
  return 0;
}

}  // namespace

DWORD TickWait(DWORD t0, DWORD interval, DWORD t1) {
  // Unsigned differences stay right when the tick count wraps around.
  DWORD spent = t1 - t0;
  return spent < interval ? interval - spent : 0;
}

// --- TScrTimer ---

TScrTimer::TScrTimer(TComponent* owner) : TComponent(owner) {
  if (!Designing()) FWindow = AllocateUtilityWindow(kTimerWindowClass, StdWndProc, this);
  UpdateTimer();
}

TScrTimer::~TScrTimer() {
  *FAlive = false;
  FEnabled = false;
  UpdateTimer();
  for (TThreadMiser* miser : FMisers) miser->FTimer = nullptr;
  FMisers.clear();
  if (FWindow) DestroyWindow(FWindow);
}

void TScrTimer::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  UpdateTimer();
}

void TScrTimer::SetInterval(std::uint32_t interval) {
  if (interval == FInterval) return;
  FInterval = interval;
  // The worker answers the new interval after its next tick; waking it makes
  // that tick come now rather than at the end of the old interval.
  Alert();
}

void TScrTimer::SetOnTimer(TNotifyEvent onTimer) {
  FOnTimer = std::move(onTimer);
  UpdateTimer();
}

void TScrTimer::UpdateTimer() {
  if (FWindow) Stop();
  if (FInterval != 0 && FEnabled && FOnTimer) Start();
}

void TScrTimer::Start() {
  if (!FWindow) {
    ScrDebug(tlMsg, "ScrTimer " + Name() + " start: cannot start, because no hwnd.");
    return;
  }
  if (ThreadData()) {
    ScrDebug(tlMsg, "ScrTimer " + Name() + " start: cannot start, because a timer already there.");
    return;
  }
  auto* data = new TScrTimerThread;
  Attach(data);
  InitializeCriticalSection(&data->FLock);
  data->FAlert = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  data->FTimerWindow = FWindow;
  data->FRunning = true;

  // Suspended until every field of the record is set.
  unsigned id = 0;
  auto first = reinterpret_cast<HANDLE>(
      _beginthreadex(nullptr, kStackSize, ThreadFunc, data, CREATE_SUSPENDED, &id));
  if (!first) {
    ScrDebug(tlErr, "ScrTimer " + Name() + " start: cannot start a thread.");
    Detach();
    CloseHandle(data->FAlert);
    DeleteCriticalSection(&data->FLock);
    delete data;
    return;
  }
  data->FThreadId = id;
  HANDLE process = GetCurrentProcess();
  if (DuplicateHandle(process, first, process, &data->FThread, 0, TRUE, DUPLICATE_SAME_ACCESS))
    CloseHandle(first);
  else
    data->FThread = first;  // not inheritable, but the miser can still wait for it
  auto* miser = new TThreadMiser(Application, data->FThread, this);
  data->FMiser = miser;
  data->FMiserWindow = miser->Window();
  SetThreadPriority(data->FThread, PriorityBelow(GetThreadPriority(GetCurrentThread())));
  ScrDebug(tlMsg, "ScrTimer " + Name() + " " + Decimal(data->FThread) + " has been created! ***");
  ResumeThread(data->FThread);
}

void TScrTimer::Stop() {
  if (!FWindow) {
    ScrDebug(tlErr, "ScrTimer " + Name() + " stop: but hwnd is null!");
    return;
  }
  TScrTimerThread* data = ThreadData();
  if (!data) return;
  ScrDebug(tlMsg, "ScrTimer " + Name() + " stop: destroying timer...");
  const std::string handle = Decimal(data->FThread);
  Detach();
  Release(data);
  ScrDebug(tlMsg, "ScrTimer " + Name() + " stop: we have left thread " + handle +
                      " to its own devices. ***");
}

void TScrTimer::Alert() {
  if (!FWindow) {
    ScrDebug(tlErr, "ScrTimer " + Name() + " alert: but cannot alert hwnd, since no hwnd!");
    return;
  }
  SendMessageA(FWindow, SCR_MESSAGE, SCR_ALERT, 0);
}

void TScrTimer::Timer() {
  if (FOnTimer) FOnTimer(this);
}

TScrTimerThread* TScrTimer::ThreadData() const {
  // Read at every tick: the window's user data costs no request to the
  // window server, where a window property would.
  return FWindow ? reinterpret_cast<TScrTimerThread*>(GetWindowLongPtrA(FWindow, GWLP_USERDATA))
                 : nullptr;
}

void TScrTimer::Attach(TScrTimerThread* data) {
  SetWindowLongPtrA(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
}

void TScrTimer::Detach() {
  if (FWindow) SetWindowLongPtrA(FWindow, GWLP_USERDATA, 0);
}

void TScrTimer::Release(TScrTimerThread* data) {
  // The worker may free the record as soon as it sees FRunning clear, so
  // nothing of it is read after the lock is left.
  DWORD threadId = data->FThreadId;
  EnterCriticalSection(&data->FLock);
  data->FRunning = false;
  // A worker waiting out its interval would sleep on until its end: it waits
  // for the alert, not for messages. It closes the event only after it has
  // seen FRunning clear, which it reads under the lock.
  SetEvent(data->FAlert);
  LeaveCriticalSection(&data->FLock);
  PostThreadMessageA(threadId, WM_QUIT, 0, 0);
}

void TScrTimer::OrvoWndProc(TMessage& message) {
  message.Result = DefWindowProcA(FWindow, message.Msg, message.WParam, message.LParam);
  if (message.Msg != SCR_MESSAGE) return;
  switch (message.WParam) {
    case SCR_HADENOUGH: {
      ScrDebug(tlMsg, "Timer " + Name() + " SCR_HADENOUGH: closing down thread...");
      TScrTimerThread* data = ThreadData();
      // A notice that an earlier worker posted before it was let go must not
      // stop the worker that runs now.
      if (data && !Locked(data, &TScrTimerThread::FHadEnough)) break;
      Detach();
      if (data)
        Release(data);
      else
        ScrDebug(tlErr,
                 "Timer " + Name() + " SCR_HADENOUGH: strangely, the timer had disappeared!");
      break;
    }
    case SCR_TICK: {
      // A tick that a worker asked for just before it was let go runs no more.
      // The handler may destroy the timer: nothing of it is touched then, and
      // the worker, let go by the destruction, is told to look again at once.
      std::shared_ptr<bool> alive = FAlive;
      if (ThreadData()) {
        try {
          Timer();
        } catch (const std::exception& error) {
          if (Application) Application->HandleException(error);
        }
      }
      if (!*alive) {
        message.Result = static_cast<LRESULT>(kTickAtOnce);
        return;
      }
      message.Result = static_cast<LRESULT>(FInterval);
      break;
    }
    case SCR_ALERT:
      if (TScrTimerThread* data = ThreadData()) SetEvent(data->FAlert);
      break;
    default:
      break;
  }
}

LRESULT CALLBACK TScrTimer::StdWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* timer = static_cast<TScrTimer*>(UtilityWindowObject(window));
  if (!timer) return DefWindowProcA(window, msg, wparam, lparam);
  TMessage message{msg, wparam, lparam, 0};
  timer->OrvoWndProc(message);
  return message.Result;
}

// --- TThreadMiser ---

TThreadMiser::TThreadMiser(TComponent* owner, HANDLE thread, TScrTimer* timer)
    : TComponent(owner), FThread(thread), FTimer(timer) {
  FWindow = AllocateUtilityWindow(kMiserWindowClass, StdWndProc, this);
  if (FTimer) FTimer->FMisers.push_back(this);
}

TThreadMiser::~TThreadMiser() {
  const std::string self = "ThreadMiser" + Decimal(this);
  if (FTimer) {
    ScrDebug(tlMsg, self + ": deleting the ScrTimer first.");
    TScrTimer* timer = FTimer;
    ForgetTimer();
    delete timer;
  }
  if (FThread) {
    if (!WaitForThread(FThread, kWaitMs))
      ScrDebug(tlErr, self + ": Not all threads have terminated: " + Decimal(FThread));
    CloseHandle(FThread);
    FThread = nullptr;
  }
  if (FWindow) DestroyWindow(FWindow);
}

void TThreadMiser::ForgetTimer() {
  if (!FTimer) return;
  auto& misers = FTimer->FMisers;
  misers.erase(std::remove(misers.begin(), misers.end(), this), misers.end());
  FTimer = nullptr;
}

LRESULT CALLBACK TThreadMiser::StdWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == SCR_MESSAGE && wparam == SCR_THREADENDED) {
    // The worker posts this as the last thing it does: there is nothing left
    // to stop or to wait for, and no timer to destroy.
    if (auto* miser = static_cast<TThreadMiser*>(UtilityWindowObject(window))) {
      miser->ForgetTimer();
      CloseHandle(miser->FThread);
      miser->FThread = nullptr;
      delete miser;
    }
    return 0;
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

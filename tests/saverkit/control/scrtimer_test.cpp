#include "saverkit/control/scrtimer.h"

#include "forms/forms.h"
#include "saverkit/control/scrdebug.h"
#include "saverkit/control/scrmessages.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The thread timer with real workers, a real application and its message
// loop in this process. Each test logs to a file of its own and reads back
// what the timer and its workers wrote there. Waits are for events (a number
// of ticks, a worker's end) with generous limits, never for a set time.

namespace {

std::string Decimal(const void* value) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(value));
}

TEST(TickWait, IsWhatIsLeftOfTheIntervalCountedFromTheStartOfTheTick) {
  struct Case {
    const char* name;
    DWORD t0, interval, t1, wait;
  };
  const Case cases[] = {
      {"early", 1000, 10, 1003, 7},
      {"returned in no time", 1000, 10, 1000, 10},
      {"exactly on time", 1000, 10, 1010, 0},
      {"late", 1000, 10, 1500, 0},
      {"no interval", 1000, 0, 1000, 0},
      {"the count wraps before the tick", 0xFFFFFFF0, 0x20, 0xFFFFFFF5, 0x1B},
      {"the count wraps during the tick", 0xFFFFFFF0, 0x20, 0x5, 0xB},
      {"late across the wrap", 0xFFFFFFF0, 0x10, 0x5, 0},
      {"longer than half the count", 5, 0xFFFFFFF0, 10, 0xFFFFFFEB},
  };
  for (const Case& c : cases) EXPECT_EQ(TickWait(c.t0, c.interval, c.t1), c.wait) << c.name;
}

// An owner in a form designer: what it creates is designing too.
class TDesigner : public TComponent {
 public:
  explicit TDesigner(TComponent* owner) : TComponent(owner) { SetState(csDesigning); }
};

class ScrTimerTest : public testing::Test {
 protected:
  void SetUp() override {
    ScrSetupDebug(FFolder.File("scr.log"), tlAll, true, false);
    FApplication = std::make_unique<TApplication>();
    FApplication->Initialize();
    FOwner = new TComponent(FApplication.get());
  }
  void TearDown() override {
    // The timers go before any message is handled: their handlers may refer
    // to what the test body has left behind.
    delete FOwner;
    if (FApplication) {
      FApplication->ProcessMessages();
      FApplication.reset();
    }
    ScrSetupDebug(kDebuggerOutput, tlNone, false, false);
  }

  TScrTimer* NewTimer(const char* name, std::uint32_t interval) {
    auto* timer = new TScrTimer(FOwner);
    timer->SetName(name);
    timer->SetInterval(interval);
    return timer;
  }
  // Sets a handler that counts ticks.
  void Count(TScrTimer* timer) {
    timer->SetOnTimer([this](TObject*) { ++FTicks; });
  }
  bool PumpUntilTicks(int ticks) {
    return PumpUntil([&] { return FTicks >= ticks; }, 20000);
  }

  std::vector<TThreadMiser*> Misers() const {
    std::vector<TThreadMiser*> misers;
    for (int i = 0; i < FApplication->ComponentCount(); ++i)
      if (auto* miser = dynamic_cast<TThreadMiser*>(FApplication->Components(i)))
        misers.push_back(miser);
    return misers;
  }
  // Pumps messages until every worker has ended and its miser has gone.
  bool PumpUntilNoMiser() {
    return PumpUntil([&] { return Misers().empty(); }, 20000);
  }

  std::vector<std::string> LogLines() const {
    std::string text = ReadWholeFile(FFolder.File("scr.log"));
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  int Occurrences(const std::string& line) const {
    std::vector<std::string> lines = LogLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  // Where the line is in the log, or -1.
  int Position(const std::string& line) const {
    std::vector<std::string> lines = LogLines();
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
  }
  static std::string WorkerHandle(TScrTimer* timer) {
    return timer->ThreadData() ? Decimal(timer->ThreadData()->FThread) : "(none)";
  }

  TTempDir FFolder;
  std::unique_ptr<TApplication> FApplication;
  TComponent* FOwner = nullptr;
  int FTicks = 0;
};

TEST_F(ScrTimerTest, TicksRunOnTheUserInterfaceThreadOneAtATime) {
  TScrTimer* timer = NewTimer("Ticker", 1);
  DWORD uiThread = GetCurrentThreadId();
  int depth = 0;
  int deepest = 0;
  std::vector<DWORD> threads;
  std::vector<TObject*> senders;
  timer->SetOnTimer([&](TObject* sender) {
    deepest = std::max(deepest, ++depth);
    threads.push_back(GetCurrentThreadId());
    senders.push_back(sender);
    // A second tick could only come in here if ticks could overlap.
    FApplication->ProcessMessages();
    ++FTicks;
    --depth;
  });
  ASSERT_TRUE(PumpUntilTicks(30));
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(std::count(threads.begin(), threads.end(), uiThread),
            static_cast<std::ptrdiff_t>(threads.size()));
  EXPECT_EQ(std::count(senders.begin(), senders.end(), timer),
            static_cast<std::ptrdiff_t>(senders.size()));
  EXPECT_EQ(Occurrences("ScrTimer Ticker " + WorkerHandle(timer) + " has been created! ***"), 1);
}

TEST_F(ScrTimerTest, TicksAreAnIntervalApartWhenTheHandlerIsQuick) {
  // Without any wait between them, twenty ticks would take next to nothing;
  // with it they take at least nearly twenty intervals, however loaded the
  // machine is.
  const DWORD interval = 50;
  TScrTimer* timer = NewTimer("Steady", interval);
  std::vector<DWORD> starts;
  timer->SetOnTimer([&](TObject*) {
    starts.push_back(GetTickCount());
    ++FTicks;
  });
  ASSERT_TRUE(PumpUntilTicks(21));
  EXPECT_GE(starts[20] - starts[0], 20 * interval / 2);
}

TEST_F(ScrTimerTest, SlowTicksFollowEachOtherDirectly) {
  // The interval counts from the start of a tick: a handler slower than the
  // interval is called again right after it returns, not an interval later.
  // Of several ticks, at least one must follow its predecessor with much
  // less than an interval between them, however loaded the machine is.
  const DWORD interval = 500;
  TScrTimer* timer = NewTimer("Slow", interval);
  std::vector<DWORD> starts;
  std::vector<DWORD> ends;
  timer->SetOnTimer([&](TObject*) {
    starts.push_back(GetTickCount());
    Sleep(interval + 100);
    ends.push_back(GetTickCount());
    ++FTicks;
  });
  ASSERT_TRUE(PumpUntilTicks(5));
  DWORD shortestPause = INFINITE;
  for (size_t i = 1; i < starts.size(); ++i)
    shortestPause = std::min(shortestPause, starts[i] - ends[i - 1]);
  EXPECT_LT(shortestPause, interval * 8 / 10);
}

TEST_F(ScrTimerTest, ANewIntervalWakesTheWaitingWorker) {
  TScrTimer* timer = NewTimer("Patient", 60000);
  Count(timer);
  ASSERT_TRUE(PumpUntilTicks(1));  // the first tick comes at once
  timer->SetInterval(1);
  // Without the alert the worker would sleep out its minute first.
  EXPECT_TRUE(PumpUntilTicks(3));
}

TEST_F(ScrTimerTest, AnIntervalOfAllOnesTicksWithoutWaiting) {
  // Taken as a time, it would be a wait without end after the first tick.
  TScrTimer* timer = NewTimer("Eager", kTickAtOnce);
  Count(timer);
  EXPECT_TRUE(PumpUntilTicks(100));
}

TEST_F(ScrTimerTest, NoIntervalStartsNoWorker) {
  TScrTimer* timer = NewTimer("Idle", 0);
  Count(timer);
  timer->SetEnabled(false);
  timer->SetEnabled(true);
  EXPECT_EQ(timer->ThreadData(), nullptr);
  EXPECT_TRUE(Misers().empty());
  for (const std::string& line : LogLines())
    EXPECT_EQ(line.find("has been created"), std::string::npos) << line;
}

TEST_F(ScrTimerTest, AnAnswerOfNoMoreTicksStopsTheWorkerAfterThatTick) {
  TScrTimer* timer = NewTimer("Quitter", kTickNoMore);
  Count(timer);
  std::string handle = WorkerHandle(timer);
  ASSERT_TRUE(PumpUntilNoMiser());
  EXPECT_EQ(FTicks, 1);
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->ThreadData(), nullptr);
  EXPECT_GE(Position("Timer Quitter SCR_HADENOUGH: closing down thread..."), 0);
  EXPECT_EQ(Position("Timer Quitter SCR_HADENOUGH: strangely, the timer had disappeared!"), -1);
  // The worker's own lines, in the order it writes them.
  int starting = Position("Thread func " + handle + ": starting. +++");
  int enough = Position("Thread " + handle + " has had enough and is waiting to quit.");
  int quit = Position("Thread " + handle + " has got a quit message.");
  int end = Position("Thread " + handle + " coming to an end. Deleted thread-data. +++");
  EXPECT_GE(starting, 0);
  EXPECT_GT(enough, starting);
  EXPECT_GT(quit, enough);
  EXPECT_GT(end, quit);
}

TEST_F(ScrTimerTest, AHandlerEndsTheTicksThroughTheIntervalItLeaves) {
  // The worker gets the interval as it is after the tick.
  TScrTimer* timer = NewTimer("Counted", 1);
  timer->SetOnTimer([&](TObject*) {
    if (++FTicks == 3) timer->SetInterval(kTickNoMore);
  });
  ASSERT_TRUE(PumpUntilNoMiser());
  EXPECT_EQ(FTicks, 3);
}

TEST_F(ScrTimerTest, TheWindowOfATimerWithoutWorkerRunsNoTick) {
  TScrTimer* timer = NewTimer("Resting", kTickNoMore);
  timer->SetEnabled(false);
  Count(timer);
  // A tick asked for by a worker that has been let go is answered, not run.
  EXPECT_EQ(SendMessageA(timer->Window(), SCR_MESSAGE, SCR_TICK, 0),
            static_cast<LRESULT>(kTickNoMore));
  EXPECT_EQ(FTicks, 0);
  SendMessageA(timer->Window(), SCR_MESSAGE, SCR_HADENOUGH, 0);
  EXPECT_EQ(Occurrences("Timer Resting SCR_HADENOUGH: closing down thread..."), 1);
  EXPECT_EQ(Occurrences("Timer Resting SCR_HADENOUGH: strangely, the timer had disappeared!"), 1);
}

TEST_F(ScrTimerTest, ALateNoticeOfAnEarlierWorkerLeavesTheRunningOneTicking) {
  TScrTimer* timer = NewTimer("Renewed", 1);
  Count(timer);
  ASSERT_TRUE(PumpUntilTicks(1));
  TScrTimerThread* running = timer->ThreadData();
  // As an earlier worker that had enough would have posted it.
  SendMessageA(timer->Window(), SCR_MESSAGE, SCR_HADENOUGH, 0);
  EXPECT_EQ(timer->ThreadData(), running);
  int ticks = FTicks;
  EXPECT_TRUE(PumpUntilTicks(ticks + 5));
}

TEST_F(ScrTimerTest, DisablingLetsTheWorkerGoAndEnablingStartsANewOne) {
  TScrTimer* timer = NewTimer("Toggled", 1);
  Count(timer);
  ASSERT_TRUE(PumpUntilTicks(3));
  std::string first = WorkerHandle(timer);

  timer->SetEnabled(false);
  EXPECT_EQ(timer->ThreadData(), nullptr);
  EXPECT_GE(Position("ScrTimer Toggled stop: destroying timer..."), 0);
  EXPECT_GE(
      Position("ScrTimer Toggled stop: we have left thread " + first + " to its own devices. ***"),
      0);
  ASSERT_TRUE(PumpUntilNoMiser());
  EXPECT_GE(Position("Thread " + first + " coming to an end. Deleted thread-data. +++"), 0);
  int ticks = FTicks;
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(FTicks, ticks);

  timer->SetEnabled(true);
  ASSERT_NE(timer->ThreadData(), nullptr);
  // Handle values are used again once closed: the two workers may share one.
  EXPECT_EQ(Occurrences("ScrTimer Toggled " + WorkerHandle(timer) + " has been created! ***"),
            WorkerHandle(timer) == first ? 2 : 1);
  EXPECT_TRUE(PumpUntilTicks(ticks + 3));
  // Enabling what is enabled changes nothing.
  TScrTimerThread* running = timer->ThreadData();
  timer->SetEnabled(true);
  EXPECT_EQ(timer->ThreadData(), running);
  EXPECT_EQ(Misers().size(), 1u);
}

TEST_F(ScrTimerTest, ASecondStartIsRefused) {
  TScrTimer* timer = NewTimer("Twice", 10);
  Count(timer);
  TScrTimerThread* running = timer->ThreadData();
  ASSERT_NE(running, nullptr);
  timer->Start();
  EXPECT_EQ(Occurrences("ScrTimer Twice start: cannot start, because a timer already there."), 1);
  EXPECT_EQ(timer->ThreadData(), running);
  EXPECT_EQ(Misers().size(), 1u);
}

TEST_F(ScrTimerTest, AWorkerLetGoBeforeItTickedEndsWithoutTicking) {
  // The quit message may reach the worker before it has a message queue and
  // be lost; the worker still ends because it finds itself no longer running.
  TScrTimer* timer = NewTimer("Brief", 10);
  for (int round = 0; round < 5; ++round) {
    Count(timer);
    timer->SetEnabled(false);
    timer->SetEnabled(true);
    timer->SetEnabled(false);
  }
  EXPECT_TRUE(PumpUntilNoMiser());
  EXPECT_EQ(FTicks, 0);
}

TEST_F(ScrTimerTest, DestroyingTheTimerLetsItsWorkerGo) {
  TScrTimer* timer = NewTimer("Doomed", 1);
  Count(timer);
  ASSERT_TRUE(PumpUntilTicks(1));
  std::string handle = WorkerHandle(timer);
  std::vector<TThreadMiser*> misers = Misers();
  ASSERT_EQ(misers.size(), 1u);
  EXPECT_EQ(misers[0]->Timer(), timer);
  delete timer;
  // The miser must not destroy the timer again.
  EXPECT_EQ(misers[0]->Timer(), nullptr);
  ASSERT_TRUE(PumpUntilNoMiser());
  EXPECT_GE(Position("Thread " + handle + " coming to an end. Deleted thread-data. +++"), 0);
}

TEST_F(ScrTimerTest, EndingTheApplicationStopsARunningWorkerAndWaitsForIt) {
  // A worker that ticks without pause is nearly always waiting for the answer
  // to a tick when the application goes.
  TScrTimer* timer = NewTimer("Busy", kTickAtOnce);
  Count(timer);
  ASSERT_TRUE(PumpUntilTicks(10));
  HANDLE worker = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), timer->ThreadData()->FThread,
                              GetCurrentProcess(), &worker, SYNCHRONIZE, FALSE, 0));
  std::string miser = "ThreadMiser" + Decimal(Misers().at(0));
  FApplication.reset();
  FOwner = nullptr;
  EXPECT_EQ(WaitForSingleObject(worker, 0), WAIT_OBJECT_0);
  CloseHandle(worker);
  EXPECT_GE(Position(miser + ": deleting the ScrTimer first."), 0);
  for (const std::string& line : LogLines())
    EXPECT_EQ(line.find("Not all threads have terminated"), std::string::npos) << line;
}

// A duplicate of the worker's thread handle, to wait for it after the timer
// has let go of it.
HANDLE WorkerThread(TScrTimer* timer) {
  HANDLE worker = nullptr;
  if (TScrTimerThread* data = timer->ThreadData())
    DuplicateHandle(GetCurrentProcess(), data->FThread, GetCurrentProcess(), &worker, SYNCHRONIZE,
                    FALSE, 0);
  return worker;
}

TEST_F(ScrTimerTest, StoppingWakesAWorkerThatWaitsOutALongInterval) {
  // A worker between two ticks a minute apart must end as soon as it is let
  // go, whether the timer is disabled, destroyed, or goes with the
  // application; otherwise each stop leaves a sleeping thread behind and the
  // application's end waits for the miser's whole time-out.
  enum TStop { Disabled, Destroyed, WithTheApplication };
  for (TStop stop : {Disabled, Destroyed, WithTheApplication}) {
    FTicks = 0;
    TScrTimer* timer = NewTimer("Sleeper", 60000);
    Count(timer);
    ASSERT_TRUE(PumpUntilTicks(1)) << stop;
    HANDLE worker = WorkerThread(timer);
    ASSERT_NE(worker, nullptr) << stop;
    // Let the worker settle into its wait.
    PumpUntil([] { return false; }, 200);
    switch (stop) {
      case Disabled:
        timer->SetEnabled(false);
        break;
      case Destroyed:
        delete timer;
        break;
      case WithTheApplication:
        FApplication.reset();
        FOwner = nullptr;
        break;
    }
    // Far less than the interval, far more than a loaded machine needs.
    EXPECT_EQ(WaitForSingleObject(worker, 20000), WAIT_OBJECT_0) << stop;
    CloseHandle(worker);
    if (FApplication) {
      EXPECT_TRUE(PumpUntilNoMiser()) << stop;
    }
  }
  for (const std::string& line : LogLines())
    EXPECT_EQ(line.find("Not all threads have terminated"), std::string::npos) << line;
}

TEST_F(ScrTimerTest, TenDisableEnableCyclesLeaveOneWorker) {
  TScrTimer* timer = NewTimer("Cycled", 60000);
  Count(timer);
  ASSERT_TRUE(PumpUntilTicks(1));
  for (int cycle = 0; cycle < 10; ++cycle) {
    timer->SetEnabled(false);
    timer->SetEnabled(true);
  }
  // Every worker but the running one ends and takes its miser with it.
  EXPECT_TRUE(PumpUntil([&] { return Misers().size() == 1; }, 20000));
  EXPECT_EQ(Misers().size(), 1u);
}

TEST_F(ScrTimerTest, ATimerMayDestroyItselfInItsOwnTick) {
  // Nothing of the timer may be touched once its handler has deleted it: its
  // memory faults on any use then. The worker, let go by the destruction, ends.
  TFaultCounter faults;
  auto* timer = new TGuarded<TScrTimer>(nullptr);
  timer->SetInterval(1);
  timer->SetOnTimer([&](TObject* sender) {
    ++FTicks;
    delete static_cast<TScrTimer*>(sender);
  });
  HANDLE worker = WorkerThread(timer);
  ASSERT_NE(worker, nullptr);
  EXPECT_TRUE(PumpUntilTicks(1));
  EXPECT_EQ(WaitForSingleObject(worker, 20000), WAIT_OBJECT_0);
  CloseHandle(worker);
  EXPECT_EQ(FTicks, 1);
  EXPECT_TRUE(PumpUntilNoMiser());
  EXPECT_EQ(faults.Faults(), 0);
}

DWORD WINAPI WaitForEvent(void* event) {
  WaitForSingleObject(event, 60000);
  return 0;
}

TEST_F(ScrTimerTest, AMiserWaitsForItsThreadOnlySoLong) {
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, WaitForEvent, release, 0, nullptr);
  HANDLE held = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &held, 0, TRUE,
                              DUPLICATE_SAME_ACCESS));
  auto* miser = new TThreadMiser(FApplication.get(), held, nullptr);
  std::string self = "ThreadMiser" + Decimal(miser);
  delete miser;
  EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(Occurrences(self + ": Not all threads have terminated: " + Decimal(held)), 1);
  SetEvent(release);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(release);
}

TEST_F(ScrTimerTest, ATimerInADesignerHasNoWindowAndSaysWhatItCannotDo) {
  struct Case {
    const char* name;
    void (*act)(TScrTimer*);
    const char* line;
  };
  const Case cases[] = {
      {"interval", [](TScrTimer* t) { t->SetInterval(20); },
       "ScrTimer Designed alert: but cannot alert hwnd, since no hwnd!"},
      {"handler", [](TScrTimer* t) { t->SetOnTimer([](TObject*) {}); },
       "ScrTimer Designed start: cannot start, because no hwnd."},
      {"stop", [](TScrTimer* t) { t->Stop(); }, "ScrTimer Designed stop: but hwnd is null!"},
  };
  auto* designer = new TDesigner(FOwner);
  for (const Case& c : cases) {
    auto* timer = new TScrTimer(designer);
    timer->SetName("Designed");
    EXPECT_EQ(timer->Window(), nullptr) << c.name;
    int before = Occurrences(c.line);
    c.act(timer);
    EXPECT_EQ(Occurrences(c.line), before + 1) << c.name;
    EXPECT_TRUE(Misers().empty()) << c.name;
    delete timer;
  }
}

}  // namespace

#include "saverkit/control/scrcontrol.h"

#include "saverkit/control/proxy.h"
#include "saverkit/control/scrform.h"
#include "saverkit/control/scrmessages.h"
#include "saverkit/settings/scrdialog.h"
#include "saverkit/settings/scrsettings.h"
#include "tests/support/controlledapp.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The run controller in this process: how it obtains role objects, caches
// them and places previews. Full-screen dismissal is tested with the saver
// form base; whole runs from a command line with the test saver program.

namespace {

class ScrControlTest : public ControlledAppTest {
 protected:
  void SetUp() override {
    ControlledAppTest::SetUp();
    FHost = CreateWindowA("STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                          nullptr, nullptr);
  }
  void TearDown() override {
    ControlledAppTest::TearDown();
    if (IsWindow(FHost)) DestroyWindow(FHost);
    CurrentScrMode = smNone;
    CurrentScrPreview = CurrentScrFull = nullptr;
  }

  TScrForm* NewSaver() { return new TScrForm(FApplication.get()); }
  int ProxyCount() const {
    int count = 0;
    for (int i = 0; i < FControl->ComponentCount(); ++i)
      count += dynamic_cast<TProxy*>(FControl->Components(i)) ? 1 : 0;
    return count;
  }

  HWND FHost = nullptr;
};

// A configuration dialog that closes itself once it is shown.
class TClosingDialog : public TScrDialog {
 public:
  explicit TClosingDialog(TComponent* owner) : TScrDialog(owner) { SetBounds(0, 0, 300, 200); }
  std::function<void()> OnShown;
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_SHOWWINDOW && message.WParam) {
      if (OnShown) OnShown();
      PostMessageA(Handle(), WM_CLOSE, 0, 0);
    }
    TScrDialog::WndProc(message);
  }
};

TComponent* MakeSaver(TComponent* owner) { return new TScrForm(owner); }

TEST_F(ScrControlTest, PerformInOrderTakesCacheThenEventThenClass) {
  TScrForm* cached = NewSaver();
  TScrForm* fromEvent = NewSaver();
  TScrRoleEvent event = [&](TComponent* owner, TObject*& result) {
    EXPECT_EQ(owner, FApplication.get());
    result = fromEvent;
  };
  TScrRoleEvent declining = [](TComponent*, TObject*&) {};
  TExecutionStrategy strategy = esClass;
  TObject* result = nullptr;

  EXPECT_TRUE(FControl->PerformInOrder(result, cached, event, MakeSaver, strategy));
  EXPECT_EQ(result, cached);
  EXPECT_EQ(strategy, esCheap);
  // A filled result is left alone.
  EXPECT_FALSE(FControl->PerformInOrder(result, nullptr, event, MakeSaver, strategy));
  EXPECT_EQ(result, cached);

  cached->FInUse = true;
  result = nullptr;
  EXPECT_TRUE(FControl->PerformInOrder(result, cached, event, MakeSaver, strategy));
  EXPECT_EQ(result, fromEvent);
  EXPECT_EQ(strategy, esEvent);

  // An assigned event that declines does not give way to the class.
  result = nullptr;
  EXPECT_FALSE(FControl->PerformInOrder(result, nullptr, declining, MakeSaver, strategy));
  EXPECT_EQ(result, nullptr);

  result = nullptr;
  EXPECT_TRUE(FControl->PerformInOrder(result, nullptr, nullptr, MakeSaver, strategy));
  EXPECT_EQ(strategy, esClass);
  ASSERT_NE(dynamic_cast<TScrForm*>(result), nullptr);
  EXPECT_EQ(static_cast<TScrForm*>(result)->Owner(), FApplication.get());

  result = nullptr;
  EXPECT_FALSE(FControl->PerformInOrder(result, nullptr, nullptr, nullptr, strategy));
}

TEST_F(ScrControlTest, ApplicationFormsAreCollectedAsCheapObjectsByTheirPurpose) {
  TScrForm* saver = NewSaver();
  TScrForm* full = NewSaver();
  full->Purpose = smSFull;
  // This process's command line asks for configuration: the dialog found
  // among the application's forms is shown, and closes itself.
  auto* dialog = new TClosingDialog(FApplication.get());
  auto* formAsDialog = NewSaver();
  formAsDialog->Purpose = smAbout;  // an About form must be a dialog
  bool savedHandlerCalled = false;
  saver->OnDestroy = [&](TObject*) { savedHandlerCalled = true; };
  FControl->ExecuteAfterDelay();
  EXPECT_EQ(FControl->Cheap(TScrControl::csSaver), saver);
  EXPECT_EQ(FControl->Cheap(TScrControl::csSFull), full);
  EXPECT_EQ(FControl->Cheap(TScrControl::csConfig), dialog);
  EXPECT_EQ(FControl->Cheap(TScrControl::csAbout), nullptr);
  EXPECT_TRUE(FControl->FStarted);
  // Destroying a cached form empties its slot and calls its own handler.
  delete saver;
  EXPECT_EQ(FControl->Cheap(TScrControl::csSaver), nullptr);
  EXPECT_TRUE(savedHandlerCalled);
}

TEST_F(ScrControlTest, CheapSaverInUseIsNotHandedOutForAPreview) {
  TScrForm* saver = NewSaver();
  TDialogWatcher watcher;
  FControl->ExecuteAfterDelay();
  CurrentScrMode = smSFull;
  FControl->PerformFull();
  EXPECT_TRUE(saver->FInUse);
  FControl->PerformPreview(FHost, true);
  // No other saver form: the preview gets the placeholder, in a proxy.
  HWND child = GetWindow(GetWindow(FHost, GW_CHILD), GW_CHILD);
  char name[64] = {};
  GetClassNameA(child, name, sizeof name);
  EXPECT_STREQ(name, "VantixBlurb");
}

TEST_F(ScrControlTest, WrongClassIsDestroyedAndEndsTheRun) {
  bool destroyed = false;
  FControl->DoSaver = [&](TComponent*, TObject*& result) {
    auto* form = new TForm(FApplication.get());
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    result = form;
  };
  FControl->PerformFull();
  EXPECT_TRUE(destroyed);
  FApplication->ProcessMessages();
  EXPECT_TRUE(FApplication->Terminated());
}

TEST_F(ScrControlTest, NothingForAFullScreenRunEndsIt) {
  FControl->PerformFull();
  FApplication->ProcessMessages();
  EXPECT_TRUE(FApplication->Terminated());
}

TEST_F(ScrControlTest, ConfigurationPreviewIsKeptAndItsProxyReused) {
  TScrForm* form = nullptr;
  FControl->DoSaver = [&](TComponent*, TObject*& result) { result = form = NewSaver(); };
  FControl->PerformPreview(FHost, false);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->FInUse);
  EXPECT_EQ(form->FRunMode, smSPConfig);
  EXPECT_EQ(CurrentScrPreview, form);
  EXPECT_EQ(FControl->Cheap(TScrControl::csSPConfig), form);
  HWND proxy = GetParent(form->Handle());
  EXPECT_EQ(GetParent(proxy), FHost);
  RECT formRect, hostRect;
  GetClientRect(form->Handle(), &formRect);
  GetClientRect(FHost, &hostRect);
  EXPECT_TRUE(EqualRect(&formRect, &hostRect));
  EXPECT_TRUE(IsWindowVisible(form->Handle()));

  DestroyWindow(FHost);
  EXPECT_FALSE(form->FInUse);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(CurrentScrPreview, nullptr);
  FApplication->ProcessMessages();
  EXPECT_FALSE(FApplication->Terminated());
  EXPECT_EQ(ProxyCount(), 1);

  // The next configuration preview takes the same form from the cache and
  // the same proxy from the pool.
  FHost = CreateWindowA("STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr,
                        nullptr, nullptr);
  TScrForm* first = form;
  FControl->PerformPreview(FHost, false);
  EXPECT_EQ(form, first);
  EXPECT_TRUE(form->FInUse);
  EXPECT_EQ(ProxyCount(), 1);
  EXPECT_EQ(GetParent(GetParent(form->Handle())), FHost);
}

TEST_F(ScrControlTest, MainPreviewEndsTheRunWithItsHost) {
  TScrForm* form = nullptr;
  FControl->DoSaver = [&](TComponent*, TObject*& result) { result = form = NewSaver(); };
  FControl->PerformPreview(FHost, true);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->FRunMode, smSPMain);
  EXPECT_EQ(FControl->Cheap(TScrControl::csSPMain), form);
  DestroyWindow(FHost);
  EXPECT_FALSE(form->FInUse);
  FApplication->ProcessMessages();
  EXPECT_TRUE(FApplication->Terminated());
}

TEST_F(ScrControlTest, ConfigurationPreviewInsideAMainPreviewRunGetsThePlaceholder) {
  TScrForm* spare = NewSaver();
  spare->Purpose = smSPreview;
  TDialogWatcher watcher;
  FControl->ExecuteAfterDelay();
  CurrentScrMode = smSPMain;
  FControl->PerformPreview(FHost, false);
  EXPECT_FALSE(spare->FInUse);
  char name[64] = {};
  GetClassNameA(GetWindow(GetWindow(FHost, GW_CHILD), GW_CHILD), name, sizeof name);
  EXPECT_STREQ(name, "VantixBlurb");
}

TEST_F(ScrControlTest, MonitorPreviewWaitsForExecution) {
  TScrForm* form = nullptr;
  FControl->DoSaver = [&](TComponent*, TObject*& result) { result = form = NewSaver(); };
  auto* monitor = new TForm(FApplication.get());
  monitor->SetBounds(0, 0, 200, 150);
  monitor->Show();
  FControl->CreateMonitorPreview(monitor);
  EXPECT_EQ(form, nullptr);
  TDialogWatcher watcher;
  FControl->ExecuteAfterDelay();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->FRunMode, smSPConfig);
  EXPECT_EQ(GetParent(GetParent(form->Handle())), monitor->Handle());
}

TEST_F(ScrControlTest, ExecuteRunsAtOnceOnlyWithoutAFormOwner) {
  TDialogWatcher watcher;
  FControl->Execute();
  FApplication->ProcessMessages();
  EXPECT_FALSE(FControl->FStarted);  // posted, and ignored without AutoExecute

  auto* free = new TScrControl(FApplication.get());
  free->AutoExecute = false;
  free->Execute();
  EXPECT_TRUE(free->FStarted);
  delete free;
}

struct PlacementCase {
  const char* name;
  int x, y;       // where the dialog is asked for; negative: from the far edge
  int left, top;  // where it goes; negative: from the far edge
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class ActivePlacementTest : public ScrControlTest,
                            public testing::WithParamInterface<PlacementCase> {};

TEST_P(ActivePlacementTest, ActiveDialogIsCentredAndKeptOnTheScreen) {
  const PlacementCase& c = GetParam();
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  auto fromEdge = [](int value, int edge) { return value < 0 ? edge + value : value; };
  TClosingDialog* dialog = nullptr;
  FControl->DoConfig = [&](TComponent*, TObject*& result) {
    result = dialog = new TClosingDialog(FApplication.get());
  };
  FControl->PerformConfig(FHost, true, fromEdge(c.x, width), fromEdge(c.y, height));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(FControl->ActiveConfigPos().x, fromEdge(c.left, width));
  EXPECT_EQ(FControl->ActiveConfigPos().y, fromEdge(c.top, height));
  EXPECT_FALSE(dialog->FInUse);
  FApplication->ProcessMessages();
  EXPECT_FALSE(FApplication->Terminated());  // an active configuration returns
}

// The dialog is 300 by 200.
INSTANTIATE_TEST_SUITE_P(Positions, ActivePlacementTest,
                         testing::Values(PlacementCase{"Centred", 400, 300, 250, 200},
                                         PlacementCase{"NearBottomRight", -10, -10, -300, -200},
                                         PlacementCase{"NearTopLeft", 20, 30, 0, 0}),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                           return info.param.name;
                         });

// A dialog that the user moves while it is shown, and then closes; it notes
// where it was each time it was shown.
class TMovedDialog : public TClosingDialog {
 public:
  using TClosingDialog::TClosingDialog;
  POINT MoveTo{-1, -1};
  std::vector<POINT> ShownAt;
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_SHOWWINDOW && message.WParam) {
      RECT bounds;
      GetWindowRect(Handle(), &bounds);
      ShownAt.push_back(POINT{bounds.left, bounds.top});
      if (MoveTo.x != -1)
        SetWindowPos(Handle(), nullptr, MoveTo.x, MoveTo.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      MoveTo = POINT{-1, -1};
    }
    TClosingDialog::WndProc(message);
  }
};

TEST_F(ScrControlTest, ActiveDialogReopensWhereTheUserLeftIt) {
  TMovedDialog* dialog = nullptr;
  FControl->DoCActive = [&](TComponent*, TObject*& result) {
    result = dialog = new TMovedDialog(FApplication.get());
  };
  FControl->PerformConfig(FHost, true, 400, 300);
  ASSERT_NE(dialog, nullptr);
  dialog->MoveTo = POINT{123, 45};  // the user moves it while it is open
  FControl->PerformConfig(FHost, true, 400, 300);
  EXPECT_EQ(FControl->ActiveConfigPos().x, 123);
  EXPECT_EQ(FControl->ActiveConfigPos().y, 45);
  // Asked for with no position, it opens where the user left it.
  FControl->PerformConfig(FHost, true, -1, -1);
  ASSERT_EQ(dialog->ShownAt.size(), 3u);
  EXPECT_EQ(dialog->ShownAt[0].x, 250);  // centred on the point asked for
  EXPECT_EQ(dialog->ShownAt[1].x, 250);
  EXPECT_EQ(dialog->ShownAt[2].x, 123);
  EXPECT_EQ(dialog->ShownAt[2].y, 45);
  EXPECT_EQ(FControl->Cheap(TScrControl::csCActive), dialog);
}

// The controller goes with the main form while a cached saver form lives on,
// kept in two slots: as a saver (collected before the run) and as the
// full-screen form (the run took it). The controller's memory faults on any
// use once freed; the form must end with its own handler, called once.
TEST_F(ScrControlTest, ACachedFormOutlivingTheControllerEndsWithItsOwnHandler) {
  TFaultCounter faults;
  delete FControl;
  TScrControl* control = nullptr;
  LoadDescription(FMain, [&] {
    control = new TGuarded<TScrControl>(FMain);
    control->AutoExecute = false;
  });
  TScrForm* saver = NewSaver();
  int ownHandlerCalls = 0;
  saver->OnDestroy = [&](TObject*) { ++ownHandlerCalls; };
  TDialogWatcher watcher;  // answers "no settings to configure"
  control->ExecuteAfterDelay();
  control->PerformFull();
  ASSERT_EQ(control->Cheap(TScrControl::csSaver), saver);
  ASSERT_EQ(control->Cheap(TScrControl::csSFull), saver);
  delete FMain;
  FMain = nullptr;
  delete saver;
  EXPECT_EQ(ownHandlerCalls, 1);
  EXPECT_EQ(faults.Faults(), 0);
}

// A window of someone else's inside the proxy, answering the framework's
// question for its object with whatever it likes: here an address whose
// memory faults on any use.
LPARAM ImpostorAnswer = 0;

LRESULT CALLBACK ImpostorProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == SCR_MESSAGE && wparam == SCR_GETOBJECT) return ImpostorAnswer;
  return DefWindowProcA(window, msg, wparam, lparam);
}

TEST_F(ScrControlTest, TheEndOfAHostTrustsNoAnswerFromTheWindowsInIt) {
  TFaultCounter faults;
  void* nothing = GuardedAllocate(64);
  GuardedRelease(nothing);
  ImpostorAnswer = reinterpret_cast<LPARAM>(nothing);
  TScrForm* form = nullptr;
  FControl->DoSaver = [&](TComponent*, TObject*& result) { result = form = NewSaver(); };
  FControl->PerformPreview(FHost, false);
  ASSERT_NE(form, nullptr);
  HWND proxy = GetParent(form->Handle());
  // The form leaves the proxy; the impostor takes its place as first child.
  form->SetParentWindow(nullptr);
  WNDCLASSA impostor{};
  impostor.lpfnWndProc = ImpostorProc;
  impostor.hInstance = GetModuleHandleA(nullptr);
  impostor.lpszClassName = "Impostor";
  RegisterClassA(&impostor);
  HWND stranger = CreateWindowA("Impostor", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, proxy, nullptr,
                                nullptr, nullptr);
  ASSERT_EQ(GetWindow(proxy, GW_CHILD), stranger);
  DestroyWindow(FHost);  // must not take the answer for an object
  EXPECT_EQ(faults.Faults(), 0);
  EXPECT_EQ(ProxyCount(), 1);
  FApplication->ProcessMessages();
  EXPECT_FALSE(FApplication->Terminated());
}

TEST_F(ScrControlTest, APlaceholderPreviewEndsWithItsHost) {
  // No saver form: the main preview shows the placeholder, and the run still
  // ends when the host goes; a configuration preview just lets its proxy go.
  TDialogWatcher watcher;
  FControl->PerformPreview(FHost, false);
  HWND blurb = FindWindowExA(GetWindow(FHost, GW_CHILD), nullptr, "VantixBlurb", "Blurb");
  ASSERT_NE(blurb, nullptr);
  RECT blurbRect, hostRect;
  GetClientRect(blurb, &blurbRect);
  GetClientRect(FHost, &hostRect);
  EXPECT_TRUE(EqualRect(&blurbRect, &hostRect));
  DestroyWindow(FHost);
  FApplication->ProcessMessages();
  EXPECT_FALSE(FApplication->Terminated());
  EXPECT_EQ(ProxyCount(), 1);

  FHost = CreateWindowA("STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr,
                        nullptr, nullptr);
  FControl->PerformPreview(FHost, true);
  EXPECT_EQ(ProxyCount(), 1);  // the same proxy, from the pool
  ASSERT_NE(FindWindowExA(GetWindow(FHost, GW_CHILD), nullptr, "VantixBlurb", "Blurb"), nullptr);
  DestroyWindow(FHost);
  FApplication->ProcessMessages();
  EXPECT_TRUE(FApplication->Terminated());
}

// The regular configuration dialog over a window of the one who asked for it
// (the display settings, or whatever window was in front).
TEST_F(ScrControlTest, RegularConfigurationLeavesItsParentAsItFoundIt) {
  for (bool enabled : {true, false}) {
    FApplication->ProcessMessages();
    EnableWindow(FHost, enabled);
    SetForegroundWindow(FHost);
    bool disabledMeanwhile = false;
    FControl->DoConfig = [&](TComponent*, TObject*& result) {
      auto* dialog = new TClosingDialog(FApplication.get());
      dialog->OnShown = [&] { disabledMeanwhile = !IsWindowEnabled(FHost); };
      result = dialog;
    };
    FControl->PerformConfig(FHost, false, 0, 0);
    EXPECT_TRUE(disabledMeanwhile) << enabled;
    EXPECT_EQ(IsWindowEnabled(FHost) != FALSE, enabled) << enabled;
    if (enabled) {  // activation came back to it when the dialog went
      EXPECT_EQ(GetForegroundWindow(), FHost);
    }
    delete FControl->Cheap(TScrControl::csCRegular);
  }
}

TEST_F(ScrControlTest, TheAboutBoxIsTheSaversOwnOrTheFrameworksOne) {
  // The saver's own, kept for next time, answers with its modal result.
  TClosingDialog* about = nullptr;
  int made = 0;
  FControl->DoAbout = [&](TComponent*, TObject*& result) {
    ++made;
    result = about = new TClosingDialog(FApplication.get());
  };
  EXPECT_EQ(FControl->PerformAbout(FHost), mrCancel);
  EXPECT_EQ(FControl->PerformAbout(FHost), mrCancel);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(FControl->Cheap(TScrControl::csAbout), about);
  // Without one, the framework's "SCRABOUT", answered with OK.
  delete about;
  FControl->DoAbout = nullptr;
  TDialogWatcher watcher;
  EXPECT_EQ(FControl->PerformAbout(FHost), IDOK);
  ASSERT_EQ(watcher.Seen().size(), 1u);
}

TEST_F(ScrControlTest, ChangingThePasswordUsesTheSaversFormOrSaysThereIsNone) {
  TClosingDialog* form = nullptr;
  FControl->DoPasswordChange = [&](TComponent*, TObject*& result) {
    result = form = new TClosingDialog(FApplication.get());
  };
  FControl->PerformChangePassword(FHost);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(FControl->Cheap(TScrControl::csPasswordChange), form);
  EXPECT_TRUE(IsWindowEnabled(FHost));
  FApplication->ProcessMessages();
  EXPECT_TRUE(FApplication->Terminated());

  delete form;
  FControl->DoPasswordChange = nullptr;
  FControl->RequirePassword = rpNever;
  TDialogWatcher watcher;
  FControl->PerformChangePassword(FHost);
  std::vector<TSeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Caption, "Screen saver");
  EXPECT_EQ(seen[0].Text, "This screen saver does not use a password");
}

// The saver's extra settings, made by a class the saver registers.
class TTestExtras : public TScrExtraSettings {
 public:
  using TScrExtraSettings::TScrExtraSettings;
};

TComponent* MakeExtras(TComponent* owner) { return new TTestExtras(owner); }

TComponent* MakeDialog(TComponent* owner) { return new TClosingDialog(owner); }

TEST_F(ScrControlTest, RegisteredClassesServeTheRolesThatNothingElseServes) {
  FControl->ExecuteCN(MakeSaver, MakeDialog, MakeExtras);
  // The controller sits on a form: execution waits for the message loop.
  EXPECT_FALSE(FControl->FStarted);
  TScrSettings settings(nullptr);
  TScrExtraSettings* extras = FControl->PerformExtras(&settings);
  ASSERT_NE(dynamic_cast<TTestExtras*>(extras), nullptr);
  EXPECT_EQ(extras->FSettings, &settings);
  EXPECT_EQ(extras->Owner(), FApplication.get());
  // An event that supplies its own object comes before the class.
  TTestExtras* own = nullptr;
  FControl->DoExtras = [&](TComponent*, TObject*& result) {
    result = own = new TTestExtras(nullptr);
  };
  EXPECT_EQ(FControl->PerformExtras(&settings), own);
  // The extras made here go before the settings object they refer to, and
  // without telling it: it keeps the extras it made for itself.
  for (TScrExtraSettings* made : {extras, static_cast<TScrExtraSettings*>(own)}) {
    made->FSettings = nullptr;
    delete made;
  }

  CurrentScrMode = smSFull;
  FControl->PerformFull();
  ASSERT_NE(CurrentScrFull, nullptr);
  EXPECT_EQ(CurrentScrFull->Owner(), FApplication.get());
  EXPECT_EQ(FControl->Cheap(TScrControl::csSFull), CurrentScrFull);

  FControl->PerformConfig(FHost, false, 0, 0);
  EXPECT_NE(dynamic_cast<TClosingDialog*>(FControl->Cheap(TScrControl::csCRegular)), nullptr);
}

TEST_F(ScrControlTest, SecondControllerIsReported) {
  TDialogWatcher watcher;
  auto* second = new TScrControl(FMain);
  std::vector<TSeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Caption, "Program error");
  EXPECT_EQ(seen[0].Text, "Duplicate ScrControl objects found");
  EXPECT_EQ(seen[1].Caption, "err");
  EXPECT_EQ(seen[1].Text, "This is  on ; other is ScrControl on ");
  EXPECT_EQ(CurrentScrControl, second);
  delete second;
  EXPECT_EQ(CurrentScrControl, nullptr);
}

}  // namespace

#include "saverkit/control/scrcontrol.h"

#include "saverkit/control/proxy.h"
#include "saverkit/control/scrform.h"
#include "saverkit/settings/scrdialog.h"
#include "tests/support/controlledapp.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <memory>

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
    if (IsWindow(FHost))
      DestroyWindow(FHost);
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
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_SHOWWINDOW && message.WParam)
      PostMessageA(Handle(), WM_CLOSE, 0, 0);
    TScrDialog::WndProc(message);
  }
};

TComponent* MakeSaver(TComponent* owner) {
  return new TScrForm(owner);
}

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
  // No other saver form: the preview gets the placeholder.
  HWND child = GetWindow(FHost, GW_CHILD);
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
  GetClassNameA(GetWindow(FHost, GW_CHILD), name, sizeof name);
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
  int x, y;          // where the dialog is asked for; negative: from the far edge
  int left, top;     // where it goes; negative: from the far edge
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class ActivePlacementTest : public ScrControlTest, public testing::WithParamInterface<PlacementCase> {};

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
INSTANTIATE_TEST_SUITE_P(
    Positions, ActivePlacementTest,
    testing::Values(PlacementCase{"Centred", 400, 300, 250, 200},
                    PlacementCase{"NearBottomRight", -10, -10, -300, -200},
                    PlacementCase{"NearTopLeft", 20, 30, 0, 0}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(ScrControlTest, ActiveDialogReopensWhereItWasLeft) {
  TClosingDialog* dialog = nullptr;
  FControl->DoCActive = [&](TComponent*, TObject*& result) {
    result = dialog = new TClosingDialog(FApplication.get());
  };
  FControl->PerformConfig(FHost, true, 400, 300);
  ASSERT_NE(dialog, nullptr);
  dialog->SetBounds(123, 45, 300, 200);  // the user moved it
  FControl->PerformConfig(FHost, true, 400, 300);
  dialog->SetBounds(10, 10, 300, 200);
  FControl->PerformConfig(FHost, true, -1, -1);
  EXPECT_EQ(FControl->ActiveConfigPos().x, 250);  // where the second run left it
  EXPECT_EQ(FControl->ActiveConfigPos().y, 200);
  EXPECT_EQ(FControl->Cheap(TScrControl::csCActive), dialog);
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

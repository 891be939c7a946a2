// The fixture of a saver's in-process tests: the application object with a
// main form carrying a run controller that waits to be told what to do
// (AutoExecute off), destroyed after each test.
#pragma once

#include "forms/forms.h"
#include "saverkit/control/scrcontrol.h"

#include <gtest/gtest.h>

#include <memory>

class ControlledAppTest : public testing::Test {
 protected:
  void SetUp() override {
    FApplication = std::make_unique<TApplication>();
    FApplication->Initialize();
    FApplication->CreateForm(FMain);
    LoadDescription(FMain, [&] {
      FControl = new TScrControl(FMain);
      FControl->SetName("ScrControl");
      FControl->AutoExecute = false;
    });
  }
  void TearDown() override {
    // A run that ended left its quit message behind: it must not end the
    // next test's message loops early.
    FApplication->ProcessMessages();
    FApplication.reset();
  }

  std::unique_ptr<TApplication> FApplication;
  TForm* FMain = nullptr;
  TScrControl* FControl = nullptr;
};

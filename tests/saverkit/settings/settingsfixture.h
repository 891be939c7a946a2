// What the settings tests share: an application whose main form carries a
// run controller, a dialog form to put pages on, and the general screen-saver
// key, emptied for each test and put back afterwards.
#pragma once

#include "forms/forms.h"
#include "saverkit/control/scrcontrol.h"
#include "saverkit/settings/scrtypes.h"
#include "tests/support/controlledapp.h"
#include "tests/support/rawregistry.h"

#include <gtest/gtest.h>

#include <memory>

class SettingsTest : public ControlledAppTest {
 protected:
  void SetUp() override {
    for (const auto& [name, value] : FGeneralKey.All()) FGeneralKey.Remove(name);
    ControlledAppTest::SetUp();
    FDialog = new TForm(FApplication.get());
    FDialog->SetName("Dialog");
    FDialog->SetBounds(0, 0, 400, 420);
  }

  void SetDword(const char* name, DWORD value) {
    FGeneralKey.Set(name, REG_DWORD, DwordBytes(value));
  }
  std::optional<TRawValue> Value(const char* name) { return FGeneralKey.Get(name); }
  static TRawValue Dword(DWORD value) { return TRawValue{REG_DWORD, DwordBytes(value)}; }

  TBorrowedKey FGeneralKey{kScreenSaversKey};
  TForm* FDialog = nullptr;
};

// TLater: a hidden form whose timer runs a function once, from whatever
// message loop is running then (the application's, or a modal one). Owned by
// the component given; for tests of code that waits in a message loop.
#pragma once

#include "forms/forms.h"

#include <functional>

class TLater : public TForm {
 public:
  TLater(TComponent* owner, std::function<void()> fn, UINT delayMs = 1)
      : TForm(owner), FFn(std::move(fn)) {
    SetTimer(Handle(), 1, delayMs, nullptr);
  }
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_TIMER) {
      KillTimer(Handle(), 1);
      if (FFn) FFn();
      return;
    }
    TForm::WndProc(message);
  }

 private:
  std::function<void()> FFn;
};

// A small saver built on the framework alone, for tests that run whole
// processes with real command lines. Its environment chooses what it offers:
//   ZANTHE_LOG          log file (all levels); otherwise the debugger output
//   ZANTHE_NOSAVER      no saver form at all
//   ZANTHE_NOCONFIG     no configuration dialog
//   ZANTHE_PASSWORD     "never" or "always" (otherwise the system decides)
//   ZANTHE_ACTIVECONFIG the saver allows active configuration
#include "forms/forms.h"
#include "saverkit/control/scrcontrol.h"
#include "saverkit/control/scrform.h"
#include "saverkit/settings/scrdialog.h"

#include <cstdlib>
#include <string>

static bool Has(const char* name) { return std::getenv(name) != nullptr; }

static std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The classes stand outside any namespace: their names are their windows'
// class names, which the tests look for.

// Black with a white square in the middle, so a screenshot can tell it.
class TTestSaverForm : public TScrForm {
 public:
  explicit TTestSaverForm(TComponent* owner) : TScrForm(owner) {
    LoadDescription(this, [this] {
      SetName("TestSaverForm");
      SetColor(clBlack);
      SetBounds(100, 100, 300, 200);
    });
  }
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(Handle(), &paint);
      RECT client = ClientRect();
      RECT square{client.right / 3, client.bottom / 3, client.right * 2 / 3, client.bottom * 2 / 3};
      FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      EndPaint(Handle(), &paint);
      return;
    }
    TScrForm::WndProc(message);
  }
};

class TTestConfigDialog : public TScrDialog {
 public:
  explicit TTestConfigDialog(TComponent* owner) : TScrDialog(owner) {
    LoadDescription(this, [this] {
      SetName("TestConfigDialog");
      SetCaption("Test settings");
      SetBounds(0, 0, 300, 200);
    });
  }
};

class TTestControlForm : public TForm {
 public:
  explicit TTestControlForm(TComponent* owner) : TForm(owner) {
    LoadDescription(this, [this] {
      SetName("TestControlForm");
      ScrControl = new TScrControl(this);
      ScrControl->SetName("ScrControl");
      if (Has("ZANTHE_LOG")) {
        ScrControl->LogFile = Env("ZANTHE_LOG");
        ScrControl->TraceLevel = tlAll;
      }
      ScrControl->AllowActiveConfig = Has("ZANTHE_ACTIVECONFIG");
      std::string password = Env("ZANTHE_PASSWORD");
      ScrControl->RequirePassword = password == "never"    ? rpNever
                                    : password == "always" ? rpAlways
                                                           : rpNormal;
      if (!Has("ZANTHE_NOSAVER"))
        ScrControl->DoSaver = [this](TComponent*, TObject*& result) {
          result = new TTestSaverForm(this);
        };
      if (!Has("ZANTHE_NOCONFIG"))
        ScrControl->DoConfig = [this](TComponent*, TObject*& result) {
          result = new TTestConfigDialog(this);
        };
    });
  }
  TScrControl* ScrControl = nullptr;
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  TApplication application;
  try {
    application.Initialize();
    TTestControlForm* form = nullptr;
    application.CreateForm(form);
    application.Run();
  } catch (const Exception& error) {
    application.HandleException(error);
  }
  return 0;
}

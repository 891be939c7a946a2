// The base of a saver's configuration dialog. After construction it finds the
// components a designer put on the dialog (the settings component, the
// general page, a monitor for the live preview) and links them; it gives the
// dialog the program's icons and an "&About..." item in its system menu, and
// reads the registry into the settings and the page each time the dialog is
// shown. It owns
// nothing beyond the form. User-interface thread only.
#pragma once

#include "saverkit/control/scrform.h"

class TScrSettings;
class TScrGeneral;
class TScrMonitor;

// Command ids of the system-menu items the dialog adds.
constexpr UINT kAboutSeparatorId = 3501;
constexpr UINT kAboutItemId = 3500;

class TScrDialog : public TScrBase {
 public:
  explicit TScrDialog(TComponent* owner);
  // For a dialog built in code, without a stored description.
  TScrDialog(TComponent* owner, int dummy);

  void AfterConstruction() override;
  void WndProc(TMessage& message) override;

  // The dialog serves one of the configuration roles.
  virtual bool HandlesConfig();
  // Installed as the general page's OnChange: the settings take the values
  // the user changed on the page, then the page's own handler runs.
  virtual void OnGeneralChangeSet(TObject* Sender);

  TScrSettings* Settings() const { return FSettings; }
  TScrMonitor* Monitor() const { return FMonitor; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowHandle(const TCreateParams& params) override;

 private:
  void RefreshSystemMenu();
  void StartPreview();

  HICON FOldBigIcon = nullptr;
  HICON FOldSmallIcon = nullptr;
  TScrSettings* FSettings = nullptr;
  TScrMonitor* FMonitor = nullptr;
  TNotifyEvent FSavedGeneralChange;
};

// The first general page in a depth-first walk of the components owned by
// root (exactly of that class, not a descendant), or null.
TScrGeneral* FindGeneralPage(TComponent* root);
// The same walk for a monitor whose use is the preview.
TScrMonitor* FindPreviewMonitor(TComponent* root);

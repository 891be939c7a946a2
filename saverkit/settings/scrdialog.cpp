#include "saverkit/settings/scrdialog.h"

#include "saverkit/control/scrcontrol.h"
#include "saverkit/control/scrdebug.h"
#include "saverkit/settings/scrgeneral.h"
#include "saverkit/settings/scrmonitor.h"
#include "saverkit/settings/scrsettings.h"

#include <functional>

namespace {

// Walks the components owned by root, depth first in their order, for the
// first of exactly that class that accept takes.
TComponent* FindOwned(TComponent* root, const char* className,
                      const std::function<bool(TComponent*)>& accept) {
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* component = root->Components(i);
    if (component->ClassName() == className && accept(component)) return component;
    if (TComponent* found = FindOwned(component, className, accept)) return found;
  }
  return nullptr;
}

}  // namespace

TScrGeneral* FindGeneralPage(TComponent* root) {
  return static_cast<TScrGeneral*>(
      FindOwned(root, "TScrGeneral", [](TComponent*) { return true; }));
}

TScrMonitor* FindPreviewMonitor(TComponent* root) {
  return static_cast<TScrMonitor*>(FindOwned(root, "TScrMonitor", [](TComponent* component) {
    return static_cast<TScrMonitor*>(component)->Use() == smuPreview;
  }));
}

TScrDialog::TScrDialog(TComponent* owner) : TScrDialog(owner, 0) {}

TScrDialog::TScrDialog(TComponent* owner, int) : TScrBase(owner) {
  Purpose = smConfig;
  // A dialog is laid out at the DPI of the monitor it opens on.
  SetScaled(true);
  if (!Loading()) {
    SetBorderStyle(bsDialog);
    SetPosition(poDefaultPosOnly);
  }
}

bool TScrDialog::HandlesConfig() {
  return Purpose == smConfig || Purpose == smCRegular || Purpose == smCActive;
}

void TScrDialog::AfterConstruction() {
  TScrBase::AfterConstruction();
  if (HandlesConfig() && !Designing()) {
    FSettings = nullptr;
    for (int i = 0; i < ComponentCount(); ++i)
      if (Components(i)->ClassName() == "TScrSettings")
        FSettings = static_cast<TScrSettings*>(Components(i));
    if (TScrGeneral* page = FindGeneralPage(this)) {
      if (CurrentScrControl) {
        page->SetAllowActiveConfig(CurrentScrControl->AllowActiveConfig);
        page->SetAllowMute(CurrentScrControl->AllowMute);
        page->SetRequirePassword(CurrentScrControl->RequirePassword);
      }
      if (FSettings) {
        FSavedGeneralChange = page->OnChange;
        page->OnChange = [this](TObject* sender) { OnGeneralChangeSet(sender); };
        FSettings->SetGeneral(page);
      }
    }
    FMonitor = FindPreviewMonitor(this);
  }
  if (HandleAllocated()) PostMessageA(FHandle, SCR_MESSAGE, SCR_EXECUTE, 0);
}

void TScrDialog::OnGeneralChangeSet(TObject* Sender) {
  // Only what the user changed: a value merely shown by the page keeps what
  // the settings read, which the page may show only roughly (a threshold of
  // 100 pixels as "Normal", 90 seconds as 1 minute).
  if (FSettings)
    if (auto* page = dynamic_cast<TScrGeneral*>(Sender))
      FSettings->CopyFromGeneral(page, page->UserChanges());
  if (FSavedGeneralChange) FSavedGeneralChange(Sender);
}

void TScrDialog::CreateParams(TCreateParams& params) {
  TScrBase::CreateParams(params);
  // Even under a foreign parent the dialog is a window of its own, which the
  // parent owns: an overlapped window with the fixed dialog frame (caption,
  // system menu, no sizing border, no maximise box), so that the system may
  // place it.
  params.Style &= ~(WS_CHILD | WS_POPUP);
  if (Position() == poDefaultPosOnly) params.X = params.Y = CW_USEDEFAULT;
}

void TScrDialog::StartPreview() {
  if (!HandlesConfig() || !FMonitor) return;
  FMonitor->HandleNeeded();
  if (CurrentScrControl && !Designing()) CurrentScrControl->CreateMonitorPreview(FMonitor);
}

void TScrDialog::CreateWindowHandle(const TCreateParams& params) {
  TScrBase::CreateWindowHandle(params);
  StartPreview();
}

void TScrDialog::RefreshSystemMenu() {
  if (!CurrentScrControl || Designing()) return;
  HMENU menu = GetSystemMenu(FHandle, FALSE);
  if (!menu) return;
  DeleteMenu(menu, kAboutSeparatorId, MF_BYCOMMAND);
  DeleteMenu(menu, kAboutItemId, MF_BYCOMMAND);
  if (CurrentScrControl->DisableAboutMenuItem) return;
  AppendMenuA(menu, MF_SEPARATOR, kAboutSeparatorId, "temp");
  AppendMenuA(menu, MF_STRING, kAboutItemId, "&About...");
}

void TScrDialog::WndProc(TMessage& message) {
  if (message.Msg == SCR_MESSAGE && message.WParam == SCR_EXECUTE) {
    if (!CurrentScrControl) {
      ScrDebug(tlErr, "We've got to creating the dialog " + Name() +
                          ", and there's still no ScrControl object. What's up?");
      ScrTerminate();
      return;
    }
    StartPreview();
    RefreshSystemMenu();
  }
  TScrBase::WndProc(message);
  switch (message.Msg) {
    case WM_CREATE:
      if (HandlesConfig()) {
        HICON icon = Application ? Application->Icon() : nullptr;
        FOldBigIcon = reinterpret_cast<HICON>(
            SendMessageA(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)));
        FOldSmallIcon = reinterpret_cast<HICON>(
            SendMessageA(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
      } else {
        FOldBigIcon = FOldSmallIcon = nullptr;
      }
      RefreshSystemMenu();
      break;
    case WM_DESTROY:
      if (FOldBigIcon)
        SendMessageA(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FOldBigIcon));
      if (FOldSmallIcon)
        SendMessageA(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(FOldSmallIcon));
      break;
    case WM_SYSCOMMAND:
      if (message.WParam == kAboutItemId && CurrentScrControl && !Designing())
        CurrentScrControl->ExecuteAboutDialog(this);
      break;
    case CM_VISIBLECHANGED:
      if (message.WParam && !Designing()) {
        // The settings read the registry themselves rather than take the page's
        // picture of it; the page reads it last, so that it shows its own
        // reading whatever the settings pushed into it.
        if (TScrGeneral* page = FindGeneralPage(this)) {
          if (FSettings) FSettings->ReadRegistry();
          page->ReadRegistry();
        }
      }
      break;
  }
}

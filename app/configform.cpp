/*
 * The configuration dialog is built by Describe, which LoadDescription is given. The constructor
 * then checks the radio button for the speed stored in the registry and remembers that speed. On
 * OK, BtnOkClick writes the framework settings every time, but writes the speed only if the user
 * picked a different one. Both link labels share one click handler, which asks LinkTarget where
 * the clicked label leads and hands that to the shell.
 */
#include "app/configform.h"

#include "app/saverform.h"
#include "app/shellopen.h"
#include "saverkit/settings/scrregistry.h"

namespace {

// This speed is used when the registry holds no speed value or holds one outside 1 to 4. It
// matches btn2, which Describe checks by default.
constexpr int kDefaultSpeed = 2;

}  // namespace

TConfigForm::TConfigForm(TComponent* owner) : TScrDialog(owner) {
  LoadDescription(this, [this] { Describe(); });
  Purpose = smConfig;
  int speed =
      TScrRegistry(TSaverForm::kSettingsKey).ScrReadInteger(TSaverForm::kSpeedValue, kDefaultSpeed);
  // The clamp keeps shown[speed - 1] within the four buttons. For example, a stored 3 checks
  // shown[2], which is btn3, while a stored 0 or 7 checks btn2.
  if (speed < 1 || speed > 4) speed = kDefaultSpeed;
  TRadioButton* shown[] = {btn1, btn2, btn3, btn4};
  shown[speed - 1]->SetChecked(true);
  // The speed is recorded after the clamp. If the registry holds 7, the dialog shows 2; pressing
  // OK with btn2 still checked then compares 2 with 2, writes nothing, and the 7 stays in the
  // registry.
  FShownSpeed = speed;
}

// The dialog as it was designed: every control with its place and text.
void TConfigForm::Describe() {
  SetName("ConfigForm");
  SetCaption("ConfigForm");
  SetBorderStyle(bsDialog);
  SetPosition(poDefaultPosOnly);
  SetClientSize(373, 425);
  TFont font;
  font.Name = "MS Sans Serif";
  font.Height = -11;
  SetFont(font);

  PageControl = CreateControl<TPageControl>(this, "PageControl", this, {4, 4, 365, 385});
  auto sheet = [this](const char* name, const char* caption) {
    auto* page = new TTabSheet(this);
    page->SetName(name);
    page->SetCaption(caption);
    page->SetPageControl(PageControl);
    return page;
  };
  GeneralTab = sheet("GeneralTab", "General");
  TabSheet1 = sheet("TabSheet1", "Options");
  // The dialog opens on the Options tab, not on the General tab.
  PageControl->SetActivePage(TabSheet1);

  ScrGeneral = CreateControl<TScrGeneral>(this, "ScrGeneral", GeneralTab, {0, 0, 357, 357});
  ScrGeneral->SetAllowMute(false);
  ScrGeneral->OnChange = [this](TObject* sender) { ScrGeneralChange(sender); };
  BuildGeneralControls(ScrGeneral);
  ScrGeneral->GenEdtWait->SetText("60");
  ScrGeneral->GenUpdWait->SetPosition(60);

  Image1 = CreateControl<TImage>(this, "Image1", TabSheet1, {8, 16, 32, 32});
  Image1->Center = true;
  Image1->Stretch = true;
  // Without an application object the image is given no icon.
  Image1->SetIcon(Application ? Application->Icon() : nullptr);
  auto label = [this](const char* name, const TBounds& bounds, const char* caption) {
    auto* control = CreateControl<TLabel>(this, name, TabSheet1, bounds);
    control->SetCaption(caption);
    return control;
  };
  Label1 = label("Label1", {56, 16, 281, 13}, "Zanthe, the proof-playing screen saver");
  Label2 = label("Label2", {56, 33, 249, 13}, "Written by the Zanthe team");
  Label3 = label("Label3", {56, 76, 281, 13}, "Each card plays a graphical proof: a chain of");
  Label4 = label("Label4", {56, 92, 281, 13}, "string diagrams, where every step rewrites the");
  Label5 = label("Label5", {56, 107, 281, 13}, "highlighted region by the rule named beside it.");
  Label6 = label("Label6", {56, 122, 281, 13}, "See every proof, or read about the diagrams:");
  Label7 = label("Label7", {80, 141, 240, 13}, "The proof gallery");
  Label8 = label("Label8", {80, 159, 240, 13}, "String diagrams on Wikipedia");
  // The link font is the dialog font, changed only in its colour and underline.
  TFont link = font;
  link.Color = clBlue;
  link.Underline = true;
  for (TLabel* control : {Label7, Label8}) {
    control->SetFont(link);
    control->SetCursor(crHandPoint);
    // Both links run the same handler, and LinkTarget tells them apart by the sender.
    control->OnClick = [this](TObject* sender) { Label7Click(sender); };
  }
  // Without the gallery beside the saver (a copy of Zanthe.scr on its own)
  // its link leads nowhere: it shows, greyed, and takes no clicks.
  Label7->SetEnabled(!GalleryPage().empty());
  Label9 = label("Label9", {56, 212, 273, 13}, "How quickly can you assimilate data?");

  auto radio = [this](const char* name, const TBounds& bounds, const char* caption) {
    auto* button = CreateControl<TRadioButton>(this, name, TabSheet1, bounds);
    button->SetCaption(caption);
    return button;
  };
  btn1 = radio("btn1", {64, 232, 113, 17}, "I am Zintar");
  btn2 = radio("btn2", {64, 252, 113, 17}, "I am Pellquist");
  // This default is overridden by the constructor once the stored speed has been read.
  btn2->SetChecked(true);
  btn3 = radio("btn3", {64, 272, 113, 17}, "I am Human");
  btn4 = radio("btn4", {64, 292, 145, 17}, "I am Tobble Pim");

  auto button = [this](const char* name, const TBounds& bounds, const char* caption,
                       TModalResult result) {
    auto* control = CreateControl<TButton>(this, name, this, bounds);
    control->SetCaption(caption);
    control->ModalResult = result;
    return control;
  };
  // Besides closing with mrOk, this button runs BtnOkClick, which stores the settings. Cancel has
  // no click handler, so it stores nothing.
  BtnOk = button("BtnOk", {210, 396, 75, 23}, "OK", mrOk);
  BtnOk->SetDefault(true);
  BtnOk->OnClick = [this](TObject* sender) { BtnOkClick(sender); };
  BtnCancel = button("BtnCancel", {294, 396, 75, 23}, "Cancel", mrCancel);
  BtnCancel->Cancel = true;

  ScrSettings = new TScrSettings(this);
  ScrSettings->SetName("ScrSettings");
  ScrSettings->SetcsTopLeft(scmNow);
  ScrSettings->SetcsTopRight(scmNever);
  ScrSettings->SetcsBottomRight(scmNever);
  ScrSettings->SetMouseThreshold(999999);
  ScrSettings->SetMouseThresholdIndex(3);
  ScrSettings->SetPasswordDelay(100);
  ScrSettings->SetPasswordDelayIndex(1);
}

void TConfigForm::ScrGeneralChange(TObject*) {}

std::string TConfigForm::GalleryPage() {
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A length of 0 means the call failed. A length of MAX_PATH means the path was cut short, so it
  // cannot be trusted.
  if (length == 0 || length >= MAX_PATH) return std::string();
  std::string page = path;
  // Everything up to and including the last backslash is kept, and the gallery folder is appended
  // to it. For example, C:\Saver\Zanthe.scr becomes C:\Saver\Zanthe gallery\index.html.
  page = page.substr(0, page.find_last_of('\\') + 1) + kGalleryFolder + "\\index.html";
  DWORD attributes = GetFileAttributesA(page.c_str());
  // A missing page, or a directory found under that name, counts as no gallery.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::string();
  return page;
}

std::string TConfigForm::LinkTarget(TLabel* label) const {
  if (label && label == Label7) return GalleryPage();
  if (label && label == Label8) return kDiagramsSite;
  return std::string();
}

void TConfigForm::Label7Click(TObject* Sender) {
  // A sender that is not a label casts to null, and LinkTarget maps null to the empty text, which
  // opens nothing.
  std::string target = LinkTarget(dynamic_cast<TLabel*>(Sender));
  if (target.empty()) return;
  HANDLE process = OpenLink(target);
  // Only the opening matters here: the returned process handle is closed straight away, and a null
  // handle is skipped.
  if (process) CloseHandle(process);
}

void TConfigForm::BtnOkClick(TObject*) {
  // The settings store what the user changed; so does the speed, so that a
  // value the dialog could only show approximately stays as it is.
  ScrSettings->WriteRegistry();
  // With none of btn2 to btn4 checked, the speed stays 1, the value of btn1.
  int speed = 1;
  if (btn2->Checked()) speed = 2;
  if (btn3->Checked()) speed = 3;
  if (btn4->Checked()) speed = 4;
  // An unchanged choice leaves the stored value untouched, even when that value lies outside 1 to
  // 4.
  if (speed == FShownSpeed) return;
  TScrRegistry(TSaverForm::kSettingsKey).ScrWriteInteger(TSaverForm::kSpeedValue, speed);
}

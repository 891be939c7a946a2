#include "app/configform.h"

#include "app/saverform.h"
#include "app/shellopen.h"
#include "saverkit/settings/scrregistry.h"

namespace {

constexpr int kDefaultSpeed = 2;

}  // namespace

TConfigForm::TConfigForm(TComponent* owner) : TScrDialog(owner) {
  LoadDescription(this, [this] { Describe(); });
  Purpose = smConfig;
  int speed = TScrRegistry(TSaverForm::kSettingsKey).ScrReadInteger(TSaverForm::kSpeedValue, kDefaultSpeed);
  if (speed < 1 || speed > 4)
    speed = kDefaultSpeed;
  TRadioButton* shown[] = {btn1, btn2, btn3, btn4};
  shown[speed - 1]->SetChecked(true);
}

TLabel* TConfigForm::AddLabel(const char* name, RECT bounds, const char* caption) {
  auto* label = new TLabel(this);
  label->SetName(name);
  label->SetParent(TabSheet1);
  label->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
  label->SetCaption(caption);
  return label;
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

  PageControl = new TPageControl(this);
  PageControl->SetName("PageControl");
  PageControl->SetParent(this);
  PageControl->SetBounds(4, 4, 365, 385);
  GeneralTab = new TTabSheet(this);
  GeneralTab->SetName("GeneralTab");
  GeneralTab->SetCaption("General");
  GeneralTab->SetPageControl(PageControl);
  TabSheet1 = new TTabSheet(this);
  TabSheet1->SetName("TabSheet1");
  TabSheet1->SetCaption("Options");
  TabSheet1->SetPageControl(PageControl);
  PageControl->SetActivePage(TabSheet1);

  ScrGeneral = new TScrGeneral(this);
  ScrGeneral->SetName("ScrGeneral");
  ScrGeneral->SetParent(GeneralTab);
  ScrGeneral->SetBounds(0, 0, 357, 357);
  ScrGeneral->SetAllowMute(false);
  ScrGeneral->OnChange = [this](TObject* sender) { ScrGeneralChange(sender); };
  BuildGeneralControls(ScrGeneral);
  static_cast<TEdit*>(FindComponent("GenEdtWait"))->SetText("60");
  static_cast<TUpDown*>(FindComponent("GenUpdWait"))->SetPosition(60);

  Image1 = new TImage(this);
  Image1->SetName("Image1");
  Image1->SetParent(TabSheet1);
  Image1->SetBounds(8, 16, 32, 32);
  Image1->Center = true;
  Image1->Stretch = true;
  Image1->SetIcon(Application ? Application->Icon() : nullptr);
  Label1 = AddLabel("Label1", {56, 16, 281, 13}, "Zanthe, the proof-playing screen saver");
  Label2 = AddLabel("Label2", {56, 33, 249, 13}, "Written by the Zanthe team");
  Label3 = AddLabel("Label3", {56, 76, 281, 13}, "Each card plays a graphical proof: a chain of");
  Label4 = AddLabel("Label4", {56, 92, 281, 13}, "string diagrams, where every step rewrites the");
  Label5 = AddLabel("Label5", {56, 107, 281, 13}, "highlighted region by the rule named beside it.");
  Label6 = AddLabel("Label6", {56, 122, 281, 13}, "For more proofs and diagrams, visit:");
  Label7 = AddLabel("Label7", {80, 141, 240, 13}, kProjectSite);
  Label8 = AddLabel("Label8", {80, 159, 240, 13}, kDiagramsSite);
  TFont link = font;
  link.Color = clBlue;
  link.Underline = true;
  for (TLabel* label : {Label7, Label8}) {
    label->SetFont(link);
    label->SetCursor(crHandPoint);
    label->OnClick = [this](TObject* sender) { Label7Click(sender); };
  }
  Label9 = AddLabel("Label9", {56, 212, 273, 13}, "How quickly can you assimilate data?");

  auto radio = [this](const char* name, RECT bounds, const char* caption) {
    auto* button = new TRadioButton(this);
    button->SetName(name);
    button->SetParent(TabSheet1);
    button->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
    button->SetCaption(caption);
    return button;
  };
  btn1 = radio("btn1", {64, 232, 113, 17}, "I am Zintar");
  btn2 = radio("btn2", {64, 252, 113, 17}, "I am Pellquist");
  btn2->SetChecked(true);
  btn3 = radio("btn3", {64, 272, 113, 17}, "I am Human");
  btn4 = radio("btn4", {64, 292, 145, 17}, "I am Tobble Pim");

  auto button = [this](const char* name, RECT bounds, const char* caption, TModalResult result) {
    auto* control = new TButton(this);
    control->SetName(name);
    control->SetParent(this);
    control->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
    control->SetCaption(caption);
    control->ModalResult = result;
    return control;
  };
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

void TConfigForm::Label7Click(TObject* Sender) {
  auto* label = dynamic_cast<TLabel*>(Sender);
  if (!label)
    return;
  HANDLE process = OpenLink(label->Caption());
  if (process)
    CloseHandle(process);
}

void TConfigForm::BtnOkClick(TObject*) {
  ScrSettings->WriteRegistry();
  int speed = 1;
  if (btn2->Checked())
    speed = 2;
  if (btn3->Checked())
    speed = 3;
  if (btn4->Checked())
    speed = 4;
  TScrRegistry(TSaverForm::kSettingsKey).ScrWriteInteger(TSaverForm::kSpeedValue, speed);
}

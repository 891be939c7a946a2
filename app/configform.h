// Zanthe's configuration dialog: a "General" tab with the framework's general
// settings page and an "Options" tab with the speed, a few words about Zanthe
// and two links (the proof gallery installed beside the saver, an
// introduction to string diagrams). OK stores the general settings and the speed; Cancel stores
// nothing. Owned by the control form; user-interface thread only.
#pragma once

#include "forms/comctrls.h"
#include "forms/extctrls.h"
#include "forms/stdctrls.h"
#include "saverkit/settings/scrdialog.h"
#include "saverkit/settings/scrgeneral.h"
#include "saverkit/settings/scrsettings.h"

#include <string>

class TConfigForm : public TScrDialog {
 public:
  explicit TConfigForm(TComponent* owner);

  TPageControl* PageControl = nullptr;
  TTabSheet* GeneralTab = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TScrGeneral* ScrGeneral = nullptr;
  TImage* Image1 = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
         *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
         *Label9 = nullptr;
  TRadioButton *btn1 = nullptr, *btn2 = nullptr, *btn3 = nullptr, *btn4 = nullptr;
  TButton* BtnOk = nullptr;
  TButton* BtnCancel = nullptr;
  TScrSettings* ScrSettings = nullptr;

  void ScrGeneralChange(TObject* Sender);
  // Opens what the clicked link label leads to (LinkTarget).
  void Label7Click(TObject* Sender);
  void BtnOkClick(TObject* Sender);

  // What a link label of the Options tab leads to: Label7 the proof gallery
  // installed beside the saver, Label8 an introduction to string diagrams on
  // the web; the empty text for any other label.
  std::string LinkTarget(TLabel* label) const;
  // The proof gallery's page, in the folder kGalleryFolder beside this
  // program's file; the empty text when it is not there. The gallery's link
  // is disabled then.
  static std::string GalleryPage();
  static constexpr const char* kGalleryFolder = "Zanthe gallery";
  static constexpr const char* kDiagramsSite = "https://en.wikipedia.org/wiki/String_diagram";

 private:
  void Describe();
  // The speed shown when the dialog opened: OK stores another only.
  int FShownSpeed = 0;
};

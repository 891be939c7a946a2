/*
 * The hidden control form builds its run controller with muting off and error-level tracing. It
 * connects the controller's two requests to handlers that create a saver form or a configuration
 * dialog, each owned by this form.
 */
#include "app/controlform.h"

#include "app/configform.h"
#include "app/saverform.h"

TControlForm* ControlForm = nullptr;

TControlForm::TControlForm(TComponent* owner) : TForm(owner) {
  LoadDescription(this, [this] {
    SetName("ControlForm");
    SetCaption("ControlForm");
    SetBounds(260, 320, 112, 100);
    ScrControl = new TScrControl(this);
    ScrControl->SetName("ScrControl");
    ScrControl->AllowMute = false;
    ScrControl->TraceLevel = tlErr;
    ScrControl->LogFile = "OutputDebugString";
    ScrControl->DoSaver = [this](TComponent* o, TObject*& n) { ScrControlDoSaver(o, n); };
    ScrControl->DoConfig = [this](TComponent* o, TObject*& n) { ScrControlDoConfig(o, n); };
  });
}

void TControlForm::ScrControlDoSaver(TComponent*, TObject*& NewObj) {
  NewObj = new TSaverForm(this);
}

void TControlForm::ScrControlDoConfig(TComponent*, TObject*& NewObj) {
  NewObj = Construct<TConfigForm>(this);
}

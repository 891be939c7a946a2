/*
 * A card borrows one bitmap from the saver form's pool on its first paint and redraws into it only
 * when PictureVersion moves. The destructor hands the bitmap back at the card's current size.
 */
#include "app/eqpanel.h"

#include "app/saverform.h"

TEqPanel::TEqPanel(TComponent* owner) : TComponent(owner) {
  // The cast gives null when the owner is not a saver form. Paint then does nothing, and the
  // destructor gives nothing back.
  Form = dynamic_cast<TSaverForm*>(owner);
  Show = Form;
}

TEqPanel::~TEqPanel() {
  if (FPicture && Form) Form->Pictures().Give(FPicture, Width(), Height());
}

void TEqPanel::Paint() {
  if (!Form || !Visible || (FPainted && FPaintedVersion == PictureVersion)) return;
  TCardPictures& pictures = Form->Pictures();
  if (!FPicture) FPicture = pictures.Take(Width(), Height());
  if (!FPicture) return;
  if (pictures.Draw(FPicture, this)) FPainted = true;
  FPaintedVersion = PictureVersion;
}

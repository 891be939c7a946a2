// TEqPanel: a white card of the saver form that plays one proof: step 0 with
// the next rewrite highlighted for the start pause, one step per tick of the
// form's panel timer, the last step for the end pause, then OnDone, whereupon
// the form deletes it. It may drift and bounce off the edges of its area (the
// monitor it plays on). The card is no window of its own: the form paints
// every card into one picture of its whole client area. Owns its proof, its
// selection and, while it plays, one card-sized bitmap of the form's that
// keeps its picture. User-interface thread only.
#pragma once

#include "forms/component.h"
#include "render/playback.h"

#include <windows.h>

class TSaverForm;

class TEqPanel : public TComponent, public TPlaybackCard {
 public:
  explicit TEqPanel(TComponent* owner);
  ~TEqPanel() override;

  // The owner, when it is the saver form: its settings, clock, proofs and
  // the bitmaps and canvas that pictures are drawn with.
  TSaverForm* Form = nullptr;

  int Left() const { return Bounds.Left; }
  int Top() const { return Bounds.Top; }
  RECT BoundsRect() const { return RECT{Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Bottom}; }

  // Brings the card's kept picture up to date: drawn again only when the
  // step shown changed since it was last drawn. Without a diagram to draw
  // the picture keeps what it showed before.
  void Paint();
  // The kept picture, or null before the first paint.
  HBITMAP Picture() const { return FPicture; }
  // Whether the picture holds anything yet: a card whose first step has no
  // diagram to draw shows nothing of its own.
  bool Painted() const { return FPainted; }

 private:
  HBITMAP FPicture = nullptr;
  uint32_t FPaintedVersion = 0;
  // Whether FPicture holds a picture at all.
  bool FPainted = false;
};

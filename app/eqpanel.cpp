#include "app/eqpanel.h"

#include "app/proofresource.h"
#include "app/saverform.h"
#include "proof/grid.h"
#include "proof/proof.h"
#include "proof/rewrite.h"
#include "proof/vec.h"
#include "render/canvas.h"
#include "render/card.h"
#include "render/gdi/gdi_canvas.h"

#include <cstdlib>

TEqPanel::TEqPanel(TComponent* owner) : TCustomControl(owner) {
  SetCursor(crNone);
  SetVisible(false);
  SetColor(clWhite);
  Form = dynamic_cast<TSaverForm*>(owner);
}

TEqPanel::~TEqPanel() {
  delete Selection;
  delete Proof;
  FPicture.reset();
  FBitmap.reset();
  // The canvas lets go of the window's device context before the window goes.
  FCanvas.reset();
}

TStep* TEqPanel::CurrentStep() const {
  if (!Proof || StepIndex < 0 || StepIndex >= Proof->StepCount()) return nullptr;
  return Proof->Step(StepIndex);
}

TGrid* TEqPanel::CurrentGrid() const {
  TStep* step = CurrentStep();
  return step ? step->Grid : nullptr;
}

void TEqPanel::LoadProof(int number) {
  delete Proof;
  Proof = LoadProofResource(number);
}

void TEqPanel::RecomputeSelection() {
  delete Selection;
  Selection = nullptr;
  TStep* step = CurrentStep();
  if (step) Selection = ComputeSelection(step->Grid, step->Region);
}

uint32_t TEqPanel::Now() const { return Form ? Form->Now() : GetTickCount(); }

void TEqPanel::Done() {
  // The form destroys this panel inside the event: nothing of it is touched
  // afterwards, the handler included.
  auto done = OnDone;
  if (done) done(this);
}

void TEqPanel::Start(int number) {
  LoadProof(number);
  if (!Proof) {
    Done();
    return;
  }
  ProofNumber = number;
  TWinControl* form = Parent();
  if (IsRectEmpty(&Area) && form) Area = form->ClientRect();
  int areaWidth = Area.right - Area.left;
  int areaHeight = Area.bottom - Area.top;
  int driftStep = Form ? Form->DriftStep : 0;
  if (driftStep != 0) {
    int width = static_cast<int>(areaWidth * Form->Scale);
    int height = static_cast<int>(areaHeight * Form->Scale);
    DX = std::rand() % 10000 > 5000 ? 1 : -1;
    DY = std::rand() % 1000 > 500 ? 1 : -1;
    // The panel takes its size at its area's origin before it is placed, so
    // that place counts as taken too.
    SetBounds(Area.left, Area.top, width, height);
    std::vector<RECT> taken;
    for (int i = 0; form && i < form->ControlCount(); ++i) {
      TWinControl* control = form->Controls(i);
      taken.push_back(control ? control->BoundsRect() : RECT{0, 0, 0, 0});
    }
    // An area no larger than the panel leaves it no room to be placed in.
    int roomX = areaWidth - width;
    int roomY = areaHeight - height;
    int left = 0, top = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
      left = Area.left + (roomX > 0 ? std::rand() % roomX : 0);
      top = Area.top + (roomY > 0 ? std::rand() % roomY : 0);
      RECT wanted{left, top, left + width, top + height};
      bool free = true;
      for (const RECT& other : taken) {
        RECT overlap;
        if (IntersectRect(&overlap, &wanted, &other)) free = false;
      }
      if (free) break;
    }
    SetBounds(left, top, width, height);
  } else {
    SetBounds(Area.left, Area.top, areaWidth, areaHeight);
    DX = DY = 0;
  }
  SetVisible(true);
  StartWait.Begin(Now(), Form ? static_cast<uint32_t>(Form->StartPause) : 0);
  StepIndex = 0;
  RecomputeSelection();
  Invalidate();
  Update();
}

void TEqPanel::Tick() {
  uint32_t now = Now();
  if (StepIndex < Proof->StepCount() - 1) {
    if (!StartWait.Running)
      ++StepIndex;
    else if (StartWait.Over(now))
      StartWait.End();
  } else if (!EndWait.Running) {
    EndWait.Begin(now, Form ? static_cast<uint32_t>(Form->EndPause) : 0);
    return;
  } else if (EndWait.Over(now)) {
    Done();
    return;
  }

  if (!EndWait.Running) RecomputeSelection();
  int drift = Form ? Form->DriftStep : 0;
  if (drift != 0) {
    int newLeft = Left() + drift * DX;
    if (newLeft + Width() > Area.right) {
      DX = -DX;
      newLeft = Left() + drift * DX;
    }
    if (newLeft < Area.left) {
      DX = -DX;
      newLeft = Left() + drift * DX;
    }
    int newTop = Top() + drift * DY;
    if (newTop + Height() > Area.bottom) {
      DY = -DY;
      newTop = Top() + drift * DY;
    }
    if (newTop < Area.top) {
      DY = -DY;
      newTop = Top() + drift * DY;
    }
    // During the end pause the window's picture moves with it unrepainted.
    if (!EndWait.Running && HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
    SetBounds(newLeft, newTop, Width(), Height());
    Update();
  } else if (!EndWait.Running) {
    Invalidate();
    Update();
  }
}

bool TEqPanel::TargetRect(TCanvas* canvas, TRect& rect) {
  TGrid* grid = CurrentGrid();
  if (!grid) return false;
  return CardTargetRect(Width(), Height(), grid->Width(canvas), grid->Height(), &rect);
}

TGdiCanvas* TEqPanel::OwnCanvas() {
  HDC dc = DC();
  if (!FCanvas || FCanvasDC != dc) {
    FCanvas.reset();
    FCanvas = std::make_unique<TGdiCanvas>(dc);
    FCanvasDC = dc;
  }
  return FCanvas.get();
}

void TEqPanel::Paint() {
  TGrid* grid = CurrentGrid();
  if (!grid) return;
  TGdiCanvas* canvas = OwnCanvas();
  grid->Layout(canvas);
  TRect target;
  if (!TargetRect(canvas, target)) return;
  // The off-screen card and its canvas (with the fonts it has made) are kept
  // for the panel's size; the card is wiped white for every picture.
  if (!FBitmap || FBitmap->Width() != Width() || FBitmap->Height() != Height()) {
    FPicture.reset();
    FBitmap = std::make_unique<TGdiBitmap>(Width(), Height(), canvas->Handle());
    if (!FBitmap->Ok()) return;
    FPicture = std::make_unique<TGdiCanvas>(FBitmap->Handle());
  } else {
    FBitmap->Clear();
  }
  TGdiBitmap& bitmap = *FBitmap;
  if (!bitmap.Ok() || !FPicture) return;
  TGdiCanvas& picture = *FPicture;
  picture.SetBrushColor(TColor{0, 0, 0});
  picture.FrameRect(TRect{1, 1, Width() - 1, Height() - 1});
  grid->Paint(&picture, target, Selection);
  BitBlt(canvas->Handle(), 0, 0, Width(), Height(), bitmap.Handle(), 0, 0, SRCCOPY);
}

void TEqPanel::WndProc(TMessage& message) {
  // Painting goes through an off-screen bitmap; erasing first would flicker.
  if (message.Msg == WM_ERASEBKGND) return;
  // A card is only a picture: the pointer passes through it to the saver
  // form, which decides what movement and clicks do wherever they happen.
  if (message.Msg == WM_NCHITTEST) {
    message.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::WndProc(message);
}

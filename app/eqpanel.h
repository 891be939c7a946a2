// TEqPanel: a white card, a child window of the saver form, that plays one
// proof: step 0 with the next rewrite highlighted for the start pause, one step
// per tick of the form's panel timer, the last step for the end pause, then
// OnDone, whereupon the form destroys it. It may drift and bounce off the
// edges of its area (the monitor it plays on). Owns its proof and selection. User-interface thread
// only.
#pragma once

#include "app/tickwait.h"
#include "forms/extctrls.h"

#include <cstdint>
#include <functional>
#include <memory>

class TProof;
class TStep;
class TGrid;
class TSelection;
class TSaverForm;
class TGdiCanvas;
class TGdiBitmap;
class TCanvas;
struct TRect;

class TEqPanel : public TCustomControl {
 public:
  explicit TEqPanel(TComponent* owner);
  ~TEqPanel() override;

  int32_t ProofNumber = 0;
  int32_t StepIndex = 0;
  TProof* Proof = nullptr;
  // The end pause on the last step, running from its first tick there.
  TTickWait EndWait;
  // The start pause on step 0, running from the start.
  TTickWait StartWait;
  // The rectangle of the form's client area that the panel plays in and
  // bounces inside: its monitor's, set by the form before Start. Left empty,
  // Start takes the parent's whole client area.
  RECT Area{0, 0, 0, 0};
  // Which of the form's areas that is.
  int32_t AreaIndex = 0;
  int32_t DX = 0;
  int32_t DY = 0;
  TSelection* Selection = nullptr;
  std::function<void(TEqPanel*)> OnDone;
  TSaverForm* Form = nullptr;

  TStep* CurrentStep() const;
  TGrid* CurrentGrid() const;
  void LoadProof(int number);
  void RecomputeSelection();
  // Begins playing proof number; called once, after the form made the panel
  // its child.
  void Start(int number);
  // One step of playback and motion.
  void Tick();
  // Where the diagram goes inside the card; false when it has no size.
  bool TargetRect(TCanvas* canvas, TRect& rect);

  void WndProc(TMessage& message) override;

 protected:
  void Paint() override;

 private:
  void Done();
  // The form's tick count, or the system's for a panel without one.
  uint32_t Now() const;
  // The canvas over the window's own device context: the grid's layout is
  // kept for it between paints.
  TGdiCanvas* OwnCanvas();

  std::unique_ptr<TGdiCanvas> FCanvas;
  std::unique_ptr<TGdiBitmap> FBitmap;
  std::unique_ptr<TGdiCanvas> FPicture;  // over FBitmap; goes before it
  HDC FCanvasDC = nullptr;
};

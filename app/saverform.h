// TSaverForm: the black form in which the saver runs, full screen over every
// monitor or inside a preview. It is the show (TPlayback) of render/playback.h
// driven by two window timers: each monitor it covers is an area that plays
// cards of its own, as the form would on that monitor alone; the launches of
// all areas take the proofs in resource order from one sequence. The cards
// (TEqPanel) are no windows: the form keeps one picture of its whole client
// area, paints into it the rectangles that changed (where a card was and is,
// a card whose step changed) and copies only those to its window. Owns its
// panels and the glyph text table. User-interface thread only.
#pragma once

#include "forms/extctrls.h"
#include "render/playback.h"
#include "saverkit/control/scrform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TEqPanel;
class TGdiCanvas;
class TGdiBitmap;

// What every card's picture is drawn with for the whole run: one memory DC
// with its canvas (so one font cache, and each grid laid out once), and the
// bitmaps of finished cards, kept for the next cards of the same size.
class TCardPictures {
 public:
  TCardPictures();
  ~TCardPictures();
  TCardPictures(const TCardPictures&) = delete;
  TCardPictures& operator=(const TCardPictures&) = delete;

  // A bitmap of that size, kept or new; null when none can be made.
  HBITMAP Take(int width, int height);
  // Keeps a card's bitmap for a later card.
  void Give(HBITMAP bitmap, int width, int height);
  // Draws card's picture into its bitmap; false when it had nothing to draw.
  bool Draw(HBITMAP picture, TPlaybackCard* card);
  // Copies the part of picture from (x, y) onto rect of target.
  void Copy(HDC target, const TRect& rect, HBITMAP picture, int x, int y);
  TGdiCanvas* Canvas() const { return FCanvas.get(); }
  // How many bitmaps have been made in all.
  int Made() const { return FMade; }

 private:
  struct TSpare {
    HBITMAP Bitmap;
    int Width, Height;
  };
  HDC FDrawDC = nullptr;
  HDC FCopyDC = nullptr;
  HGDIOBJ FDrawOriginal = nullptr;
  HGDIOBJ FCopyOriginal = nullptr;
  std::unique_ptr<TGdiCanvas> FCanvas;
  std::vector<TSpare> FSpares;
  int FMade = 0;
};

// The proofs in the module's resources: RCDATA 1 onwards.
class TResourceProofs : public TProofSource {
 public:
  // Proof 1 itself is not looked for; counting stops at the first gap.
  int32_t Count() override;
  TProof* Load(int32_t number) override;
};

class TSaverForm : public TScrForm, public TPlayback {
 public:
  explicit TSaverForm(TComponent* owner);
  ~TSaverForm() override;

  TTimer* Timer = nullptr;
  TTimer* PanelTimer = nullptr;

  // The millisecond tick count that the form and its panels measure their
  // waits with: the system's unless a test puts another source here.
  std::function<uint32_t()> TickSource;
  // The monitor rectangles, in screen coordinates, that a full-screen form
  // covers: the system's unless a test puts another layout here. Once set,
  // the form divides itself by them whatever it runs as.
  std::function<std::vector<RECT>()> MonitorSource;

  // The launch tick and the playback tick; each paints what changed.
  void TimerTimer(TObject* Sender);
  void PanelTimerTimer(TObject* Sender);
  // Divides the form into its areas again; a changed layout ends every panel
  // and starts each area afresh with the next proofs of the sequence.
  void LayOutAreas();
  // Paints the rectangles that changed into the form's picture and copies
  // them to the window.
  void PaintChanges();

  TCardPictures& Pictures() { return FPictures; }
  // The picture of the whole client area, or null before the first paint.
  TGdiBitmap* SurfacePicture() const { return FSurfacePicture.get(); }

  void WndProc(TMessage& message) override;

  // The registry key and value of the speed setting.
  static constexpr const char* kSettingsKey = "Software\\Orvo\\Zanthe";
  static constexpr const char* kSpeedValue = "SaverSpeed";

 protected:
  void CheckAreas() override;
  // The form's window keeps its own device context: copying the changes of
  // every tick asks the system for none.
  void CreateParams(TCreateParams& params) override;

 private:
  // Whether the form runs full screen over the desktop's monitors.
  bool CoversScreens() const;
  std::vector<RECT> MonitorRects() const;
  // Makes the picture the client area's size; true when there is one.
  bool SurfaceReady();
  // Paints every change into the picture; the rectangles painted.
  std::vector<TRect> ComposeChanges();
  void Compose(const TRect& rect);

  // A display change was announced: the areas are laid out anew before the
  // next launch.
  bool FLayoutChanged = true;
  TResourceProofs FProofs;
  TCardPictures FPictures;
  std::unique_ptr<TGdiBitmap> FSurfacePicture;
};

// libFuzzer target for a grid from its line to the painted card: the layout,
// the natural width and height, the card's target rectangle and painting with
// the highlight on the recording canvas. The first two bytes choose the card
// size, the next four a region; the rest is the grid line. Seeds: every step
// of the shipped proofs (grid_paint_seeds.cpp).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "proof/grid.h"
#include "proof/proof.h"
#include "proof/rewrite.h"
#include "render/card.h"
#include "render/recording_canvas.h"

namespace {

// The recording canvas, and a stop at a request for a font of height 0,
// which a platform answers with its default font, far too big for the card.
class TCheckedCanvas : public TRecordingCanvas {
 public:
  void SetFontHeight(const char* face, int pixels) override {
    if (pixels == 0) __builtin_trap();
    TRecordingCanvas::SetFontHeight(face, pixels);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  // From a single pixel up to about 2000 pixels, the preview's tiny cards
  // (about 50 x 36) among them.
  int cardWidth = 1 + data[0] * 8;
  int cardHeight = 1 + data[1] * 8;
  TRewriteRegion region;
  region.From = static_cast<int8_t>(data[2]) % 12;
  region.To = static_cast<int8_t>(data[3]) % 12;
  region.Top = static_cast<int8_t>(data[4]) % 40;
  region.Bottom = static_cast<int8_t>(data[5]) % 40;
  std::string line(reinterpret_cast<const char*>(data + 6), size - 6);

  InitGlyphTexts();
  {
    TGrid grid("fuzzed grid");
    grid.Parse(line.c_str());
    TCheckedCanvas canvas;
    grid.Layout(&canvas);
    int width = grid.Width(&canvas);
    int height = grid.Height();
    // The natural height holds every boundary, so none is squashed.
    for (int k = 0; grid.Gaps(k) != nullptr; k++)
      if (TGrid::GapTotal(grid.Gaps(k), 1024) / 1024 > height) __builtin_trap();
    TRect rect;
    if (CardTargetRect(cardWidth, cardHeight, width, height, &rect)) {
      if (rect.Left < 0 || rect.Top < 0 || rect.Right > cardWidth || rect.Bottom > cardHeight ||
          rect.Left > rect.Right || rect.Top > rect.Bottom)
        __builtin_trap();
      std::unique_ptr<TSelection> selection(ComputeSelection(&grid, region));
      grid.Paint(&canvas, rect, selection.get());
    }
  }
  FreeGlyphTexts();
  return 0;
}

#include "render/metrics.h"

#include <algorithm>

#include "proof/grid.h"
#include "proof/vec.h"
#include "render/canvas.h"
#include "render/fraction.h"

const char* const kGlyphFace = "Times New Roman";

namespace {

// Text width in pixels that makes one width unit.
constexpr int kTextScale = 30;

void PushGaps(TVec* list, int count, int num, int den) {
  for (int i = 0; i < count; ++i) list->PushCode(PackFraction(num, den));
}

// The frame sides: 1/4 outside each frame wire, 3/4 between a frame wire and
// the inner wires next to it, and 1 between inner wires.
void PushFrameSide(TVec* list, int wires) {
  PushGaps(list, 1, 1, 4);
  PushGaps(list, 1, 3, 4);
  PushGaps(list, std::max(wires - 3, 0), 1, 1);
  PushGaps(list, 1, 3, 4);
  PushGaps(list, 1, 1, 4);
}

void PushOpenSide(TVec* list, int wires) {
  PushGaps(list, 1, 1, 1);
  PushGaps(list, std::max(wires - 1, 0), 1, 1);
  PushGaps(list, 1, 1, 1);
}

// A side with n wires one unit apart, centred in a height of d units.
void PushCentredSide(TVec* list, int n, int d) {
  if (n == 0) {
    PushGaps(list, 1, d, 1);
    return;
  }
  int e = std::max(d - n + 1, 0);
  PushGaps(list, 1, e, 2);
  PushGaps(list, n - 1, 1, 1);
  PushGaps(list, 1, e, 2);
}

bool HasCaption(GlyphCode code) { return GlyphKind(code) == gkBox || GlyphKind(code) == gkNode; }

// The height in units that a caption of the given pixel height asks for.
int CaptionUnits(int pixels) { return (pixels + 8) / 16; }

}  // namespace

void GlyphPorts(TCanvas* canvas, GlyphCode code, TVec* left, TVec* right) {
  int in = GlyphInputs(code);
  int out = GlyphOutputs(code);
  switch (GlyphKind(code)) {
    case gkFrameOpen:
      PushOpenSide(left, in);
      PushFrameSide(right, out);
      return;
    case gkFrameTop:
    case gkFrameBottom:
      PushGaps(left, 2, 1, 4);
      PushGaps(right, 2, 1, 4);
      return;
    case gkFrameClose:
      PushFrameSide(left, in);
      PushOpenSide(right, out);
      return;
    default:
      break;
  }
  int d = std::max(in, out);
  if (HasCaption(code)) {
    canvas->SetFont(kGlyphFace, 7);
    d = std::max(d, CaptionUnits(canvas->TextExtent(GlyphCaption(code)).Height));
  }
  PushCentredSide(left, in, d);
  PushCentredSide(right, out, d);
}

int GlyphWidth(TCanvas* canvas, GlyphCode code, int unit) {
  if (!HasCaption(code)) return unit;
  std::string caption = GlyphCaption(code);
  int d = std::max(GlyphInputs(code), GlyphOutputs(code));
  canvas->SetFont(kGlyphFace, 8);
  d = std::max(d, CaptionUnits(canvas->TextExtent(caption).Height));
  canvas->SetFontHeight(kGlyphFace, d * kTextScale / 4);
  int w =
      static_cast<int>(static_cast<int64_t>(unit) * canvas->TextExtent(caption).Width / kTextScale);
  if (GlyphKind(code) == gkBox) w += 2 * unit;
  return std::max(w, unit);
}

int TGrid::GapTotal(TVec* list, int unit) {
  if (list == nullptr) return 0;
  int total = 0;
  for (int i = 0; i < list->Count(); ++i) total += GapExtent(list->GetCode(i), unit);
  return total;
}

int TGrid::ColumnWidth(TCanvas* canvas, int column, int unit) {
  int width = unit;
  if (TVec* glyphs = Column(column)) {
    for (int p = 0; p < glyphs->Count(); ++p)
      width = std::max(width, GlyphWidth(canvas, glyphs->GetCode(p), unit));
  }
  return width;
}

int TGrid::Width(TCanvas* canvas) {
  int columns = ColumnCount();
  if (columns == 0) return 0;
  int sum = 0;
  for (int k = 0; k < columns; ++k) sum += ColumnWidth(canvas, k, 1024);
  return sum / 1024;
}

int TGrid::Height() {
  // The painter stretches every boundary to the card's height, so the
  // tallest one sets the natural height; a lower one would squash the rest.
  int tallest = 0;
  for (int k = 0; Gaps(k) != nullptr; ++k) tallest = std::max(tallest, GapTotal(Gaps(k), 1024));
  return tallest / 1024;
}

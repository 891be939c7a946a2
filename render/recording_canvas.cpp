/*
 * Each canvas call is recorded as one text line that names the call and its arguments, appended to
 * FText through Line. The font and measuring calls first pass to TStandInCanvas, so text is
 * measured by its fixed rule, and the recorded extent is the same one the painter gets back.
 */
#include "render/recording_canvas.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string Str(TColor c) {
  return std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B);
}

std::string Str(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

std::string Str(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
         "," + std::to_string(r.Bottom);
}

// Texts are quoted; a quote, a backslash or a control byte inside is escaped
// so that one call stays one line.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  // Bytes are read unsigned, so bytes above 127 pass through unchanged instead of being escaped as
  // control bytes. A tab (9) becomes \x09: high nibble 0, low nibble 9.
  for (unsigned char ch : text) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20 || ch == 0x7f) {
      out += "\\x";
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

}  // namespace

void TRecordingCanvas::Line(const std::string& line) {
  FText += line;
  FText += '\n';
}

void TRecordingCanvas::SetPenColor(TColor color) { Line("pen " + Str(color)); }

void TRecordingCanvas::SetBrushColor(TColor color) { Line("brush " + Str(color)); }

void TRecordingCanvas::SetFont(const char* face, int points) {
  // The base call comes first, so the height it keeps governs every extent recorded after this
  // line.
  TStandInCanvas::SetFont(face, points);
  Line("font " + Quoted(face) + " size " + std::to_string(points));
}

void TRecordingCanvas::SetFontHeight(const char* face, int pixels) {
  TStandInCanvas::SetFontHeight(face, pixels);
  Line("font " + Quoted(face) + " height " + std::to_string(pixels));
}

TExtent TRecordingCanvas::TextExtent(const std::string& text) {
  // The measured size is recorded as well. For example, "ab" at height 11 gives 11x11, since 2 ×
  // 11 / 2 = 11.
  TExtent e = TStandInCanvas::TextExtent(text);
  Line("extent " + Quoted(text) + " " + std::to_string(e.Width) + "x" + std::to_string(e.Height));
  return e;
}

void TRecordingCanvas::MoveTo(TPoint point) { Line("move " + Str(point)); }

void TRecordingCanvas::LineTo(TPoint point) { Line("line " + Str(point)); }

void TRecordingCanvas::Polygon(const TPoint* points, int count) {
  std::string line = "polygon";
  for (int i = 0; i < count; ++i) line += " " + Str(points[i]);
  Line(line);
}

void TRecordingCanvas::Ellipse(const TRect& bounds) { Line("ellipse " + Str(bounds)); }

void TRecordingCanvas::FillRect(const TRect& rect) { Line("fillrect " + Str(rect)); }

void TRecordingCanvas::FillTextPath(const TRect& clip, TPoint at, const std::string& text) {
  Line("filltext " + Str(clip) + " at " + Str(at) + " " + Quoted(text));
}

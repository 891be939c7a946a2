#include "render/svg_canvas.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The Times New Roman design in units of its em square: the advance of each
// printable ASCII character from the space on, and the ascent and descent
// that make a character cell. Other bytes advance like "n".
constexpr int kUnitsPerEm = 2048;
constexpr int kAscent = 1825;
constexpr int kDescent = 443;
constexpr int kAdvances[95] = {
    512,  682,  836,  1024, 1024, 1706, 1593, 369,  682,  682,  1024, 1155, 512,  682,  512,  569,
    1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 569,  569,  1155, 1155, 1155, 909,
    1886, 1479, 1366, 1366, 1479, 1251, 1139, 1479, 1479, 682,  797,  1479, 1251, 1821, 1479, 1479,
    1139, 1479, 1366, 1139, 1251, 1479, 1479, 1933, 1479, 1479, 1251, 682,  569,  682,  961,  1024,
    682,  909,  1024, 909,  1024, 909,  682,  1024, 1024, 569,  569,  1024, 569,  1593, 1024, 1024,
    1024, 1024, 682,  797,  569,  1024, 1024, 1479, 1024, 1024, 909,  983,  410,  983,  1108};
constexpr int kDefaultAdvance = 1024;

// A design length at a font size, in whole pixels, rounded half up.
int Scaled(int units, int em) { return (units * em + kUnitsPerEm / 2) / kUnitsPerEm; }

int Advance(unsigned char c) { return c >= 32 && c < 127 ? kAdvances[c - 32] : kDefaultAdvance; }

std::string Color(TColor c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.R, c.G, c.B);
  return text;
}

// A pixel centre: one-pixel strokes along it cover exactly that row or column.
std::string Centre(int v) { return std::to_string(v) + ".5"; }

// Text as XML character data. Bytes above ASCII are read as Latin-1, as the
// painters' texts are single bytes; control characters become spaces.
std::string Escape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else if (c < 32 || c == 127)
      out += ' ';
    else if (c > 127)
      out += "&#" + std::to_string(c) + ";";
    else
      out += static_cast<char>(c);
  }
  return out;
}

}  // namespace

TSvgCanvas::TSvgCanvas(int width, int height, const std::string& idPrefix)
    : FWidth(width), FHeight(height), FIdPrefix(idPrefix) {}

void TSvgCanvas::SetPenColor(TColor color) {
  if (color != FPenColor) FlushPath();
  FPenColor = color;
}

void TSvgCanvas::SetBrushColor(TColor color) { FBrushColor = color; }

// Points at the 96 pixels per inch of a standard display, rounded as GDI's
// MulDiv rounds.
void TSvgCanvas::SetFont(const char*, int points) { FEm = (points * 96 + 36) / 72; }

// A negative height is the em square itself; a positive one the character
// cell, ascent and descent together.
void TSvgCanvas::SetFontHeight(const char*, int pixels) {
  if (pixels < 0)
    FEm = -pixels;
  else if (pixels > 0)
    FEm = (pixels * kUnitsPerEm + (kAscent + kDescent) / 2) / (kAscent + kDescent);
}

TExtent TSvgCanvas::TextExtent(const std::string& text) {
  int width = 0;
  for (unsigned char c : text) width += Scaled(Advance(c), FEm);
  return TExtent{width, Scaled(kAscent, FEm) + Scaled(kDescent, FEm)};
}

void TSvgCanvas::MoveTo(TPoint point) { FPosition = point; }

void TSvgCanvas::LineTo(TPoint point) {
  // The path goes on from its end unless the pen was moved elsewhere meanwhile.
  if (FPath.empty() || FPosition.X != FPathEnd.X || FPosition.Y != FPathEnd.Y)
    FPath += "M" + Centre(FPosition.X) + " " + Centre(FPosition.Y);
  FPath += "L" + Centre(point.X) + " " + Centre(point.Y);
  FPosition = point;
  FPathEnd = point;
}

void TSvgCanvas::FlushPath() {
  if (FPath.empty()) return;
  FBody << "<path d=\"" << FPath << "\" fill=\"none\" stroke=\"" << Color(FPenColor) << "\"/>\n";
  FPath.clear();
}

void TSvgCanvas::Polygon(const TPoint* points, int count) {
  FlushPath();
  if (count < 2) return;
  FBody << "<polygon points=\"";
  for (int i = 0; i < count; ++i)
    FBody << (i ? " " : "") << Centre(points[i].X) << "," << Centre(points[i].Y);
  FBody << "\" fill=\"" << Color(FBrushColor) << "\" stroke=\"" << Color(FPenColor) << "\"/>\n";
}

void TSvgCanvas::Ellipse(const TRect& bounds) {
  FlushPath();
  // The outline runs through the pixels just inside the bounds.
  int w = bounds.Right - bounds.Left - 1, h = bounds.Bottom - bounds.Top - 1;
  if (w < 1 || h < 1) return;
  FBody << "<ellipse cx=\"" << (bounds.Left * 2 + w + 1) / 2.0 << "\" cy=\""
        << (bounds.Top * 2 + h + 1) / 2.0 << "\" rx=\"" << w / 2.0 << "\" ry=\"" << h / 2.0
        << "\" fill=\"" << Color(FBrushColor) << "\" stroke=\"" << Color(FPenColor) << "\"/>\n";
}

void TSvgCanvas::FillRect(const TRect& rect) {
  FlushPath();
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  FBody << "<rect x=\"" << rect.Left << "\" y=\"" << rect.Top << "\" width=\""
        << rect.Right - rect.Left << "\" height=\"" << rect.Bottom - rect.Top << "\" fill=\""
        << Color(FBrushColor) << "\"/>\n";
}

void TSvgCanvas::FillTextPath(const TRect& clip, TPoint at, const std::string& text) {
  FlushPath();
  if (text.find_first_not_of(' ') == std::string::npos) return;
  if (clip.Right <= clip.Left || clip.Bottom <= clip.Top) return;
  TExtent extent = TextExtent(text);
  std::string clipping;
  if (at.X < clip.Left || at.Y < clip.Top || at.X + extent.Width > clip.Right ||
      at.Y + extent.Height > clip.Bottom) {
    std::string id = FIdPrefix + std::to_string(++FClips);
    FBody << "<clipPath id=\"" << id << "\"><rect x=\"" << clip.Left << "\" y=\"" << clip.Top
          << "\" width=\"" << clip.Right - clip.Left << "\" height=\"" << clip.Bottom - clip.Top
          << "\"/></clipPath>\n";
    clipping = " clip-path=\"url(#" + id + ")\"";
  }
  FBody << "<text x=\"" << at.X << "\" y=\"" << at.Y + Scaled(kAscent, FEm) << "\" font-size=\""
        << FEm << "\" textLength=\"" << extent.Width
        << "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\" fill=\""
        << Color(FBrushColor) << "\"" << clipping << ">" << Escape(text) << "</text>\n";
}

std::string TSvgCanvas::Elements() {
  FlushPath();
  return FBody.str();
}

std::string TSvgCanvas::Document() { return Wrap(FWidth, FHeight, Elements()); }

std::string TSvgCanvas::Wrap(int width, int height, const std::string& elements) {
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height
      << "\" font-family=\"'Times New Roman', 'Liberation Serif', Tinos, serif\">\n"
      << elements << "</svg>\n";
  return out.str();
}

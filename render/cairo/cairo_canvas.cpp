#include "render/cairo/cairo_canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <vector>

namespace {

// The painters' texts are single bytes, as GDI's ANSI calls take them; cairo
// wants UTF-8, so bytes above ASCII are read as Latin-1 and control bytes
// become spaces.
std::string Utf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 32 || c == 127) {
      out += ' ';
    } else if (c < 128) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A pixel centre: one-pixel strokes along it cover exactly that row or column.
double Centre(int v) { return v + 0.5; }

}  // namespace

TCairoCanvas::TCairoCanvas(cairo_t* cr) : FCr(cr), FOptions(cairo_font_options_create()) {
  // Whole-pixel advances, as GDI measures and places every glyph; the
  // outlines themselves are not hinted, so they keep the design's shapes.
  cairo_font_options_set_hint_metrics(FOptions, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_hint_style(FOptions, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(FOptions, CAIRO_ANTIALIAS_GRAY);
  cairo_set_line_width(FCr, 1.0);
  cairo_set_line_cap(FCr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(FCr, CAIRO_LINE_JOIN_MITER);
  cairo_set_fill_rule(FCr, CAIRO_FILL_RULE_EVEN_ODD);
  SetFont("Times New Roman", 8);
}

TCairoCanvas::~TCairoCanvas() {
  if (FFace != nullptr) cairo_font_face_destroy(FFace);
  cairo_font_options_destroy(FOptions);
}

void TCairoCanvas::SetPenColor(TColor color) { FPenColor = color; }

void TCairoCanvas::SetBrushColor(TColor color) { FBrushColor = color; }

void TCairoCanvas::SetSource(TColor color) {
  cairo_set_source_rgb(FCr, color.R / 255.0, color.G / 255.0, color.B / 255.0);
}

void TCairoCanvas::SelectFace(const char* face) {
  if (FFace != nullptr && FFaceName == face) return;
  if (FFace != nullptr) cairo_font_face_destroy(FFace);
  FFaceName = face;
  // The toy face asks fontconfig, which gives the installed substitute of a
  // face that is missing ("Times New Roman": Liberation Serif).
  FFace = cairo_toy_font_face_create(face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  FMetrics = TFaceMetrics{};
  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, 16, 16);
  cairo_matrix_init_identity(&identity);
  cairo_scaled_font_t* probe = cairo_scaled_font_create(FFace, &size, &identity, FOptions);
  if (cairo_scaled_font_get_type(probe) == CAIRO_FONT_TYPE_FT) {
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(probe)) {
      auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
      if (ft->units_per_EM > 0) FMetrics.UnitsPerEm = ft->units_per_EM;
      if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        FMetrics.Ascent = os2->usWinAscent;
        FMetrics.Descent = os2->usWinDescent;
      } else {
        FMetrics.Ascent = ft->ascender;
        FMetrics.Descent = -ft->descender;
      }
      cairo_ft_scaled_font_unlock_face(probe);
    }
  }
  cairo_scaled_font_destroy(probe);
  FFontApplied = false;
}

// Points at the 96 pixels per inch of a standard display, rounded as GDI's
// MulDiv rounds: the saver under Windows and Wine sees the same.
void TCairoCanvas::SetFont(const char* face, int points) {
  SelectFace(face);
  FEm = (points * 96 + 36) / 72;
  FFontApplied = false;
}

// A negative height is the em square itself; a positive one the character
// cell, ascent and descent together.
void TCairoCanvas::SetFontHeight(const char* face, int pixels) {
  SelectFace(face);
  int cell = FMetrics.Ascent + FMetrics.Descent;
  if (pixels < 0)
    FEm = -pixels;
  else if (pixels > 0)
    FEm = (pixels * FMetrics.UnitsPerEm + cell / 2) / cell;
  FFontApplied = false;
}

void TCairoCanvas::ApplyFont() {
  if (FFontApplied) return;
  cairo_set_font_face(FCr, FFace);
  cairo_set_font_size(FCr, FEm);
  cairo_set_font_options(FCr, FOptions);
  FFontApplied = true;
}

int TCairoCanvas::Scaled(int units) const {
  return (units * FEm + FMetrics.UnitsPerEm / 2) / FMetrics.UnitsPerEm;
}

TExtent TCairoCanvas::TextExtent(const std::string& text) {
  int height = Scaled(FMetrics.Ascent) + Scaled(FMetrics.Descent);
  if (text.empty() || FEm <= 0) return TExtent{0, height};
  ApplyFont();
  cairo_text_extents_t extents;
  cairo_text_extents(FCr, Utf8(text).c_str(), &extents);
  return TExtent{static_cast<int>(std::lround(extents.x_advance)), height};
}

void TCairoCanvas::MoveTo(TPoint point) { FPosition = point; }

// GDI draws a line from its first pixel up to, not including, its last: the
// stroke runs between the two pixel centres, moved back half a pixel along
// the line, so that a level or upright line covers exactly those pixels.
void TCairoCanvas::LineTo(TPoint point) {
  double dx = point.X - FPosition.X, dy = point.Y - FPosition.Y;
  double length = std::hypot(dx, dy);
  if (length > 0) {
    double bx = dx / length / 2, by = dy / length / 2;
    cairo_new_path(FCr);
    cairo_move_to(FCr, Centre(FPosition.X) - bx, Centre(FPosition.Y) - by);
    cairo_line_to(FCr, Centre(point.X) - bx, Centre(point.Y) - by);
    SetSource(FPenColor);
    cairo_stroke(FCr);
  }
  FPosition = point;
}

void TCairoCanvas::Polygon(const TPoint* points, int count) {
  if (count < 2) return;
  cairo_new_path(FCr);
  cairo_move_to(FCr, Centre(points[0].X), Centre(points[0].Y));
  for (int i = 1; i < count; ++i) cairo_line_to(FCr, Centre(points[i].X), Centre(points[i].Y));
  cairo_close_path(FCr);
  SetSource(FBrushColor);
  cairo_fill_preserve(FCr);
  SetSource(FPenColor);
  cairo_stroke(FCr);
}

void TCairoCanvas::Ellipse(const TRect& bounds) {
  // The outline runs through the pixels just inside the bounds.
  double w = bounds.Right - bounds.Left - 1, h = bounds.Bottom - bounds.Top - 1;
  if (w < 1 || h < 1) return;
  cairo_new_path(FCr);
  cairo_save(FCr);
  cairo_translate(FCr, (bounds.Left + bounds.Right) / 2.0, (bounds.Top + bounds.Bottom) / 2.0);
  cairo_scale(FCr, w / 2, h / 2);
  cairo_arc(FCr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(FCr);
  cairo_close_path(FCr);
  SetSource(FBrushColor);
  cairo_fill_preserve(FCr);
  SetSource(FPenColor);
  cairo_stroke(FCr);
}

void TCairoCanvas::FillRect(const TRect& rect) {
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  cairo_new_path(FCr);
  cairo_rectangle(FCr, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  SetSource(FBrushColor);
  cairo_fill(FCr);
}

// The glyphs are drawn as cairo fills them, clipped to the rectangle; the
// clip is the context's own state, saved and restored around the text.
void TCairoCanvas::FillTextPath(const TRect& clip, TPoint at, const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return;
  if (clip.Right <= clip.Left || clip.Bottom <= clip.Top || FEm <= 0) return;
  ApplyFont();
  cairo_save(FCr);
  cairo_new_path(FCr);
  cairo_rectangle(FCr, clip.Left, clip.Top, clip.Right - clip.Left, clip.Bottom - clip.Top);
  cairo_clip(FCr);
  // GDI places text by the top of its cell; the baseline lies an ascent below.
  cairo_move_to(FCr, at.X, at.Y + Scaled(FMetrics.Ascent));
  SetSource(FBrushColor);
  cairo_show_text(FCr, Utf8(text).c_str());
  cairo_restore(FCr);
  cairo_new_path(FCr);
}

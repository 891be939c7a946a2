// Glyph codes (kind, three 4-bit parameters and a 16-bit text index in one
// 32-bit value), the wire counts of the glyph alphabet, and the process-wide
// table of glyph texts. Each user of the table (a saver form, a tool) takes it
// and gives it back; the last one to give it back frees it. One thread.
#pragma once

#include <cstdint>
#include <string>

class TVec;

typedef uint32_t GlyphCode;

enum TGlyphKind {
  gkGap = 0,  // a packed gap fraction, never made by the parser
  gkWires = 1,
  gkCross = 2,
  gkSplit = 3,
  gkMerge = 4,
  gkCup = 5,
  gkNew = 6,
  gkCap = 7,
  gkFrameOpen = 8,
  gkFrameTop = 9,
  gkFrameBottom = 10,
  gkFrameClose = 11,
  gkBox = 12,
  gkThrough = 13,
  gkNode = 14,
  gkDiscard = 15,
};

GlyphCode MakeGlyph(int kind, int p1 = 0, int p2 = 0, int p3 = 0);

inline int GlyphKind(GlyphCode code) { return code & 0xF; }
inline int GlyphP1(GlyphCode code) { return (code >> 4) & 0xF; }
inline int GlyphP2(GlyphCode code) { return (code >> 8) & 0xF; }
inline int GlyphP3(GlyphCode code) { return (code >> 12) & 0xF; }
inline int GlyphTextIndex(GlyphCode code) { return code >> 16; }

// Wires on the glyph's left (inputs) and right (outputs) side.
int GlyphInputs(GlyphCode code);
int GlyphOutputs(GlyphCode code);

// The interned glyph texts: owned NUL-terminated strings, entry i has index i + 1.
extern TVec* GlyphTexts;

// InitGlyphTexts takes the table for one user, creating it for the first;
// FreeGlyphTexts gives one user's back and frees the table with its strings
// when no user is left. Codes index the table, so whoever keeps codes keeps
// the table taken: one saver form's end leaves another's texts intact.
void InitGlyphTexts();
void FreeGlyphTexts();
GlyphCode InternGlyphText(GlyphCode code, const std::string& text);
const char* GlyphText(GlyphCode code);
int GlyphLineCount(GlyphCode code);
std::string GlyphLine(GlyphCode code, int n);
GlyphCode SetGlyphLine(GlyphCode code, int n, const std::string& s);

inline std::string GlyphLabel(GlyphCode code) { return GlyphLine(code, 0); }
inline GlyphCode SetGlyphLabel(GlyphCode code, const std::string& s) {
  return SetGlyphLine(code, 0, s);
}
inline std::string GlyphCaption(GlyphCode code) { return GlyphLine(code, 1); }
inline GlyphCode SetGlyphCaption(GlyphCode code, const std::string& s) {
  return SetGlyphLine(code, 1, s);
}

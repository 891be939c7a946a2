#include "proof/glyph.h"

#include <cstring>

#include "proof/vec.h"

TVec* GlyphTexts = nullptr;

GlyphCode MakeGlyph(int kind, int p1, int p2, int p3) {
  kind &= 0xF;
  p1 &= 0xF;
  p2 &= 0xF;
  p3 &= 0xF;
  // A crossing with an empty bundle is just the other bundle's plain wires.
  if (kind == gkCross && p1 == 0) {
    kind = gkWires;
    p1 = p2;
  }
  if (kind == gkCross && p2 == 0) kind = gkWires;
  return static_cast<GlyphCode>(kind | (p1 << 4) | (p2 << 8) | (p3 << 12));
}

int GlyphInputs(GlyphCode code) {
  int p1 = GlyphP1(code);
  int p2 = GlyphP2(code);
  switch (GlyphKind(code)) {
    case gkWires:
      return p1;
    case gkCross:
      return p1 + p2;
    case gkSplit:
      return p1;
    case gkMerge:
      return 2 * p1;
    case gkCup:
      return 0;
    case gkNew:
      return 0;
    case gkCap:
      return p1 + 1;
    case gkFrameOpen:
      return p1;
    case gkFrameTop:
      return 1;
    case gkFrameBottom:
      return 1;
    case gkFrameClose:
      return p2 + 2;
    case gkBox:
      return p1 + p2;
    case gkThrough:
      return 1;
    case gkNode:
      return p1;
    case gkDiscard:
      return p1;
    default:
      return 0;
  }
}

int GlyphOutputs(GlyphCode code) {
  int p1 = GlyphP1(code);
  int p2 = GlyphP2(code);
  switch (GlyphKind(code)) {
    case gkWires:
      return p1;
    case gkCross:
      return p1 + p2;
    case gkSplit:
      return 2 * p1;
    case gkMerge:
      return p1;
    case gkCup:
      return p1 + 1;
    case gkNew:
      return p1;
    case gkCap:
      return 0;
    case gkFrameOpen:
      return p2 + 2;
    case gkFrameTop:
      return 1;
    case gkFrameBottom:
      return 1;
    case gkFrameClose:
      return p1;
    case gkBox:
      return p1 + GlyphP3(code);
    case gkThrough:
      return 1;
    case gkNode:
      return p2;
    case gkDiscard:
      return 0;
    default:
      return 0;
  }
}

namespace {

// The users that have taken the table and not yet given it back.
int GlyphTextUsers = 0;

}  // namespace

void InitGlyphTexts() {
  GlyphTextUsers++;
  if (!GlyphTexts) GlyphTexts = new TVec;
}

void FreeGlyphTexts() {
  // Another user's codes still index the table: it goes with the last user,
  // and a give-back without a take cannot end a later user's table.
  if (GlyphTextUsers > 0) GlyphTextUsers--;
  if (GlyphTextUsers > 0 || !GlyphTexts) return;
  while (GlyphTexts->Count() > 0) delete[] static_cast<char*>(GlyphTexts->Pop());
  delete GlyphTexts;
  GlyphTexts = nullptr;
}

GlyphCode InternGlyphText(GlyphCode code, const std::string& text) {
  uint32_t index = 0;
  if (!text.empty()) {
    // Model code used outside the saver (tools, tests) needs no set-up: a
    // table made here has no user, and the next FreeGlyphTexts that leaves
    // none frees it.
    if (!GlyphTexts) GlyphTexts = new TVec;
    // Entries are C strings, so a text is only what comes before a NUL.
    const char* wanted = text.c_str();
    int count = GlyphTexts->Count();
    int found = -1;
    for (int i = 0; i < count && found < 0; i++) {
      if (std::strcmp(static_cast<const char*>(GlyphTexts->Get(i)), wanted) == 0) found = i;
    }
    if (found < 0) {
      size_t length = std::strlen(wanted);
      char* copy = new char[length + 1];
      std::memcpy(copy, wanted, length + 1);
      GlyphTexts->Push(copy);
      found = count;
    }
    index = static_cast<uint32_t>(found + 1);
  }
  return (code & 0xFFFFu) | ((index & 0xFFFFu) << 16);
}

const char* GlyphText(GlyphCode code) {
  int index = GlyphTextIndex(code);
  if (index == 0 || !GlyphTexts) return nullptr;
  return static_cast<const char*>(GlyphTexts->Get(index - 1));
}

int GlyphLineCount(GlyphCode code) {
  const char* text = GlyphText(code);
  int count = 0;
  for (const char* p = text; p && *p; p++) {
    if (*p == '\n') count++;
  }
  return count;
}

std::string GlyphLine(GlyphCode code, int n) {
  const char* p = GlyphText(code);
  if (!p || n < 0) return std::string();
  for (int passed = 0; passed < n; p++) {
    if (*p == '\0') return std::string();
    if (*p == '\n') passed++;
  }
  const char* end = std::strchr(p, '\n');
  return end ? std::string(p, end) : std::string(p);
}

GlyphCode SetGlyphLine(GlyphCode code, int n, const std::string& s) {
  if (n < 0) return code;
  int count = GlyphLineCount(code);
  std::string text;
  for (int i = 0; i < n; i++) text += GlyphLine(code, i) + '\n';
  text += s + '\n';
  for (int i = n + 1; i < count; i++) text += GlyphLine(code, i) + '\n';
  return InternGlyphText(code, text);
}

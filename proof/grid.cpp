#include "proof/grid.h"

namespace {

bool IsLineEnd(unsigned char c) { return c == '\0' || c == '\r' || c == '\n'; }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Reads up to three digits at the cursor into d[0..2]; missing ones stay as
// they were.
void ReadDigits(const unsigned char*& cursor, int d[3]) {
  for (int i = 0; i < 3 && IsDigit(*cursor); i++, cursor++) d[i] = *cursor - '0';
}

// Collects the bytes up to close or the end of the line, and steps over close
// when it is there.
std::string ReadDelimited(const unsigned char*& cursor, unsigned char close) {
  const unsigned char* start = cursor;
  while (!IsLineEnd(*cursor) && *cursor != close) cursor++;
  std::string text(reinterpret_cast<const char*>(start), cursor - start);
  if (*cursor == close) cursor++;
  return text;
}

}  // namespace

TGrid::TGrid(const std::string& name)
    : FName(name), FColumns(new TVec), FGaps(new TVec), FLayoutCanvas(nullptr) {}

TGrid::~TGrid() { Clear(); }

void TGrid::FreeNested(TVec*& list) {
  if (!list) return;
  while (list->Count() > 0) delete static_cast<TVec*>(list->Pop());
  delete list;
  list = nullptr;
}

void TGrid::Clear() {
  FreeNested(FColumns);
  FreeNested(FGaps);
}

TVec* TGrid::Column(int i) const {
  return FColumns ? static_cast<TVec*>(FColumns->Get(i)) : nullptr;
}

int TGrid::ColumnCount() const { return FColumns ? FColumns->Count() : 0; }

TVec* TGrid::Gaps(int i) const { return FGaps ? static_cast<TVec*>(FGaps->Get(i)) : nullptr; }

void TGrid::Parse(const char* text) {
  const unsigned char* cursor = reinterpret_cast<const unsigned char*>(text ? text : "");

  Clear();
  FColumns = new TVec;
  TVec* column = new TVec;
  FColumns->Push(column);

  unsigned char glyph = *cursor++;
  while (!IsLineEnd(glyph)) {
    int d[3] = {1, 1, 1};
    ReadDigits(cursor, d);
    GlyphCode code = 0;
    bool isGlyph = true;
    switch (glyph) {
      case '-':
        code = MakeGlyph(gkWires, d[0], 1);
        break;
      case 'x':
        code = MakeGlyph(gkCross, d[0], d[1]);
        break;
      case '<':
        code = MakeGlyph(gkSplit, d[0], 1);
        break;
      case '>':
        code = MakeGlyph(gkMerge, d[0], 1);
        break;
      case '!':
        code = MakeGlyph(gkCup, d[0]);
        break;
      case 'n':
        code = MakeGlyph(gkNew, d[0]);
        break;
      case ')':
        code = MakeGlyph(gkCap, d[0]);
        break;
      case 'K':
        code = MakeGlyph(gkFrameOpen, d[0], d[1]);
        break;
      case 'k':
        code = MakeGlyph(gkFrameTop);
        break;
      case 'l':
        code = MakeGlyph(gkFrameBottom);
        break;
      case 'L':
        code = MakeGlyph(gkFrameClose, d[0], d[1]);
        break;
      case '_':
        code = MakeGlyph(gkThrough, d[0], 0);
        break;
      case 'w':
        code = MakeGlyph(gkDiscard, d[0]);
        break;
      case ':': {
        std::string name = ReadDelimited(cursor, ':');
        code = SetGlyphCaption(MakeGlyph(gkNode, d[0], d[1]), name);
        break;
      }
      case '[': {
        std::string caption = ReadDelimited(cursor, ']');
        if (caption.empty()) caption = "_";
        // The box's parameters follow its closing bracket; a box text
        // without one ran to the end of the line, where no digit follows.
        int p[3] = {1, 1, 1};
        ReadDigits(cursor, p);
        code = SetGlyphCaption(MakeGlyph(gkBox, p[0], p[1], p[2]), caption);
        break;
      }
      case '.':
        column = new TVec;
        FColumns->Push(column);
        isGlyph = false;
        break;
      default:
        code = SetGlyphCaption(MakeGlyph(gkNode, d[0], d[1], d[2]), "?");
        break;
    }
    if (isGlyph) {
      if (*cursor == '\'') {
        cursor++;
        code = SetGlyphLabel(code, ReadDelimited(cursor, '\''));
      }
      column->PushCode(code);
    }
    glyph = *cursor++;
  }

  // A trailing '.' (or an empty line) leaves an empty last column behind.
  if (column->Count() == 0) delete static_cast<TVec*>(FColumns->Pop());
  FGaps = new TVec;
  FLayoutCanvas = nullptr;
}

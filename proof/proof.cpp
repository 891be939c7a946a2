#include "proof/proof.h"

#include <algorithm>
#include <cstdio>

#include "proof/grid.h"
#include "proof/vec.h"

namespace {

// The longest lines the loader keeps, as the line buffers of the proof format
// allow: 999 bytes for header and label lines, 1999 for grid lines.
const size_t kHeaderLineLimit = 999;
const size_t kLabelLineLimit = 999;
const size_t kGridLineLimit = 1999;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a proof text with the conversions of the proof format: "%i" integers
// (sign, then decimal, octal after "0" or hexadecimal after "0x"), literal
// characters and lines.
class TProofReader {
 public:
  explicit TProofReader(const std::string& text) : FText(text), FPos(0) {}

  void SkipSpace() {
    while (FPos < FText.size() && IsSpace(FText[FPos])) FPos++;
  }

  // One "%i" conversion. Values beyond 32 bits wrap around.
  bool ReadInt(int32_t* value) {
    SkipSpace();
    bool negative = false;
    if (At(FPos) == '+' || At(FPos) == '-') {
      negative = At(FPos) == '-';
      FPos++;
    }
    int base = 10;
    if (At(FPos) == '0') {
      base = 8;
      if ((At(FPos + 1) == 'x' || At(FPos + 1) == 'X') && DigitValue(At(FPos + 2)) < 16) {
        base = 16;
        FPos += 2;
      }
    }
    uint32_t result = 0;
    size_t start = FPos;
    while (DigitValue(At(FPos)) < base) {
      result = result * static_cast<uint32_t>(base) + static_cast<uint32_t>(DigitValue(At(FPos)));
      FPos++;
    }
    if (FPos == start) return false;
    if (negative) result = 0u - result;
    *value = static_cast<int32_t>(result);
    return true;
  }

  // A literal character of a format: it must come next, without white space.
  bool Expect(char c) {
    if (At(FPos) != c) return false;
    FPos++;
    return true;
  }

  // The next line without its line end, cut to limit bytes (the rest of an
  // over-long line is skipped, so the lines after it stay in step); false at
  // the end of the text.
  bool ReadLine(size_t limit, std::string* line) {
    if (FPos >= FText.size()) return false;
    size_t end = FText.find('\n', FPos);
    size_t next = end == std::string::npos ? FText.size() : end + 1;
    if (end == std::string::npos) end = FText.size();
    *line = FText.substr(FPos, std::min(end - FPos, limit));
    FPos = next;
    // Lines are C strings in the proof format: a NUL ends one early.
    size_t nul = line->find('\0');
    if (nul != std::string::npos) line->resize(nul);
    return true;
  }

 private:
  // The byte at pos, or NUL beyond the end of the text.
  char At(size_t pos) const { return pos < FText.size() ? FText[pos] : '\0'; }

  static int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
  }

  const std::string& FText;
  size_t FPos;
};

// The header "%i,(%i,%i),%i,%i,%i": Flag, Top, Bottom, From, To, Rule. Returns
// how many integers were converted; those not reached keep their defaults.
int ParseHeader(const std::string& line, int32_t values[6]) {
  const char* separators[6] = {"", ",(", ",", "),", ",", ","};
  TProofReader reader(line);
  for (int i = 0; i < 6; i++) {
    for (const char* s = separators[i]; *s; s++) {
      if (!reader.Expect(*s)) return i;
    }
    if (!reader.ReadInt(&values[i])) return i;
  }
  return 6;
}

void TrimLineEnds(std::string* line) {
  while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
}

bool ReadFile(const char* path, std::string* text) {
  // Text mode, as the proof texts are written with CR LF line ends; reading
  // never needs write access to the file.
  std::FILE* file = path ? std::fopen(path, "rt") : nullptr;
  if (!file) return false;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, got);
  std::fclose(file);
  return true;
}

}  // namespace

TStep::TStep(const std::string& name)
    : Name(name), Flag(false), Grid(new TGrid("Step " + name + " has a startgrid")), Rule(0) {}

TStep::~TStep() { delete Grid; }

TProof::TProof() : Steps(new TVec) { Steps->Push(new TStep("dummy step at start of proof")); }

TProof::~TProof() { Clear(); }

void TProof::Clear() {
  if (!Steps) return;
  while (Steps->Count() > 0) delete static_cast<TStep*>(Steps->Pop());
  delete Steps;
  Steps = nullptr;
}

int TProof::StepCount() const { return Steps ? Steps->Count() : 0; }

TStep* TProof::Step(int index) const {
  return Steps ? static_cast<TStep*>(Steps->Get(index)) : nullptr;
}

bool TProof::Load(const char* path) {
  Clear();
  Steps = new TVec;

  std::string text;
  if (!ReadFile(path, &text)) return false;
  return LoadText(text);
}

bool TProof::LoadText(const std::string& text) {
  Clear();
  Steps = new TVec;

  TProofReader reader(text);
  int32_t count = 0;
  if (!reader.ReadInt(&count)) return false;
  reader.SkipSpace();

  for (int32_t i = 0; i < count; i++) {
    std::string header, label, gridLine;
    // Flag, Top, Bottom, From, To, Rule; a short header leaves no region.
    int32_t values[6] = {0, 0, 0, -1, -1, 0};
    if (!reader.ReadLine(kHeaderLineLimit, &header) || ParseHeader(header, values) == 0)
      return false;
    bool complete = reader.ReadLine(kLabelLineLimit, &label);
    complete = reader.ReadLine(kGridLineLimit, &gridLine) && complete;
    TrimLineEnds(&label);
    TrimLineEnds(&gridLine);

    TStep* step = new TStep("loaded step " + std::to_string(i) + " from file");
    delete step->Grid;
    step->Grid = new TGrid("new step loaded grid");
    step->Grid->Parse(gridLine.c_str());
    step->Flag = values[0] != 0;
    step->Region.From = values[3];
    step->Region.To = values[4];
    step->Region.Top = values[1];
    step->Region.Bottom = values[2];
    step->Rule = static_cast<uint8_t>(values[5] & 0xFF);
    step->Label = label;
    Steps->Push(step);
    // A text that ends inside a record keeps that step, with the
    // missing lines read as empty, and loads no further.
    if (!complete) return false;
  }
  return true;
}

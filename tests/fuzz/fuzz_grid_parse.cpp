// libFuzzer target for TGrid::Parse and the rewrite selection: the first four
// bytes choose a region, the rest is the grid line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "proof/grid.h"
#include "proof/rewrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TRewriteRegion region;
  if (size >= 4) {
    // Small values, -1 among them, reach every branch of the selection.
    region.From = static_cast<int8_t>(data[0]) % 12;
    region.To = static_cast<int8_t>(data[1]) % 12;
    region.Top = static_cast<int8_t>(data[2]) % 40;
    region.Bottom = static_cast<int8_t>(data[3]) % 40;
    data += 4;
    size -= 4;
  }
  std::string line(reinterpret_cast<const char*>(data), size);

  InitGlyphTexts();
  {
    TGrid grid("fuzzed grid");
    grid.Parse(line.c_str());
    for (int j = 0; j < grid.ColumnCount(); j++) {
      TVec* column = grid.Column(j);
      for (int i = 0; i < column->Count(); i++) {
        GlyphCode code = column->GetCode(i);
        if (GlyphInputs(code) < 0 || GlyphOutputs(code) < 0) __builtin_trap();
        for (int n = 0; n <= GlyphLineCount(code); n++) GlyphLine(code, n);
      }
    }
    std::unique_ptr<TSelection> selection(ComputeSelection(&grid, region));
    if (selection && selection->Count() != (region.From < region.To ? region.To - region.From
                                                                    : region.From - region.To))
      __builtin_trap();
  }
  FreeGlyphTexts();
  return 0;
}

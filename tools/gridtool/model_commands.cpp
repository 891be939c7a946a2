// The subcommands that show the diagram model: parse and select.
#include <memory>
#include <ostream>

#include "proof/grid.h"
#include "proof/rewrite.h"
#include "tools/gridtool/gridtool.h"

void RunParse(const std::vector<std::string>& args, std::ostream& out) {
  TGrid grid("gridtool grid");
  // The table has already ensured exactly one argument, which is the whole grid text.
  grid.Parse(args[0].c_str());
  out << "{\"columns\": [";
  for (int j = 0; j < grid.ColumnCount(); j++) {
    TVec* column = grid.Column(j);
    out << (j > 0 ? ", [" : "[");
    for (int i = 0; i < column->Count(); i++) {
      GlyphCode code = column->GetCode(i);
      out << (i > 0 ? ", " : "") << "{\"kind\":" << GlyphKind(code) << ",\"p1\":" << GlyphP1(code)
          << ",\"p2\":" << GlyphP2(code) << ",\"p3\":" << GlyphP3(code)
          << ",\"in\":" << GlyphInputs(code) << ",\"out\":" << GlyphOutputs(code)
          << ",\"label\":" << JsonString(GlyphLabel(code))
          << ",\"caption\":" << JsonString(GlyphCaption(code)) << "}";
    }
    out << "]";
  }
  out << "]}\n";
}

void RunSelect(const std::vector<std::string>& args, std::ostream& out) {
  TRewriteRegion region;
  // The four integers are parsed before the grid, so a bad number raises TGridToolError and the
  // command exits with code 2 without parsing anything.
  region.From = IntArgument("FROM", args[1]);
  region.To = IntArgument("TO", args[2]);
  region.Top = IntArgument("TOP", args[3]);
  region.Bottom = IntArgument("BOTTOM", args[4]);
  TGrid grid("gridtool grid");
  grid.Parse(args[0].c_str());
  // The selection is owned here, and a null result is printed as JSON null rather than reported as
  // an error.
  std::unique_ptr<TSelection> selection(ComputeSelection(&grid, region));
  if (!selection) {
    out << "{\"selection\": null}\n";
    return;
  }
  out << "{\"selection\": {\"first\": " << selection->First << ", \"items\": [";
  for (int i = 0; i < selection->Count(); i++) {
    // Each item packs a range, which the static RangeStart and RangeEnd unpack into a two-element
    // array.
    uint32_t item = selection->GetCode(i);
    out << (i > 0 ? ", " : "") << "[" << TSelection::RangeStart(item) << ", "
        << TSelection::RangeEnd(item) << "]";
  }
  out << "]}}\n";
}

// The layout subcommand: the gap list of every column boundary and the grid's
// natural size. There is no font here, so text is measured by the stand-in
// canvas (render/standin_canvas.h), whose rule makes the output the same on
// every machine.
#include <ostream>

#include "proof/grid.h"
#include "proof/vec.h"
#include "render/fraction.h"
#include "render/standin_canvas.h"
#include "tools/gridtool/gridtool.h"

void RunLayout(const std::vector<std::string>& args, std::ostream& out) {
  TGrid grid("gridtool grid");
  grid.Parse(args[0].c_str());
  TStandInCanvas canvas;
  grid.Layout(&canvas);
  out << "{\"boundaries\": [";
  for (int k = 0; grid.Gaps(k) != nullptr; k++) {
    TVec* gaps = grid.Gaps(k);
    out << (k > 0 ? ", [" : "[");
    for (int i = 0; i < gaps->Count(); i++)
      out << (i > 0 ? ", " : "") << JsonString(FractionText(UnpackFraction(gaps->GetCode(i))));
    out << "]";
  }
  out << "], \"width\": " << grid.Width(&canvas) << ", \"height\": " << grid.Height() << "}\n";
}

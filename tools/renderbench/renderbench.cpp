// renderbench: lays out and paints every step of the given proofs as an
// equation panel does (off-screen bitmap, white card with its frame, the grid
// with its highlight, one copy to the window) and compares each step's median
// time with the floor: creating, clearing and copying the same bitmap with
// nothing painted. Also times the layout alone for the largest grid.
// A benchmark, not a test: it prints figures and asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "proof/glyph.h"
#include "proof/grid.h"
#include "proof/proof.h"
#include "proof/rewrite.h"
#include "proof/vec.h"
#include "render/card.h"
#include "render/gdi/gdi_canvas.h"

namespace {

const char kUsage[] =
    "usage: renderbench [--runs N] [--size WxH] PROOF...\n"
    "Times layout + paint + copy of every step of the proof texts against the\n"
    "floor (create, clear and copy the panel's bitmap) on a window of the\n"
    "given size (default 1920x1080), N runs per step (default 31).\n";

const wchar_t kWindowClass[] = L"ZantheRenderBench";

class TTimer {
 public:
  TTimer() { QueryPerformanceFrequency(&FFrequency); }
  double Now() const {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(FFrequency.QuadPart);
  }

 private:
  LARGE_INTEGER FFrequency;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The window stands in for a panel: a visible popup whose DC is the panel's
// canvas and receives the copies.
class TBenchWindow {
 public:
  TBenchWindow(int width, int height) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassW(&wc);
    FWindow = CreateWindowExW(0, kWindowClass, L"renderbench", WS_POPUP | WS_VISIBLE, 0, 0, width,
                              height, nullptr, nullptr, wc.hInstance, nullptr);
    if (FWindow != nullptr) FDC = GetDC(FWindow);
  }
  ~TBenchWindow() {
    if (FDC != nullptr) ReleaseDC(FWindow, FDC);
    if (FWindow != nullptr) DestroyWindow(FWindow);
    UnregisterClassW(kWindowClass, GetModuleHandleW(nullptr));
  }
  TBenchWindow(const TBenchWindow&) = delete;
  TBenchWindow& operator=(const TBenchWindow&) = delete;

  bool Ok() const { return FDC != nullptr; }
  HDC DC() const { return FDC; }

  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

 private:
  HWND FWindow = nullptr;
  HDC FDC = nullptr;
};

// One paint of a panel: a screen-compatible bitmap of the panel's size,
// cleared to white, optionally painted, copied to the window and deleted.
// A null step paints nothing: that is the floor.
void PanelPaint(HDC windowDC, int width, int height, TStep* step) {
  HDC memoryDC = CreateCompatibleDC(windowDC);
  TGdiObject bitmap(CreateCompatibleBitmap(windowDC, width, height));
  HGDIOBJ old = SelectObject(memoryDC, bitmap.Get());
  PatBlt(memoryDC, 0, 0, width, height, WHITENESS);
  if (step != nullptr) {
    TGrid* grid = step->Grid;
    TGdiCanvas panelCanvas(windowDC);
    // Every tick shows a new step, whose grid is laid out on its first paint.
    grid->ComputeLayout(&panelCanvas);
    TRect target;
    if (CardTargetRect(width, height, grid->Width(&panelCanvas), grid->Height(), &target)) {
      TGdiCanvas canvas(memoryDC);
      canvas.SetBrushColor(TColor{0, 0, 0});
      canvas.FrameRect(TRect{1, 1, width - 1, height - 1});
      std::unique_ptr<TSelection> selection(ComputeSelection(grid, step->Region));
      grid->Paint(&canvas, target, selection.get());
    }
  }
  BitBlt(windowDC, 0, 0, width, height, memoryDC, 0, 0, SRCCOPY);
  GdiFlush();
  SelectObject(memoryDC, old);
  bitmap.Reset();
  DeleteDC(memoryDC);
}

struct TStepTime {
  std::string Proof;
  int Step;
  double Median;  // microseconds
  double Ratio;   // to the floor measured between the same runs
};

// "2.txt" for ".../resources/proofs/2.txt".
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int GlyphCount(const TGrid* grid) {
  int n = 0;
  for (int j = 0; j < grid->ColumnCount(); ++j) n += grid->Column(j)->Count();
  return n;
}

int Run(int runs, int width, int height, const std::vector<std::string>& files) {
  TBenchWindow window(width, height);
  if (!window.Ok()) {
    std::fprintf(stderr, "renderbench: cannot open a window (is there a display?)\n");
    return 1;
  }
  window.Pump();
  TTimer timer;

  std::vector<std::unique_ptr<TProof>> proofs;
  for (const std::string& file : files) {
    proofs.push_back(std::make_unique<TProof>());
    proofs.back()->Load(file.c_str());
    if (proofs.back()->StepCount() == 0) {
      std::fprintf(stderr, "renderbench: no steps in %s\n", file.c_str());
      return 1;
    }
  }

  // Warm up fonts and the display connection.
  for (int i = 0; i < 5; ++i) PanelPaint(window.DC(), width, height, proofs[0]->Step(0));

  std::vector<double> floor;
  std::vector<TStepTime> steps;
  TStep* largest = nullptr;
  std::string largestName;
  int largestIndex = 0;
  for (size_t p = 0; p < proofs.size(); ++p) {
    for (int k = 0; k < proofs[p]->StepCount(); ++k) {
      TStep* step = proofs[p]->Step(k);
      std::vector<double> times, stepFloor;
      // The floor is measured between the runs of every step, so that both
      // see the same state of a machine that others share.
      for (int r = 0; r < runs; ++r) {
        double t0 = timer.Now();
        PanelPaint(window.DC(), width, height, nullptr);
        double t1 = timer.Now();
        PanelPaint(window.DC(), width, height, step);
        double t2 = timer.Now();
        floor.push_back(t1 - t0);
        stepFloor.push_back(t1 - t0);
        times.push_back(t2 - t1);
        window.Pump();
      }
      steps.push_back(
          TStepTime{BaseName(files[p]), k, Median(times), Median(times) / Median(stepFloor)});
      if (largest == nullptr || GlyphCount(step->Grid) > GlyphCount(largest->Grid)) {
        largest = step;
        largestName = BaseName(files[p]);
        largestIndex = k;
      }
    }
  }

  std::vector<double> layout;
  {
    TGdiCanvas panelCanvas(window.DC());
    for (int r = 0; r < std::max(runs, 101); ++r) {
      double t0 = timer.Now();
      largest->Grid->ComputeLayout(&panelCanvas);
      layout.push_back(timer.Now() - t0);
    }
  }

  double floorMedian = Median(floor);
  std::vector<double> medians, ratios;
  const TStepTime* worst = &steps[0];
  for (const TStepTime& s : steps) {
    medians.push_back(s.Median);
    ratios.push_back(s.Ratio);
    if (s.Ratio > worst->Ratio) worst = &s;
  }
  std::printf("renderbench: %zu proofs, %zu steps, card %dx%d, %d runs per step\n", proofs.size(),
              steps.size(), width, height, runs);
  std::printf("floor (create, clear, copy the bitmap): median %.0f us\n", floorMedian);
  std::printf("step (layout, paint, copy): median %.0f us; median step %.2f x floor\n",
              Median(medians), Median(ratios));
  std::printf("worst step: %.2f x floor, %.0f us (%s, step %d)\n", worst->Ratio, worst->Median,
              worst->Proof.c_str(), worst->Step);
  std::printf("layout alone, largest grid (%s, step %d, %d glyphs in %d columns): median %.1f us\n",
              largestName.c_str(), largestIndex, GlyphCount(largest->Grid),
              largest->Grid->ColumnCount(), Median(layout));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 31, width = 1920, height = 1080;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) width = 0;
    } else if (arg.rfind("--", 0) == 0) {
      width = 0;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty() || runs < 1 || width < 3 || height < 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  InitGlyphTexts();
  int status = Run(runs, width, height, files);
  FreeGlyphTexts();
  return status;
}

// proofshot: paints steps of a proof exactly as an equation panel shows them
// (white card, one-pixel black frame, the diagram in the middle 80 % with the
// next rewrite highlighted) and writes each as a PNG. A Windows console tool,
// because it measures and draws through GDI like the saver; run under Wine.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "proof/glyph.h"
#include "proof/proof.h"
#include "render/card.h"
#include "render/gdi/gdi_canvas.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

// Printed to stdout by --help, after which main exits 0 without loading anything.
const char kUsage[] =
    "usage: proofshot [--step K]... [--size WxH] [--out FILE] PROOF\n"
    "       proofshot --list PROOF\n"
    "Paints steps of the proof text PROOF as an equation panel of the given\n"
    "size shows them and writes each as a PNG.\n"
    "  --step K    the step to paint, counted from 0, or first, middle or last;\n"
    "              may be given several times (default: first)\n"
    "  --size WxH  the card in pixels (default 800x450)\n"
    "  --out FILE  the PNG to write; %d in it stands for the step number\n"
    "              (default proof-step%d.png)\n"
    "  --list      print each step's number and label, tab-separated\n"
    "Exit status: 0 done, 1 the proof or an image could not be read or written,\n"
    "2 bad arguments.\n";

// ParseOptions fills this in argument order: a repeated --size or --out keeps the last value,
// while each --step adds one more image.
struct TOptions {
  std::vector<std::string> Steps;
  int Width = 800;
  int Height = 450;
  std::string Out = "proof-step%d.png";
  std::string Proof;
  bool List = false;
};

int BadArguments(const std::string& message) {
  std::fprintf(stderr, "proofshot: %s (try --help)\n", message.c_str());
  return 2;
}

// Returns 0 when the options are good, otherwise the exit status.
int ParseOptions(int argc, char** argv, TOptions* options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given last without its value fails its own branch and is reported below as
    // incomplete.
    bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      // -1 makes main end with status 0 before anything is loaded.
      return -1;
    } else if (arg == "--list") {
      options->List = true;
    } else if (arg == "--step" && hasValue) {
      options->Steps.push_back(argv[++i]);
    } else if (arg == "--size" && hasValue) {
      // Both numbers must be read and each must lie in 3..16384; '800x' reads only one field and
      // fails.
      if (std::sscanf(argv[++i], "%dx%d", &options->Width, &options->Height) != 2 ||
          options->Width < 3 || options->Height < 3 || options->Width > 16384 ||
          options->Height > 16384)
        return BadArguments("bad size: " + std::string(argv[i]));
    } else if (arg == "--out" && hasValue) {
      options->Out = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return BadArguments("unknown or incomplete option: " + arg);
    } else if (options->Proof.empty()) {
      options->Proof = arg;
    } else {
      return BadArguments("more than one proof given");
    }
  }
  if (options->Proof.empty()) return BadArguments("no proof given");
  // Without --step, one image, of step 0, is written.
  if (options->Steps.empty()) options->Steps.push_back("first");
  return 0;
}

// The step number a --step value names, or -1.
int StepIndex(const std::string& value, int count) {
  if (value == "first") return 0;
  // For 4 steps this is (4-1)/2 = 1, the earlier of the two central ones; for 5 steps it is 2.
  if (value == "middle") return (count - 1) / 2;
  if (value == "last") return count - 1;
  char* end = nullptr;
  long k = std::strtol(value.c_str(), &end, 10);
  // Rejects empty text, trailing characters as in '2x', negatives and steps past the end; with 5
  // steps, '5' gives -1.
  if (value.empty() || *end != '\0' || k < 0 || k >= count) return -1;
  return static_cast<int>(k);
}

std::string OutputPath(const std::string& pattern, int step) {
  std::string path = pattern;
  // Only the first %d is replaced; without one every step goes to the same file, so a later step
  // overwrites an earlier one.
  size_t at = path.find("%d");
  if (at != std::string::npos) path.replace(at, 2, std::to_string(step));
  return path;
}

// The card as a panel paints it (render/card.h), on the bitmap.
void PaintStep(TGdiBitmap* bitmap, TStep* step) {
  TGdiCanvas canvas(bitmap->Handle());
  PaintCard(&canvas, bitmap->Width(), bitmap->Height(), step->Grid, step->Region);
}

bool WritePng(const TGdiBitmap& bitmap, const std::string& path) {
  // GDI may batch drawing, so it is flushed before the bitmap's memory is read directly.
  GdiFlush();
  std::vector<unsigned char> rgb(static_cast<size_t>(bitmap.Width()) * bitmap.Height() * 3);
  const uint32_t* pixels = bitmap.Pixels();
  // Each 32-bit pixel holds red in bits 16-23, green in 8-15 and blue in 0-7, so 0x00FF8000
  // becomes the bytes FF 80 00; the top byte is dropped.
  for (size_t i = 0; i < rgb.size() / 3; ++i) {
    rgb[3 * i] = static_cast<unsigned char>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(pixels[i]);
  }
  return stbi_write_png(path.c_str(), bitmap.Width(), bitmap.Height(), 3, rgb.data(),
                        bitmap.Width() * 3) != 0;
}

int Run(const TOptions& options) {
  TProof proof;
  // Nothing is checked on Load itself; a proof that yields zero steps ends with status 1 below.
  proof.Load(options.Proof.c_str());
  int count = proof.StepCount();
  if (count == 0) {
    std::fprintf(stderr, "proofshot: no steps read from %s\n", options.Proof.c_str());
    return 1;
  }
  if (options.List) {
    for (int k = 0; k < count; ++k) std::printf("%d\t%s\n", k, proof.Step(k)->Label.c_str());
    return 0;
  }
  for (const std::string& value : options.Steps) {
    int k = StepIndex(value, count);
    // Values are checked as they are reached, so images for earlier good values are already
    // written when a bad one returns 2.
    if (k < 0) return BadArguments("no step " + value + " in a proof of " + std::to_string(count));
    // A new bitmap per step, so no pixels carry over between images.
    TGdiBitmap bitmap(options.Width, options.Height);
    if (!bitmap.Ok()) {
      std::fprintf(stderr, "proofshot: cannot make a %dx%d bitmap\n", options.Width,
                   options.Height);
      return 1;
    }
    PaintStep(&bitmap, proof.Step(k));
    std::string path = OutputPath(options.Out, k);
    if (!WritePng(bitmap, path)) {
      std::fprintf(stderr, "proofshot: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%d\t%s\t%s\n", k, path.c_str(), proof.Step(k)->Label.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  int status = ParseOptions(argc, argv, &options);
  // -1 (help) ends with 0; a positive value is the exit status.
  if (status != 0) return status < 0 ? 0 : status;
  // The glyph texts of the parsed grids live in the process-wide table.
  InitGlyphTexts();
  // The proof is local to Run, so it is gone before the table is freed.
  status = Run(options);
  FreeGlyphTexts();
  return status;
}

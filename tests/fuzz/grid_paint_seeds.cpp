// Writes the seed corpus of fuzz_grid_paint: one input per step of every
// proof text named on the command line, once for a card of 801 x 449 pixels
// and once for a preview's card of 49 x 33, with the step's own region.
//   grid_paint_seeds OUTPUT_FOLDER PROOF.txt...
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: grid_paint_seeds OUTPUT_FOLDER PROOF.txt...\n");
    return 2;
  }
  const unsigned char sizes[][2] = {{100, 56}, {6, 4}};
  int written = 0;
  for (int a = 2; a < argc; a++) {
    std::vector<std::string> lines = Lines(argv[a]);
    // A count line, then three lines a step: header, label, grid.
    int count = lines.empty() ? 0 : std::atoi(lines[0].c_str());
    for (int step = 0; step < count && 1 + 3 * static_cast<size_t>(step) < lines.size(); step++) {
      size_t i = 1 + 3 * static_cast<size_t>(step);
      int flag = 0, top = 0, bottom = 0, from = -1, to = -1;
      std::sscanf(lines[i].c_str(), "%i,(%i,%i),%i,%i", &flag, &top, &bottom, &from, &to);
      std::string grid = i + 2 < lines.size() ? lines[i + 2] : "";
      for (int s = 0; s < 2; s++) {
        std::string seed{static_cast<char>(sizes[s][0]), static_cast<char>(sizes[s][1]),
                         static_cast<char>(from),        static_cast<char>(to),
                         static_cast<char>(top),         static_cast<char>(bottom)};
        seed += grid;
        std::string name = std::string(argv[1]) + "/" + BaseName(argv[a]) + "-" +
                           std::to_string(step) + (s ? "-small" : "");
        std::ofstream out(name, std::ios::binary);
        out << seed;
        written += out ? 1 : 0;
      }
    }
  }
  std::printf("%d seeds\n", written);
  return 0;
}

// proofmutate: measures the proof checker by mutation. Each proof text of the
// library is changed the way a careless author would change it (a glyph, a
// rule number, two cells, a label, a region bound, a step dropped, duplicated
// or swapped, a rewritten column moved or its cells swapped, a hypothesis left
// unstated, a generator's kind forgotten), and the checker must reject the
// mutant; prints the share
// rejected by kind and, on request, every survivor. One thread.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "proof/glyph.h"
#include "tools/proofcheck/check.h"
#include "tools/proofcheck/library.h"
#include "tools/proofcheck/models.h"

namespace {

const char* kUsage =
    "usage: proofmutate [--per N] [--survivors] [--only N,...] FOLDER\n"
    "  mutates every proof text FOLDER/N.txt up to N times per kind (default 2)\n"
    "  and prints how many mutants of each kind the checker rejects\n";

const char* const kKinds[] = {
    "one glyph changed",
    "rule number changed (text)",
    "two adjacent cells swapped",
    "rule label changed to another rule of the theory",
    "region bounds moved by one",
    "a step dropped",
    "a step duplicated (text)",
    "two steps swapped",
    "a rewrite moved one column sideways",
    "two cells of the rewritten column swapped",
    "a hypothesis made into a plain step (source)",
    "a kind line removed (source)",
};
const int kKindCount = 12;

// A proof text as lines without their CR LF ends: the count, then a header,
// a label and a grid line per step.
struct TText {
  std::vector<std::string> Lines;

  int Steps() const { return static_cast<int>((Lines.size() - 1) / 3); }
  std::string& Header(int step) { return Lines[1 + 3 * static_cast<size_t>(step)]; }
  std::string& Label(int step) { return Lines[2 + 3 * static_cast<size_t>(step)]; }
  std::string& Grid(int step) { return Lines[3 + 3 * static_cast<size_t>(step)]; }
  std::string Join() const {
    std::string out;
    for (const std::string& line : Lines) out += line + "\r\n";
    return out;
  }
  void Recount() { Lines[0] = std::to_string(Steps()); }
};

TText Split(const std::string& text) {
  TText t;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      t.Lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  return t;
}

// The six integers of a header, and the header they make.
std::vector<int> Numbers(const std::string& header) {
  std::vector<int> values(6, 0);
  std::sscanf(header.c_str(), "%d,(%d,%d),%d,%d,%d", &values[0], &values[1], &values[2], &values[3],
              &values[4], &values[5]);
  return values;
}

std::string Header(const std::vector<int>& v) {
  return std::to_string(v[0]) + ",(" + std::to_string(v[1]) + "," + std::to_string(v[2]) + ")," +
         std::to_string(v[3]) + "," + std::to_string(v[4]) + "," + std::to_string(v[5]);
}

// The cells of a grid line as substrings, by column, and the line they make.
typedef std::vector<std::vector<std::string>> TCellTexts;

TCellTexts Cells(const std::string& grid) {
  TCellTexts columns(1);
  size_t i = 0;
  while (i < grid.size()) {
    char c = grid[i];
    if (c == '.') {
      columns.push_back({});
      i++;
      continue;
    }
    size_t start = i++;
    if (c == '[' || c == ':') {
      char close = c == '[' ? ']' : ':';
      while (i < grid.size() && grid[i] != close) i++;
      i++;
    }
    while (i < grid.size() && grid[i] >= '0' && grid[i] <= '9') i++;
    if (i < grid.size() && grid[i] == '\'') {
      i++;
      while (i < grid.size() && grid[i] != '\'') i++;
      i++;
    }
    columns.back().push_back(grid.substr(start, i - start));
  }
  return columns;
}

std::string Join(const TCellTexts& columns) {
  std::string out;
  for (size_t j = 0; j < columns.size(); j++) {
    if (j) out += ".";
    for (const std::string& cell : columns[j]) out += cell;
  }
  return out;
}

// Builds the mutants of one kind of a proof text; each is a whole text.
// A mutant: the text, and the source it would come from (steps dropped,
// duplicated or swapped there too, as an author would change the source).
struct TMutant {
  std::string Text;
  TProofSource Source;
  std::string Change;  // what changed in the source, for telling mutants apart
};

// The columns of a step's grid that differ from the step before's, in place.
std::vector<int> RewrittenColumns(const TCellTexts& before, const TCellTexts& after) {
  std::vector<int> columns;
  for (size_t j = 0; j < after.size(); j++) {
    if (j >= before.size() || before[j] != after[j]) columns.push_back(static_cast<int>(j));
  }
  return columns;
}

std::vector<TMutant> Mutants(int kind, const TText& text, const TRuleTable& rules,
                             const TTheories& theories, const TProofSource& source,
                             std::mt19937_64& random, int per) {
  std::vector<TMutant> out;
  const std::string& theory = source.Theory;
  const int steps = text.Steps();
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
  for (int attempt = 0; static_cast<int>(out.size()) < per && attempt < 50 * per; attempt++) {
    TText t = text;
    TProofSource changed = source;
    std::string change;
    int s = pick(steps);
    switch (kind) {
      case 0: {  // one glyph changed
        TCellTexts cells = Cells(t.Grid(s));
        int j = pick(static_cast<int>(cells.size()));
        if (cells[static_cast<size_t>(j)].empty()) continue;
        std::string& cell = cells[static_cast<size_t>(j)][static_cast<size_t>(
            pick(static_cast<int>(cells[static_cast<size_t>(j)].size())))];
        const char* glyphs = "-x<>!n)w";
        if (std::string("-x<>!n)w").find(cell[0]) == std::string::npos) continue;
        char replacement = glyphs[pick(8)];
        if (replacement == cell[0]) continue;
        cell = std::string(1, replacement) + cell.substr(1);
        t.Grid(s) = Join(cells);
        break;
      }
      case 1: {  // rule number changed
        if (s == 0) continue;
        std::vector<int> v = Numbers(t.Header(s));
        v[5] = (v[5] + 1 + pick(254)) % 256;
        t.Header(s) = Header(v);
        break;
      }
      case 2: {  // two adjacent cells of a column swapped
        TCellTexts cells = Cells(t.Grid(s));
        int j = pick(static_cast<int>(cells.size()));
        std::vector<std::string>& column = cells[static_cast<size_t>(j)];
        if (column.size() < 2) continue;
        size_t i = static_cast<size_t>(pick(static_cast<int>(column.size()) - 1));
        std::swap(column[i], column[i + 1]);
        t.Grid(s) = Join(cells);
        break;
      }
      case 3: {  // the label and number of another rule of the theory
        if (s == 0) continue;
        std::vector<const TRule*> candidates;
        for (const TRule& rule : rules.Rules()) {
          if (theories.Includes(theory, rule.Theory) && rule.Label != t.Label(s))
            candidates.push_back(&rule);
        }
        const TRule* rule =
            candidates[static_cast<size_t>(pick(static_cast<int>(candidates.size())))];
        std::vector<int> v = Numbers(t.Header(s));
        v[5] = rule->Number;
        t.Header(s) = Header(v);
        t.Label(s) = rule->Label;
        break;
      }
      case 4: {  // a region bound moved by one
        if (s == steps - 1) continue;
        std::vector<int> v = Numbers(t.Header(s));
        int field = 1 + pick(4);
        v[static_cast<size_t>(field)] += pick(2) ? 1 : -1;
        t.Header(s) = Header(v);
        break;
      }
      case 5: {  // a step dropped
        if (steps < 3 || s == 0) continue;
        t.Lines.erase(t.Lines.begin() + 1 + 3 * s, t.Lines.begin() + 4 + 3 * s);
        t.Recount();
        changed.Steps.erase(changed.Steps.begin() + s);
        break;
      }
      case 6: {  // a step duplicated
        if (s == 0) continue;
        std::vector<std::string> step(t.Lines.begin() + 1 + 3 * s, t.Lines.begin() + 4 + 3 * s);
        t.Lines.insert(t.Lines.begin() + 4 + 3 * s, step.begin(), step.end());
        t.Recount();
        changed.Steps.insert(changed.Steps.begin() + s, changed.Steps[static_cast<size_t>(s)]);
        break;
      }
      case 7: {  // two neighbouring steps swapped
        if (steps < 3 || s == 0 || s == steps - 1) continue;
        for (int k = 0; k < 3; k++)
          std::swap(t.Lines[static_cast<size_t>(1 + 3 * s + k)],
                    t.Lines[static_cast<size_t>(4 + 3 * s + k)]);
        std::swap(changed.Steps[static_cast<size_t>(s)], changed.Steps[static_cast<size_t>(s + 1)]);
        break;
      }
      case 8: {  // a rewritten column moved one column to the left or right
        if (s == 0) continue;
        TCellTexts cells = Cells(t.Grid(s));
        std::vector<int> rewritten = RewrittenColumns(Cells(t.Grid(s - 1)), cells);
        if (rewritten.empty() || cells.size() < 2) continue;
        size_t j = static_cast<size_t>(
            rewritten[static_cast<size_t>(pick(static_cast<int>(rewritten.size())))]);
        size_t k = j == 0 ? 1 : j + 1 == cells.size() ? j - 1 : pick(2) ? j + 1 : j - 1;
        std::swap(cells[j], cells[k]);
        t.Grid(s) = Join(cells);
        break;
      }
      case 9: {  // two cells of a rewritten column swapped
        if (s == 0) continue;
        TCellTexts cells = Cells(t.Grid(s));
        std::vector<int> rewritten = RewrittenColumns(Cells(t.Grid(s - 1)), cells);
        if (rewritten.empty()) continue;
        std::vector<std::string>& column = cells[static_cast<size_t>(
            rewritten[static_cast<size_t>(pick(static_cast<int>(rewritten.size())))])];
        if (column.size() < 2) continue;
        size_t a = static_cast<size_t>(pick(static_cast<int>(column.size())));
        size_t b = static_cast<size_t>(pick(static_cast<int>(column.size())));
        if (a == b || column[a] == column[b]) continue;
        std::swap(column[a], column[b]);
        t.Grid(s) = Join(cells);
        break;
      }
      case 10: {  // a hypothesis the proof cites no longer stated, its generator drawn freely
        if (changed.Assumptions.empty()) continue;
        size_t k = static_cast<size_t>(pick(static_cast<int>(changed.Assumptions.size())));
        change = "unstated " + changed.Assumptions[k];
        changed.Assumptions.erase(changed.Assumptions.begin() + static_cast<long>(k));
        if (pick(2)) {
          change += ", unpinned";
          for (auto it = changed.Generators.begin(); it != changed.Generators.end();) {
            if (it->second[0] == '=')
              it = changed.Generators.erase(it);
            else
              ++it;
          }
        }
        break;
      }
      case 11: {  // a generator's kind line removed
        if (changed.Generators.empty()) continue;
        auto it = changed.Generators.begin();
        std::advance(it, pick(static_cast<int>(changed.Generators.size())));
        change = "no kind for " + it->first;
        changed.Generators.erase(it);
        break;
      }
    }
    std::string mutant = t.Join();
    // A mutant that reads as the text itself, or one already made, is none.
    if ((mutant == text.Join() && change.empty()) ||
        std::any_of(out.begin(), out.end(),
                    [&](const TMutant& m) { return m.Text == mutant && m.Change == change; }))
      continue;
    out.push_back(TMutant{mutant, changed, change});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int per = 2;
  bool survivors = false;
  std::string folder;
  std::vector<int> only;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--per" && i + 1 < argc) {
      per = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--survivors") {
      survivors = true;
    } else if (arg == "--only" && i + 1 < argc) {
      std::istringstream list(argv[++i]);
      std::string n;
      while (std::getline(list, n, ',')) only.push_back(std::atoi(n.c_str()));
    } else if (folder.empty() && !arg.empty() && arg[0] != '-') {
      folder = arg;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (folder.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  InitGlyphTexts();
  TRuleTable rules;
  std::string error;
  if (!rules.Load(folder + "/rules.table", &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  TTheories theories;
  TChecker checker(rules, theories);
  const std::string scratch = "/tmp/proofmutate-" + std::to_string(getpid()) + ".txt";
  int made[kKindCount] = {}, rejected[kKindCount] = {};
  for (int n : NumberedFiles(folder, "proof")) {
    if (!only.empty() && std::find(only.begin(), only.end(), n) == only.end()) continue;
    std::string sourceText, text;
    TProofSource source;
    if (!ReadFile(folder + "/" + std::to_string(n) + ".proof", &sourceText) ||
        !ParseProofSource(sourceText, &source, &error) ||
        !ReadFile(folder + "/" + std::to_string(n) + ".txt", &text))
      continue;
    // A proof the checker rejects as it stands says nothing about mutants.
    if (checker.CheckProof(folder + "/" + std::to_string(n) + ".txt", n, source).Found) {
      std::cout << "proof " << n << " fails unmutated and is left out\n";
      continue;
    }
    std::mt19937_64 random(static_cast<uint64_t>(n));
    for (int kind = 0; kind < kKindCount; kind++) {
      for (const TMutant& mutant :
           Mutants(kind, Split(text), rules, theories, source, random, per)) {
        FILE* file = std::fopen(scratch.c_str(), "wb");
        if (!file) return 1;
        std::fwrite(mutant.Text.data(), 1, mutant.Text.size(), file);
        std::fclose(file);
        made[kind]++;
        if (checker.CheckProof(scratch, n, mutant.Source).Found) {
          rejected[kind]++;
        } else if (survivors) {
          std::cout << "survivor of \"" << kKinds[kind] << "\" in proof " << n
                    << (mutant.Change.empty() ? "" : " (" + mutant.Change + ")") << ":\n"
                    << mutant.Text << "\n";
        }
      }
    }
  }
  std::remove(scratch.c_str());
  std::cout << "| Mutation | Mutants | Rejected |\n|---|---|---|\n";
  for (int kind = 0; kind < kKindCount; kind++) {
    char share[32];
    std::snprintf(share, sizeof share, "%.0f %%",
                  made[kind] ? 100.0 * rejected[kind] / made[kind] : 0.0);
    std::cout << "| " << kKinds[kind] << " | " << made[kind] << " | " << rejected[kind] << " ("
              << share << ") |\n";
  }
  FreeGlyphTexts();
  return 0;
}

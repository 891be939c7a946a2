/*
 * Two command-line tools share this file. RunProofCheck reads numbered proof texts, loads the rule
 * table and checks each text against its source with TChecker. It collects figures for the proofs
 * that pass, and under --all it also checks the rule table and the proofs against one another.
 * RunProofCompile compiles every numbered source and gathers the texts, documents and gallery
 * pages in memory. It then removes stale pictures and writes only the files whose content changed;
 * with --check it reports those files instead. Both tools return 2 for a usage error, 1 for any
 * fault and 0 otherwise.
 */
#include "tools/proofcheck/cli.h"

#include <dirent.h>
#include <sys/stat.h>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "proof/glyph.h"
#include "tools/proofcheck/check.h"
#include "tools/proofcheck/compile.h"
#include "tools/proofcheck/gallery.h"
#include "tools/proofcheck/library.h"
#include "tools/proofcheck/models.h"

namespace {

// The process-wide glyph text table, alive while a tool runs.
class TGlyphTextsScope {
 public:
  // The table is set up on construction and freed on destruction, so it lives exactly as long as
  // this object; copying is deleted so the table is freed only once.
  TGlyphTextsScope() { InitGlyphTexts(); }
  ~TGlyphTextsScope() { FreeGlyphTexts(); }
  TGlyphTextsScope(const TGlyphTextsScope&) = delete;
  TGlyphTextsScope& operator=(const TGlyphTextsScope&) = delete;
};

// The part before the last slash, or "." for a bare name: "a/b/12.txt" gives "a/b" and "12.txt"
// gives ".".
std::string Folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The number N of a path ".../N.txt", or 0.
int TextNumber(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // "proofs/12.txt" gives stem "12" and so 12; "012.txt", "12a.txt", "x.md" and "1234567.txt" give
  // 0. The six-digit limit keeps stoi within int range.
  if (name.size() < 5 || name.compare(name.size() - 4, 4, ".txt") != 0) return 0;
  std::string stem = name.substr(0, name.size() - 4);
  if (stem.empty() || stem[0] == '0' || stem.find_first_not_of("0123456789") != std::string::npos ||
      stem.size() > 6)
    return 0;
  return std::stoi(stem);
}

bool LoadSource(const std::string& path, TProofSource* source, std::string* error) {
  std::string text;
  if (!ReadFile(path, &text)) {
    *error = path + ": cannot be read";
    return false;
  }
  // Both failures name the path, so callers can print the error as it is.
  if (!ParseProofSource(text, source, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

const char* kCheckUsage =
    "usage: proofcheck [--rules TABLE] [--stats] (--all FOLDER | N.txt...)\n"
    "  checks proof texts (each with its source N.proof beside it) against the rule table;\n"
    "  --all also checks the rule table itself and that every text has a source\n";

const char* kCompileUsage =
    "usage: proofc [--check] [--docs FOLDER] [--gallery FOLDER] PROOFS\n"
    "  compiles every source PROOFS/N.proof into PROOFS/N.txt with PROOFS/rules.table;\n"
    "  --docs writes FOLDER/rules.md, FOLDER/proofs.md and its pictures FOLDER/proofs/;\n"
    "  --gallery writes FOLDER/index.html, a page that plays every proof, and its pictures;\n"
    "  --check writes nothing and fails when a text, document or picture is not what the\n"
    "  sources compile to\n";

// The names of the files in a folder that IsPictureName accepts.
std::vector<std::string> PictureFiles(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that cannot be opened yields no names, so a missing picture folder has no stale
  // files.
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    if (IsPictureName(entry->d_name)) names.push_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

// Makes a folder and those above it that are missing; one that exists is fine.
void MakeFolder(const std::string& path) {
  // The search starts at index 1 so the leading slash of an absolute path does not produce an
  // empty name. For "out/docs/proofs" it makes "out", then "out/docs", then the full path; mkdir
  // failures, such as for a folder that exists, are ignored.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0777);
  mkdir(path.c_str(), 0777);
}

// A file of generated output, by its path.
struct TOutput {
  std::string Path;
  std::string Content;
};

void AddFiles(const std::string& folder, const std::vector<TGeneratedFile>& files,
              std::vector<TOutput>* outputs) {
  for (const TGeneratedFile& file : files)
    outputs->push_back({folder + "/" + file.Name, file.Content});
}

}  // namespace

int RunProofCheck(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  std::string rulesPath, all;
  bool stats = false;
  std::vector<std::string> texts;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    // An option that needs a value but comes last in argv falls through to the usage error.
    if (arg == "--rules" && i + 1 < argc)
      rulesPath = argv[++i];
    else if (arg == "--all" && i + 1 < argc)
      all = argv[++i];
    else if (arg == "--stats")
      stats = true;
    else if (!arg.empty() && arg[0] != '-' && TextNumber(arg) > 0)
      texts.push_back(arg);
    else {
      err << kCheckUsage;
      return 2;
    }
  }
  // Exactly one of --all or a list of texts must be given.
  if (all.empty() == texts.empty()) {
    err << kCheckUsage;
    return 2;
  }
  TGlyphTextsScope glyphTexts;
  int status = 0;
  if (!all.empty()) {
    for (int n : NumberedFiles(all, "txt")) texts.push_back(all + "/" + std::to_string(n) + ".txt");
    // A source without a compiled text is a fault, but checking goes on.
    for (int n : NumberedFiles(all, "proof")) {
      std::ifstream text(all + "/" + std::to_string(n) + ".txt");
      if (!text) {
        err << "proof " << n << ": the source has no compiled text\n";
        status = 1;
      }
    }
  }
  // The default table is taken from the --all folder or from beside the first text; texts is not
  // empty here because of the check above.
  if (rulesPath.empty()) rulesPath = (all.empty() ? Folder(texts[0]) : all) + "/rules.table";
  TRuleTable rules;
  std::string error;
  if (!rules.Load(rulesPath, &error)) {
    err << error << "\n";
    return 1;
  }
  TTheories theories;
  TChecker checker(rules, theories);
  if (!all.empty()) {
    for (const std::string& fault : checker.CheckRules()) {
      err << fault << "\n";
      status = 1;
    }
  }
  TLibraryStats figures;
  figures.Rules = &rules;
  int passed = 0;
  std::vector<TProofSource> sources;
  for (const std::string& path : texts) {
    int number = TextNumber(path);
    // TextNumber accepted this path only if it ends in ".txt", so dropping four characters and
    // adding ".proof" gives the source beside it.
    std::string sourcePath = path.substr(0, path.size() - 4) + ".proof";
    TProofSource source;
    if (!LoadSource(sourcePath, &source, &error)) {
      err << "proof " << number << ": " << error << "\n";
      status = 1;
      continue;
    }
    source.Number = number;
    FillAssumptionLabels(rules, &source);
    // Sources are kept even when their proof fails, so the cross-reference and lemma checks see
    // every source that loaded; only passing proofs enter the figures.
    sources.push_back(source);
    TCheckFault fault = checker.CheckProof(path, number, source);
    std::string text;
    // The text is read again for the fault message and the figures; a failed read leaves it empty.
    ReadFile(path, &text);
    if (fault.Found) {
      err << DescribeFault(number, fault, text);
      status = 1;
      continue;
    }
    passed++;
    figures.Add(text, source.Theory, number);
    const std::string conditions = Conditions(source, theories);
    if (!conditions.empty())
      figures.Conditions.push_back(std::to_string(number) + ": " + conditions);
  }
  if (!all.empty()) {
    // What the proofs say of one another: the duals are images of their proofs.
    for (const std::string& fault : CrossReferenceFaults(sources)) {
      err << all << "/" << fault << "\n";
      status = 1;
    }
    for (const std::string& fault : LemmaFaults(rules, sources, true)) {
      err << fault << "\n";
      status = 1;
    }
  }
  // The total includes texts whose source failed to load, so they count as not passing.
  out << passed << " of " << texts.size() << " proofs pass\n";
  if (stats) out << figures.Report();
  return status;
}

int RunProofCompile(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  bool check = false;
  std::string docs, gallery, folder;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--check")
      check = true;
    else if (arg == "--docs" && i + 1 < argc)
      docs = argv[++i];
    else if (arg == "--gallery" && i + 1 < argc)
      gallery = argv[++i];
    else if (folder.empty() && !arg.empty() && arg[0] != '-')
      folder = arg;
    else {
      err << kCompileUsage;
      return 2;
    }
  }
  if (folder.empty()) {
    err << kCompileUsage;
    return 2;
  }
  TGlyphTextsScope glyphTexts;
  TRuleTable rules;
  std::string error;
  if (!rules.Load(folder + "/rules.table", &error)) {
    err << error << "\n";
    return 1;
  }
  TTheories theories;
  TShapes shapes(rules, theories);
  int status = 0;
  std::vector<TOutput> outputs;
  std::vector<TProofSource> sources;
  std::vector<std::string> texts;
  for (int n : NumberedFiles(folder, "proof")) {
    std::string stem = folder + "/" + std::to_string(n);
    TProofSource source;
    std::string text;
    bool loaded = LoadSource(stem + ".proof", &source, &error);
    // Number and labels are set even when loading failed; the condition below then skips the
    // source.
    source.Number = n;
    FillAssumptionLabels(rules, &source);
    if (!loaded || !CompileProof(source, rules, shapes, &text, &error)) {
      // The source path is prefixed unless the error already starts with it, as errors from
      // LoadSource do, so no path appears twice.
      if (error.compare(0, stem.size(), stem) != 0) error = stem + ".proof: " + error;
      err << error << "\n";
      status = 1;
      continue;
    }
    sources.push_back(source);
    // sources and texts grow together, so index i of each refers to the same proof when Gallery
    // pairs them.
    texts.push_back(text);
    outputs.push_back({stem + ".txt", text});
  }
  for (const std::string& fault : CrossReferenceFaults(sources)) {
    err << folder << "/" << fault << "\n";
    status = 1;
  }
  for (const std::string& fault : LemmaFaults(rules, sources, false)) {
    err << folder << "/" << fault << "\n";
    status = 1;
  }
  // Pictures of proofs that are gone (renumbered or removed) go too.
  std::vector<std::string> pictureFolders;
  if (!docs.empty()) {
    outputs.push_back({docs + "/rules.md", RulesMarkdown(rules, theories)});
    AddFiles(docs, ProofIndex(sources, theories), &outputs);
    pictureFolders.push_back(docs + "/proofs");
  }
  if (!gallery.empty()) {
    AddFiles(gallery, Gallery(sources, texts, theories), &outputs);
    pictureFolders.push_back(gallery);
  }
  // Every output path is collected so that any picture in a picture folder outside this set counts
  // as stale.
  std::set<std::string> written;
  for (const TOutput& output : outputs) written.insert(output.Path);
  std::vector<std::string> stale;
  for (const std::string& pictures : pictureFolders) {
    for (const std::string& name : PictureFiles(pictures)) {
      if (!written.count(pictures + "/" + name)) stale.push_back(pictures + "/" + name);
    }
  }
  int changed = 0;
  for (const std::string& path : stale) {
    // Stale pictures count toward changed files, both when removed and when reported.
    changed++;
    if (check) {
      err << path << " belongs to no proof; run proofc\n";
      status = 1;
    } else if (std::remove(path.c_str()) != 0) {
      err << path << ": cannot be removed\n";
      status = 1;
    }
  }
  for (const std::string& pictures : pictureFolders) {
    // Folders are made only when writing, after stale removal and before the outputs are written;
    // --check creates nothing.
    if (!check) MakeFolder(pictures);
  }
  for (const TOutput& output : outputs) {
    std::string current;
    // A file whose current content already matches is left untouched; a missing file counts as
    // changed.
    if (ReadFile(output.Path, &current) && current == output.Content) continue;
    changed++;
    if (check) {
      err << output.Path << " is not what its sources compile to; run proofc\n";
      status = 1;
      continue;
    }
    // Binary mode writes the content byte for byte, without newline translation.
    std::ofstream file(output.Path, std::ios::binary);
    file << output.Content;
    // The stream state is checked after writing, so it catches a failed open as well as a failed
    // write.
    if (!file) {
      err << output.Path << ": cannot be written\n";
      status = 1;
    }
  }
  // In --check mode with faults there is no summary line; the messages and status 1 report them.
  if (!check)
    out << sources.size() << " proofs compiled, " << changed << " files written or removed\n";
  else if (status == 0)
    out << sources.size() << " proofs, every text up to date\n";
  return status;
}

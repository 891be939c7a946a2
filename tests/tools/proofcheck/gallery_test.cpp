/*
 * Tests the markdown index, its pictures and the HTML gallery built from parsed proof sources, and
 * then runs the command-line compiler on a temporary folder. The fixture parses a one-rule table,
 * and Add wraps the given headers in a fixed two-diagram proof that applies B4-, setting its
 * number by hand. CrossReferenceFaults, ProofIndex and Gallery then read the list of sources in
 * the order they were added. The last test drives RunProofCompile through Compile, and each of its
 * runs depends on the files that the runs before it wrote or removed.
 */
#include "tools/proofcheck/gallery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "proof/glyph.h"
#include "tools/proofcheck/cli.h"
#include "tools/proofcheck/compile.h"
#include "tools/proofcheck/library.h"
#include "tools/proofcheck/models.h"

namespace {

// A single rule numbered 16 that rewrites x.x to --.--; every source built by Add, and each one
// written in the last test, uses it as its only step, so each proof has exactly two diagrams.
const char* const kRules =
    "rule 16 B4-\n"
    "    theory symmetric\n"
    "    label  B4.  x.x = --.--\n"
    "    lhs    x.x\n"
    "    rhs    --.--\n";

// A small library: sources by number, in two theories and one the checker
// does not know, with the headers the index shows.
class IndexAndGallery : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlyphTexts();
    std::string error;
    ASSERT_TRUE(FRules.Parse(kRules, &error)) << error;
  }
  void TearDown() override { FreeGlyphTexts(); }

  // Each header must end in a newline, since the theory line is appended straight after it; the
  // number comes from the caller, not from the text.
  void Add(int number, const std::string& headers, const std::string& theory = "symmetric",
           const std::string& proves = "x.x = --.--") {
    TProofSource source;
    std::string error;
    ASSERT_TRUE(ParseProofSource(
        headers + "theory " + theory + "\nproves " + proves + "\nstart x.x\nB4- --.--\n", &source,
        &error))
        << error;
    source.Number = number;
    FSources.push_back(source);
  }

  // Searches by exact name; on a miss it records a failure and returns the empty FNone, so the
  // caller can keep reading without a dangling reference.
  const std::string& File(const std::vector<TGeneratedFile>& files, const std::string& name) {
    for (const TGeneratedFile& file : files) {
      if (file.Name == name) return file.Content;
    }
    ADD_FAILURE() << "no file " << name;
    return FNone;
  }

  TRuleTable FRules;
  TTheories FTheories;
  std::vector<TProofSource> FSources;
  // A member rather than a temporary, so the reference File returns on a miss stays valid for the
  // whole test.
  std::string FNone;
};

TEST_F(IndexAndGallery, HeadersAreReadOnce) {
  Add(1, "title One\ndual upside-down Two\nfamily reversal\nnotable\n");
  EXPECT_EQ(FSources[0].Dual, "Two");
  EXPECT_FALSE(FSources[0].DualMirror);
  // The dual header is on the second line of the text, and that line is kept so that later faults
  // about the dual can name it.
  EXPECT_EQ(FSources[0].DualLine, 2);
  EXPECT_EQ(FSources[0].Family, "reversal");
  EXPECT_TRUE(FSources[0].Notable);
  Add(2, "title Two\n");
  EXPECT_EQ(FSources[1].Dual, "");
  EXPECT_FALSE(FSources[1].Notable);

  struct Case {
    const char* headers;
    const char* error;
  };
  // Each header may be given once; a repeat is reported on the line of its second occurrence, and
  // a dual without mirror or upside-down is refused like an empty one.
  const Case cases[] = {
      {"title t\ndual\n",
       "line 2: expected \"dual mirror TITLE\" or \"dual upside-down TITLE\" once, the title of "
       "another proof"},
      {"title t\ndual mirror a\ndual mirror b\n",
       "line 3: expected \"dual mirror TITLE\" or \"dual upside-down TITLE\" once, the title of "
       "another proof"},
      {"title t\ndual a\n",
       "line 2: expected \"dual mirror TITLE\" or \"dual upside-down TITLE\" once, the title of "
       "another proof"},
      {"title t\nfamily\n", "line 2: expected \"family NAME\" once"},
      {"title t\nfamily a\nfamily a\n", "line 3: expected \"family NAME\" once"},
      {"title t\nnotable yes\n", "line 2: expected \"notable\" once, alone on its line"},
      {"title t\nnotable\nnotable\n", "line 3: expected \"notable\" once, alone on its line"},
  };
  for (const Case& c : cases) {
    TProofSource source;
    std::string error;
    // Every case shares the same tail, so only its headers can cause the failure.
    EXPECT_FALSE(ParseProofSource(
        std::string(c.headers) + "theory symmetric\nproves x = x\nstart x\nB4- x\n", &source,
        &error))
        << c.headers;
    EXPECT_EQ(error, c.error);
  }
}

// A dual must name another proof's title, as it stands.
TEST_F(IndexAndGallery, DualsNameAnotherProof) {
  Add(1, "title The snake\n");
  Add(2, "title The other snake\ndual mirror The snake\n");
  // The title is matched exactly as written, so this dual has no fault.
  EXPECT_TRUE(CrossReferenceFaults(FSources).empty());
  Add(3, "title Three\ndual mirror the snake\n");
  Add(4, "title Four\ndual mirror Four\n");
  // Faults come back in the order of the sources, each prefixed by the file name built from its
  // number: proof 3's title differs only in case, and proof 4 names its own title.
  std::vector<std::string> faults = CrossReferenceFaults(FSources);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0], "3.proof: line 2: no proof has the title \"the snake\"");
  EXPECT_EQ(faults[1], "4.proof: line 2: a proof is not its own dual");
}

// A dual's theorem is the image of the other proof's, as its mark says.
TEST_F(IndexAndGallery, DualsAreImagesOfTheirProofs) {
  Add(1, "title Associativity\n", "monoid", ">-.> = ->.>");
  Add(2, "title Coassociativity\ndual mirror Associativity\n", "monoid", "<.<- = <.-<");
  Add(3, "title Coassociativity backwards\ndual mirror Associativity\n", "monoid", "<.-< = <.<-");
  Add(4, "title Upside down\ndual upside-down Associativity\n", "monoid", "->.> = >-.>");
  // Proof 3 swaps the two sides of proof 2's theorem and is still accepted, so the sides of a
  // dual's equation may come in either order.
  EXPECT_TRUE(CrossReferenceFaults(FSources).empty());
  // The mirror image claimed for what is the upside-down image, and a false
  // dual: the snake equation as the image of associativity.
  Add(5, "title Wrong image\ndual upside-down Associativity\n", "monoid", "<.<- = <.-<");
  Add(6, "title Snake\ndual mirror Associativity\n", "frobenius", "-!.)- = -");
  std::vector<std::string> faults = CrossReferenceFaults(FSources);
  ASSERT_EQ(faults.size(), 2u);
  // Proof 5's theorem is the mirror image, so its claim to be the upside-down image is refused,
  // and the message quotes what the upside-down image of proof 1 actually reads.
  EXPECT_EQ(faults[0],
            "5.proof: line 2: the theorem <.<- = <.-< is not the upside-down image of the "
            "theorem of \"Associativity\", which reads -1>1.>1 = >1-1.>1 in it");
  EXPECT_EQ(faults[1],
            "6.proof: line 2: the theorem -!.)- = - is not the mirror image of the theorem of "
            "\"Associativity\", which reads <1.<1-1 = <1.-1<1 in it");
}

TEST_F(IndexAndGallery, IndexGroupsByTheoryWithMarksAndPictures) {
  Add(1, "title Loop\ntheorem a loop is a loop\nnotable\n", "monoid");
  Add(2, "title Snake <1>\ndual mirror Loop\nfamily bends\n");
  Add(3, "title Three\nfamily bends\n");
  Add(4, "title Stranger\n", "unheard");
  std::vector<TGeneratedFile> files = ProofIndex(FSources, FTheories);
  // One markdown file plus a first and a last picture for each of the four proofs: 1 + 2×4 = 9.
  ASSERT_EQ(files.size(), 9u);
  const std::string& index = File(files, "proofs.md");

  // Proof 1 is the only one marked notable, so the section lists it alone, with its theory.
  EXPECT_NE(index.find("## Notable theorems\n\n- [1. Loop](#proof-1) (monoid)\n\n"),
            std::string::npos)
      << index;
  // The theories in their documented order, the unknown one last; each
  // proof under its own.
  size_t symmetric = index.find("\n## symmetric\n"), monoid = index.find("\n## monoid\n"),
         unheard = index.find("\n## unheard\n");
  ASSERT_NE(symmetric, std::string::npos);
  ASSERT_NE(monoid, std::string::npos);
  ASSERT_NE(unheard, std::string::npos);
  EXPECT_LT(symmetric, monoid);
  EXPECT_LT(monoid, unheard);
  // The title's angle brackets are escaped with backslashes in the markdown heading.
  size_t entry1 = index.find("### 1. Loop"), entry2 = index.find("### 2. Snake \\<1\\>"),
         entry3 = index.find("### 3. Three"), entry4 = index.find("### 4. Stranger");
  // Proofs 2 and 3 take the default symmetric theory, so they sit under symmetric, ahead of
  // monoid.
  EXPECT_TRUE(symmetric < entry2 && entry2 < entry3 && entry3 < monoid) << index;
  EXPECT_TRUE(monoid < entry1 && entry1 < unheard) << index;
  EXPECT_GT(entry4, unheard);

  // The theorem header is shown capitalised and ending in a full stop, and proof 1 links to its
  // dual, proof 2, although only proof 2 names the other.
  EXPECT_NE(index.find("<a id=\"proof-1\"></a>\n\n### 1. Loop\n\nA loop is a loop.\n\n"
                       "`x.x` = `--.--` · 2 steps · its dual: [2](#proof-2)\n\n"
                       "![the first diagram of proof 1](proofs/1-first.svg) "
                       "![the last diagram of proof 1](proofs/1-last.svg)\n"),
            std::string::npos)
      << index;
  // Each member of a family links to the other members only, never to itself.
  EXPECT_NE(
      index.find("· 2 steps · mirror image of [1](#proof-1) · family bends, with [3](#proof-3)\n"),
      std::string::npos);
  EXPECT_NE(index.find("· 2 steps · family bends, with [2](#proof-2)\n"), std::string::npos);

  // Both sides of an equation are pictures of one size, drawn without a
  // highlight.
  for (int n = 1; n <= 4; n++) {
    const std::string& first = File(files, "proofs/" + std::to_string(n) + "-first.svg");
    const std::string& last = File(files, "proofs/" + std::to_string(n) + "-last.svg");
    // The text up to the first '>' is the opening svg tag, which carries the size, so both sides
    // must have one size while their drawings differ.
    EXPECT_EQ(first.substr(0, first.find('>')), last.substr(0, last.find('>')));
    EXPECT_NE(first, last);
    EXPECT_EQ(first.find("#c8e6e6"), std::string::npos);
  }
}

TEST_F(IndexAndGallery, PagePlaysEveryStepOfEveryProof) {
  Add(3, "title A <crossing> & more\n");
  Add(7, "title Seven\ndual mirror A <crossing> & more\n");
  std::vector<std::string> texts;
  for (const TProofSource& source : FSources) {
    std::string text, error;
    // Each source is compiled against the one-rule table, and the texts are kept in the order of
    // FSources, which Gallery pairs with the sources.
    ASSERT_TRUE(CompileProof(source, FRules, TShapes(FRules, FTheories), &text, &error)) << error;
    texts.push_back(text);
  }
  std::vector<TGeneratedFile> files = Gallery(FSources, texts, FTheories);
  // The page plus one film per proof: index.html, 3.svg and 7.svg.
  ASSERT_EQ(files.size(), 3u);
  const std::string& page = File(files, "index.html");
  // The title's <, > and & come out as HTML entities.
  EXPECT_NE(page.find("<article class=\"proof\" id=\"proof-3\" data-steps=\"2\">\n<h2><span "
                      "class=\"number\">3</span>"
                      "A &lt;crossing&gt; &amp; more"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<article class=\"proof\" id=\"proof-7\" data-steps=\"2\">"),
            std::string::npos);
  EXPECT_NE(page.find("mirror image of <a href=\"#proof-3\">3</a>"), std::string::npos);
  // The rule of each step, and one picture holding both steps' cards.
  EXPECT_NE(page.find("<ol class=\"steps\" hidden><li></li><li>B4.  x.x = --.--</li></ol>"),
            std::string::npos);
  EXPECT_NE(page.find("<img src=\"3.svg\" width=\"240\" height=\"200\""), std::string::npos)
      << page;
  const std::string& film = File(files, "3.svg");
  // The page shows one 240×200 card, while the film is 400 high: the two steps' cards are stacked,
  // the second shifted down by 200.
  EXPECT_EQ(film.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"400\"", 0),
            0u);
  EXPECT_NE(film.find("<g transform=\"translate(0,200)\">"), std::string::npos);
  // The first card highlights what the step rewrites; the last nothing.
  size_t second = film.find("<g transform=\"translate(0,200)\">");
  // The highlight colour occurs before the second card's group and not after it.
  EXPECT_NE(film.substr(0, second).find("#c8e6e6"), std::string::npos);
  EXPECT_EQ(film.substr(second).find("#c8e6e6"), std::string::npos);
  // Nothing outside the page's own folder is loaded.
  EXPECT_EQ(page.find("http"), std::string::npos);
  EXPECT_EQ(page.find("src=\"/"), std::string::npos);
}

TEST_F(IndexAndGallery, PictureNames) {
  struct Case {
    const char* name;
    bool picture;
  };
  const Case cases[] = {
      {"12-first.svg", true}, {"12-last.svg", true},    {"12.svg", true},
      {"012.svg", false},     {"12-2.svg", false},      {"-first.svg", false},
      {"x-first.svg", false}, {"12-first.png", false},  {"index.html", false},
      {".svg", false},        {"12-middle.svg", false},
  };
  // A picture name is a number without a leading zero, optionally followed by -first or -last,
  // then .svg.
  for (const Case& c : cases) EXPECT_EQ(IsPictureName(c.name), c.picture) << c.name;
}

// Succeeds for any path stat can read, file or folder alike.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

void Write(const std::string& path, const std::string& text) {
  // Binary mode writes the bytes as given, and the temporary stream closes at the end of the
  // statement, so the file is complete before the next call.
  std::ofstream(path, std::ios::binary) << text;
}

// The first argument is the program name; standard output is dropped and only the error stream is
// returned. The pointers in argv point into args, which outlives the call.
int Compile(const std::vector<std::string>& args, std::string* errors) {
  std::vector<const char*> argv{"proofc"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  int code = RunProofCompile(static_cast<int>(argv.size()), argv.data(), out, err);
  *errors = err.str();
  return code;
}

// Proofs are renumbered and removed: their pictures go with them, and only
// files named as pictures are touched.
TEST(ProofcPictures, PicturesOfProofsThatAreGoneAreRemoved) {
  // mkdtemp replaces the X's in place, so afterwards pattern holds the path of the folder it
  // created.
  char pattern[] = "/tmp/proofc-pictures-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern, proofs = root + "/proofs", docs = root + "/docs",
                    gallery = root + "/gallery";
  // Only the proofs folder is made here; the first compiler run creates docs and gallery,
  // including docs/proofs.
  ASSERT_EQ(mkdir(proofs.c_str(), 0777), 0);
  Write(proofs + "/rules.table", kRules);
  Write(proofs + "/1.proof",
        "title One\ntheory symmetric\nproves x.x = --.--\nstart x.x\nB4- --.--\n");
  std::string errors;
  ASSERT_EQ(Compile({"--docs", docs, "--gallery", gallery, proofs}, &errors), 0) << errors;
  // Stale pictures of a proof 9 that does not exist, and a file that is not named as a picture.
  for (const char* name : {"/proofs/9-first.svg", "/proofs/9-last.svg", "/proofs/notes.txt"})
    Write(docs + name, "old");
  Write(gallery + "/9.svg", "old");

  // With --check, stale pictures are reported with exit code 1 and are left in place.
  EXPECT_EQ(Compile({"--check", "--docs", docs, "--gallery", gallery, proofs}, &errors), 1);
  EXPECT_NE(errors.find(docs + "/proofs/9-first.svg belongs to no proof; run proofc"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find(gallery + "/9.svg belongs to no proof; run proofc"), std::string::npos)
      << errors;
  EXPECT_TRUE(Exists(docs + "/proofs/9-first.svg"));

  // A plain run removes the stale pictures, keeps notes.txt and writes those of proof 1.
  EXPECT_EQ(Compile({"--docs", docs, "--gallery", gallery, proofs}, &errors), 0) << errors;
  EXPECT_FALSE(Exists(docs + "/proofs/9-first.svg"));
  EXPECT_FALSE(Exists(docs + "/proofs/9-last.svg"));
  EXPECT_FALSE(Exists(gallery + "/9.svg"));
  EXPECT_TRUE(Exists(docs + "/proofs/notes.txt"));
  EXPECT_TRUE(Exists(docs + "/proofs/1-first.svg"));
  EXPECT_TRUE(Exists(gallery + "/1.svg"));
  EXPECT_TRUE(Exists(gallery + "/index.html"));
  // Once the stale files are gone, the check passes.
  EXPECT_EQ(Compile({"--check", "--docs", docs, "--gallery", gallery, proofs}, &errors), 0)
      << errors;

  // A dual that names no proof is refused.
  Write(proofs + "/2.proof",
        "title Two\ndual mirror Uno\ntheory symmetric\nproves x.x = --.--\nstart x.x\nB4- --.--\n");
  // With only the proofs folder given, the output is exactly one line, the file path followed by
  // the fault, and the exit code is 1.
  EXPECT_EQ(Compile({proofs}, &errors), 1);
  EXPECT_EQ(errors, proofs + "/2.proof: line 2: no proof has the title \"Uno\"\n");
  // Removes the whole temporary tree through the shell.
  std::system(("rm -rf " + root).c_str());
}

}  // namespace

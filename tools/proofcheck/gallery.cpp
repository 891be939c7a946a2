/*
 * Turns the checked proofs into two kinds of documentation: a Markdown index with each proof's
 * first and last diagram as separate SVG files, and an HTML gallery with one tall SVG per proof,
 * one card per step, played by an embedded script. Both generators group proofs by TheoryOrder,
 * describe each proof through Sentence, Conditions and the marks from Marks, and size cards with
 * Proportion and CardWidth. Each returns its page as the first file, followed by the pictures.
 * CrossReferenceFaults checks the declared duals against the theorems, and IsPictureName accepts
 * exactly the picture names the generators write.
 */
#include "tools/proofcheck/gallery.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

#include "proof/grid.h"
#include "render/card.h"
#include "render/svg_canvas.h"
#include "tools/proofcheck/check.h"
#include "tools/proofcheck/models.h"

namespace {

// Pictures in the index are this tall and, by the diagram's proportions,
// between these widths; the gallery's cards are larger.
constexpr int kIndexHeight = 135;
// CardWidth clamps the diagram's proportion times the height into these bounds: a proportion of
// 2.0 gives 2.0 * 135 = 270, which lies inside 100 to 480.
constexpr int kIndexMinWidth = 100;
constexpr int kIndexMaxWidth = 480;
constexpr int kGalleryHeight = 200;
constexpr int kGalleryMinWidth = 240;
constexpr int kGalleryMaxWidth = 720;

// What each theory is, for a reader who meets it first in the index. A theory
// without a paragraph here is introduced by its one-line summary.
struct TTheoryParagraph {
  // Compared exactly with a theory's name; the first matching entry wins.
  const char* Name;
  // Written into the Markdown without MarkdownText, so its backticks become code spans there.
  const char* Text;
};

// Only looked up by name, so the order of the entries does not matter.
const TTheoryParagraph kTheoryParagraphs[] = {
    {"symmetric",
     "Wires that may cross. A diagram is read from left to right; each wire carries a value, a "
     "crossing exchanges "
     "two wires, and boxes are processes with inputs on the left and outputs on the right. The "
     "laws say that "
     "crossing twice is doing nothing, that crossings satisfy the braid relation and that boxes "
     "slide through "
     "crossings, so the proofs here are about permutations of wires: reversals, rotations and "
     "sorting networks."},
    {"monoid",
     "A multiplication `>` that merges two wires, with a unit `n`, and a comultiplication `<` that "
     "copies one wire "
     "into two, with a counit `w`. Both are associative and unital, but neither is commutative and "
     "they do not "
     "interact, so the proofs are about bracketing, units and pairs of wires."},
    {"commutative",
     "A monoid and a comonoid as before, now commutative and cocommutative: a crossing just before "
     "a merge or "
     "just after a copy may be dropped. The proofs reorder products and copies."},
    {"hopf",
     "A bialgebra (copying a product is multiplying the copies) with an antipode `[S]`, the "
     "convolution inverse "
     "of the identity, like the inverse in a group. Nothing is assumed commutative; the proofs "
     "show that the "
     "antipode is unique and that it reverses products and copies."},
    {"abelian",
     "Hopf algebras that are commutative and cocommutative, such as the algebras of abelian "
     "groups: here "
     "squaring, and any power of an element, respects products and copies."},
    {"frobenius",
     "Special commutative Frobenius algebras: merging and copying satisfy the Frobenius law, "
     "copying then merging "
     "is the identity, and every connected diagram of them is a spider. Cups `!` and caps `)` bend "
     "wires, so "
     "wires can be straightened (the snake equations) and boxes transposed."},
    {"relations",
     "Relations between finite sets: copying relates a value to two copies of it, merging relates "
     "two equal "
     "values to that value, so copying, two relations side by side and merging is their "
     "intersection. Boxes are "
     "relations, frames take complements, and maps are the relations that copying and discarding "
     "pass through."},
    {"logic",
     "First-order logic read as relations: a wire is a variable, a box a predicate, copying shares "
     "a variable "
     "between predicates, which is conjunction, and a frame is negation. Classical laws such as De "
     "Morgan's and modus ponens "
     "become equations of diagrams."},
};

// Only an ASCII lower-case first letter changes; an empty string comes back empty.
std::string Capitalised(const std::string& text) {
  std::string out = text;
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

// Words as a sentence: capitalised and ending in a full stop.
std::string Sentence(const std::string& text) {
  // "copying is free" becomes "Copying is free."; "Is it?" keeps its own mark.
  std::string out = Capitalised(text);
  if (!out.empty() && out.back() != '.' && out.back() != '?' && out.back() != '!') out += '.';
  return out;
}

// Puts a backslash before each character that Markdown could read as emphasis, a link, code or
// HTML, e.g. "a_b" becomes "a\_b".
std::string MarkdownText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '*' || c == '_' || c == '<' || c == '>' || c == '[' || c == ']' ||
        c == '`')
      out += '\\';
    out += c;
  }
  return out;
}

// For example "a`b" becomes "`` a`b ``"; without a backtick "ab" becomes "`ab`".
std::string MarkdownCode(const std::string& text) {
  // A code span holding a backtick needs a longer fence and spaces inside it.
  if (text.find('`') != std::string::npos) return "`` " + text + " ``";
  return "`" + text + "`";
}

// Each character is examined once, so an existing "&amp;" becomes "&amp;amp;" rather than being
// left alone.
std::string Html(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// The natural width of a diagram over its height, as the painter lays it out;
// 1 for a diagram with no height.
double Proportion(TGrid* grid) {
  // A 1 by 1 canvas, used only so that the grid can be laid out and measured against it; nothing
  // painted on it is kept.
  TSvgCanvas canvas(1, 1);
  grid->Layout(&canvas);
  int height = grid->Height();
  // An empty grid would divide by zero, hence the 1.0.
  return height > 0 ? static_cast<double>(grid->Width(&canvas)) / height : 1.0;
}

int CardWidth(double proportion, int height, int least, int most) {
  // Rounds to the nearest pixel before clamping: 1.3 * 200 = 260, and 260 + 0.5 truncates back to
  // 260.
  int width = static_cast<int>(proportion * height + 0.5);
  return std::min(std::max(width, least), most);
}

// The same anchor serves as the HTML id of an article and as the target of Markdown and HTML
// links, so the links and the targets agree.
std::string ProofAnchor(int number) { return "proof-" + std::to_string(number); }

// The numbers of the proofs by title, for following a "dual".
std::map<std::string, int> NumbersByTitle(const std::vector<TProofSource>& sources) {
  std::map<std::string, int> numbers;
  // emplace keeps the first proof with a given title; a later proof with the same title is not
  // reachable by title.
  for (const TProofSource& source : sources) numbers.emplace(source.Title, source.Number);
  return numbers;
}

// The marks of a proof: what it is the dual of, which proofs are its duals,
// and the other members of its family, as (text, linked proof number or 0).
struct TMark {
  // Words placed before the links, such as "its dual:".
  std::string Text;
  // Proof numbers linked after the text, in source order; may be empty.
  std::vector<int> Proofs;
};

// For a proof in family "snake", with proof 9 in the same family and proof 5 naming it as dual,
// this gives ("its dual:", {5}) and then ("family snake, with", {9}).
std::vector<TMark> Marks(const TProofSource& source, const std::vector<TProofSource>& sources) {
  std::map<std::string, int> numbers = NumbersByTitle(sources);
  std::vector<TMark> marks;
  // A Dual title that names no proof gives no mark here; CrossReferenceFaults reports it.
  if (!source.Dual.empty() && numbers.count(source.Dual))
    marks.push_back(TMark{source.DualMirror ? "mirror image of" : "upside-down image of",
                          {numbers[source.Dual]}});
  TMark duals{"its dual:", {}};
  // Assumes that other members exist; the text is shortened further down when none are found.
  TMark family{"family " + source.Family + (source.Family.empty() ? "" : ", with"), {}};
  for (const TProofSource& other : sources) {
    // Compared by Number, so the proof itself is never listed as its own dual or family member.
    if (other.Number == source.Number) continue;
    // The reverse direction: proofs that declare this one as their dual.
    if (other.Dual == source.Title) duals.Proofs.push_back(other.Number);
    if (!source.Family.empty() && other.Family == source.Family)
      family.Proofs.push_back(other.Number);
  }
  if (!duals.Proofs.empty()) marks.push_back(duals);
  // A family mark is produced whenever the proof has a family, even if it is the only member, in
  // which case it reads "family snake" with no links.
  if (!source.Family.empty()) {
    if (family.Proofs.empty()) family.Text = "family " + source.Family;
    marks.push_back(family);
  }
  return marks;
}

// Produces, for example, " · its dual: [5](#proof-5), [8](#proof-8)". The first number follows the
// text after a space, and later numbers follow after a comma.
std::string MarkdownMarks(const TProofSource& source, const std::vector<TProofSource>& sources) {
  std::string out;
  for (const TMark& mark : Marks(source, sources)) {
    out += " · " + MarkdownText(mark.Text);
    for (size_t i = 0; i < mark.Proofs.size(); i++)
      out += (i ? ", " : " ") + std::string("[") + std::to_string(mark.Proofs[i]) + "](#" +
             ProofAnchor(mark.Proofs[i]) + ")";
  }
  return out;
}

// The same marks as MarkdownMarks, each wrapped in a span of class "mark" and with anchor links.
std::string HtmlMarks(const TProofSource& source, const std::vector<TProofSource>& sources) {
  std::string out;
  for (const TMark& mark : Marks(source, sources)) {
    out += " · <span class=\"mark\">" + Html(mark.Text);
    for (size_t i = 0; i < mark.Proofs.size(); i++)
      out += (i ? ", " : " ") + std::string("<a href=\"#") + ProofAnchor(mark.Proofs[i]) + "\">" +
             std::to_string(mark.Proofs[i]) + "</a>";
    out += "</span>";
  }
  return out;
}

// Steps(1) gives "1 step", while Steps(0) and Steps(3) give "0 steps" and "3 steps".
std::string Steps(size_t count) {
  return std::to_string(count) + (count == 1 ? " step" : " steps");
}

// The theories in the order of the rule table's documents, then any other
// theory the sources name, so that no proof is left out of the index.
std::vector<std::string> TheoryOrder(const std::vector<TProofSource>& sources,
                                     const TTheories& theories) {
  // The table's own theories come first, even those with no proof; callers skip empty theories
  // when they print.
  std::vector<std::string> order;
  for (const TTheory& theory : theories.All()) order.push_back(theory.Name);
  for (const TProofSource& source : sources) {
    // A name that the sources use but the table lacks is appended once, in order of its first use.
    if (std::find(order.begin(), order.end(), source.Theory) == order.end())
      order.push_back(source.Theory);
  }
  return order;
}

// A written paragraph takes precedence over the table's summary, and an unknown theory gets an
// empty paragraph.
std::string TheoryParagraph(const std::string& name, const TTheories& theories) {
  for (const TTheoryParagraph& paragraph : kTheoryParagraphs) {
    if (name == paragraph.Name) return paragraph.Text;
  }
  const TTheory* theory = theories.Find(name);
  return theory ? Sentence(theory->Summary) : "";
}

// The page's own script: plays every proof in view, one step at a time,
// and, once every picture has loaded, records in the element "check" whether
// each proof has all its pictures.
const char* const kGalleryScript = R"JS(
"use strict";
(function () {
  var players = [];
  function Player(article) {
    var labels = article.querySelectorAll(".steps li");
    var film = article.querySelector(".film img");
    var card = Number(film.dataset.card);
    var counter = article.querySelector(".counter");
    var by = article.querySelector(".by");
    var next = article.querySelector(".next");
    var play = article.querySelector(".play");
    var count = labels.length;
    var self = { at: 0, hold: 2, playing: true, visible: false };
    self.show = function (k) {
      self.at = (k + count) % count;
      film.style.objectPosition = "0 " + (-self.at * card) + "px";
      counter.textContent = "step " + (self.at + 1) + " of " + count;
      by.textContent = self.at === 0 ? "the left side" : "by " + labels[self.at].textContent;
      next.textContent = self.at + 1 < count ? "next: " + labels[self.at + 1].textContent : "the right side";
      self.hold = self.at === 0 || self.at + 1 === count ? 2 : 0;
    };
    self.tick = function () {
      if (!self.playing || !self.visible) return;
      if (self.hold > 0) { self.hold--; return; }
      self.show(self.at + 1);
    };
    self.setPlaying = function (on) {
      self.playing = on;
      play.textContent = on ? "pause" : "play";
    };
    article.querySelector(".back").addEventListener("click", function () { self.setPlaying(false); self.show(self.at - 1); });
    article.querySelector(".forward").addEventListener("click", function () { self.setPlaying(false); self.show(self.at + 1); });
    play.addEventListener("click", function () { self.setPlaying(!self.playing); });
    article.querySelector(".film").addEventListener("click", function () { self.setPlaying(!self.playing); });
    self.show(0);
    return self;
  }
  var articles = document.querySelectorAll("article.proof");
  var watcher = "IntersectionObserver" in window ? new IntersectionObserver(function (entries) {
    entries.forEach(function (entry) { entry.target.player.visible = entry.isIntersecting; });
  }) : null;
  articles.forEach(function (article) {
    article.player = Player(article);
    players.push(article.player);
    if (watcher) watcher.observe(article); else article.player.visible = true;
  });
  setInterval(function () { players.forEach(function (p) { p.tick(); }); }, 1200);

  window.addEventListener("load", function () {
    var missing = [];
    articles.forEach(function (article) {
      var film = article.querySelector(".film img");
      var steps = Number(article.dataset.steps);
      if (!film || !film.complete || film.naturalWidth === 0)
        missing.push(article.id + " (" + (film ? film.getAttribute("src") : "no picture") + ")");
      else if (film.naturalHeight !== steps * Number(film.dataset.card))
        missing.push(article.id + " (" + film.naturalHeight / Number(film.dataset.card) + " of " + steps + " steps)");
    });
    var check = document.getElementById("check");
    check.dataset.proofs = String(articles.length);
    check.dataset.result = missing.length === 0 ? "ok" : "failed";
    check.textContent = missing.length === 0
      ? "The pictures of all " + articles.length + " proofs loaded."
      : "Pictures that did not load: " + missing.join(", ");
  });
})();
)JS";

// .film img uses object-fit: none, so the tall film keeps its natural size inside a one-card box,
// and the script shows step k by setting object-position to 0 and -k * 200 px. Setting line-height
// to 0 on .film leaves no gap under the picture.
const char* const kGalleryStyle = R"CSS(
body { margin: 0; background: #eceae4; color: #222; font-family: "Times New Roman", "Liberation Serif", Tinos, serif; font-size: 17px; }
header, main, footer { max-width: 1100px; margin: 0 auto; padding: 0 16px; }
h1 { font-weight: normal; font-size: 2.2em; margin: 24px 0 8px; }
nav a { margin-right: 12px; }
a { color: #2a5d8f; }
article.proof { background: #fff; border: 1px solid #ccc; border-radius: 6px; margin: 18px 0; padding: 12px 18px; }
article.proof h2 { font-weight: normal; font-size: 1.35em; margin: 0 0 4px; }
.number { color: #777; margin-right: 6px; }
.theory { font-size: 0.8em; color: #555; border: 1px solid #bbb; border-radius: 9px; padding: 1px 7px; margin-left: 8px; vertical-align: middle; }
.theorem { margin: 4px 0; }
.conditions { margin: 4px 0; font-style: italic; }
.equation code, .equation { font-family: "Courier New", "Liberation Mono", monospace; font-size: 0.85em; overflow-wrap: anywhere; }
.about { color: #555; font-size: 0.9em; margin: 4px 0 8px; }
.film { cursor: pointer; line-height: 0; }
.film img { display: block; object-fit: none; object-position: 0 0; }
.caption { font-size: 0.9em; margin: 6px 0; }
.counter { color: #555; margin-right: 10px; }
.next { color: #7a4f4f; margin-left: 10px; }
button { font: inherit; font-size: 0.85em; margin-right: 4px; }
#check { color: #555; font-size: 0.85em; }
)CSS";

}  // namespace

// "12.svg", "3-first.svg" and "3-last.svg" pass, while "012.svg", "3-middle.svg", "-first.svg" and
// ".svg" fail. These are the names ProofIndex and Gallery write.
bool IsPictureName(const std::string& name) {
  const std::string suffix = ".svg";
  if (name.size() <= suffix.size() ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  std::string stem = name.substr(0, name.size() - suffix.size());
  // A leading zero is rejected, so each number has only one spelling, the one std::to_string
  // gives.
  if (stem.empty() || stem[0] == '0') return false;
  size_t dash = stem.find('-');
  if (dash == std::string::npos) return stem.find_first_not_of("0123456789") == std::string::npos;
  // A stem that starts with the dash would leave the number empty.
  if (dash == 0) return false;
  std::string number = stem.substr(0, dash), which = stem.substr(dash + 1);
  // Only the part before the first dash must be digits; everything after it must be exactly
  // "first" or "last".
  if (number.find_first_not_of("0123456789") != std::string::npos) return false;
  return which == "first" || which == "last";
}

// Parses the grid text afresh and paints a single card of the given size, with the region passed
// to PaintCard.
std::string DiagramPicture(const std::string& grid, const TRewriteRegion& region, int width,
                           int height) {
  TGrid diagram("picture");
  diagram.Parse(grid.c_str());
  TSvgCanvas canvas(width, height);
  PaintCard(&canvas, width, height, &diagram, region);
  return canvas.Document();
}

// With generators {"[f]": "map", "[g]": "map"}, a default kind that differs, and assumptions A and
// B, the result is "for every map f and every map g, assuming A; B".
std::string Conditions(const TProofSource& source, const TTheories& theories) {
  const TTheory* theory = theories.Find(source.Theory);
  std::vector<std::string> kinds, assumed;
  for (const auto& kind : source.Generators) {
    // Kinds starting with '=' and the theory's default kind are not spelled out. When the theory
    // is unknown, only the '=' test applies.
    if (kind.second[0] == '=' || (theory && kind.second == theory->DefaultKind)) continue;
    // substr drops the first and last character of the generator name, turning "[f]" into "f".
    kinds.push_back("every " + kind.second + " " + kind.first.substr(1, kind.first.size() - 2));
  }
  for (size_t k = 0; k < source.Assumptions.size(); k++) {
    // Labels pair with assumptions by position; an assumption without a label is shown as its own
    // text.
    std::string label =
        k < source.AssumptionLabels.size() ? source.AssumptionLabels[k] : source.Assumptions[k];
    size_t dot = label.find(".  ");
    // A label "Idempotent.  e e = e", with a full stop and two spaces, becomes "Idempotent: e e =
    // e".
    if (dot != std::string::npos) label = label.substr(0, dot) + ": " + label.substr(dot + 3);
    assumed.push_back(label);
  }
  std::string out;
  for (size_t k = 0; k < kinds.size(); k++) out += (k ? " and " : "for ") + kinds[k];
  for (size_t k = 0; k < assumed.size(); k++)
    out += (k ? "; " : out.empty() ? "assuming " : ", assuming ") + assumed[k];
  return out;
}

std::vector<std::string> CrossReferenceFaults(const std::vector<TProofSource>& sources) {
  std::vector<std::string> faults;
  std::map<std::string, int> numbers = NumbersByTitle(sources);
  for (const TProofSource& source : sources) {
    if (source.Dual.empty()) continue;
    auto found = numbers.find(source.Dual);
    std::string where =
        std::to_string(source.Number) + ".proof: line " + std::to_string(source.DualLine) + ": ";
    if (found == numbers.end())
      faults.push_back(where + "no proof has the title \"" + source.Dual + "\"");
    else if (found->second == source.Number)
      faults.push_back(where + "a proof is not its own dual");
    else {
      // The theorem is the image of the other's, either way round.
      const TProofSource* other = nullptr;
      // The number came from NumbersByTitle over these same sources, so some proof carries it.
      for (const TProofSource& candidate : sources) {
        if (candidate.Number == found->second) other = &candidate;
      }
      const bool mirror = source.DualMirror;
      // The other theorem's sides, passed through ImageGrid, are compared as text with ours,
      // passed through CanonicalGrid. The two sides may match in either order.
      const std::string left = ImageGrid(other->Left, mirror),
                        right = ImageGrid(other->Right, mirror);
      const std::string ours = CanonicalGrid(source.Left), theirs = CanonicalGrid(source.Right);
      if (!(left == ours && right == theirs) && !(left == theirs && right == ours))
        faults.push_back(where + "the theorem " + source.Left + " = " + source.Right +
                         " is not the " + (mirror ? "mirror" : "upside-down") +
                         " image of the theorem of \"" + source.Dual + "\", which reads " + left +
                         " = " + right + " in it");
    }
  }
  return faults;
}

// Writes proofs.md: a header, a list of notable proofs, a count per theory, and then one section
// per theory with each proof's theorem, conditions, equation and marks. Beside this, two pictures
// are added to the files for each proof.
std::vector<TGeneratedFile> ProofIndex(const std::vector<TProofSource>& sources,
                                       const TTheories& theories) {
  std::vector<TGeneratedFile> files;
  std::ostringstream out;
  out << "# The proofs\n\n"
      << "Generated by `proofc --docs` from the sources `resources/proofs/N.proof`; edit those, "
         "not this file\n"
      << "(nor the pictures in `proofs/`).\n\n"
      << "Proof N is the resource N of the saver, which plays the proofs in this order. Each proof "
         "is\n"
      << "checked step by step in its theory (see `docs/semantics.md` and `docs/rules.md`); below "
         "are its\n"
      << "theorem in words and as an equation of two diagrams, the first and the last diagram of "
         "the proof.\n"
      << "`scripts/gallery` shows every step.\n";

  out << "\n## Notable theorems\n\n";
  // Without any notable proof, the section still appears and holds a placeholder line.
  bool anyNotable = false;
  for (const TProofSource& source : sources) {
    if (!source.Notable) continue;
    out << "- [" << source.Number << ". " << MarkdownText(source.Title) << "](#"
        << ProofAnchor(source.Number) << ") (" << source.Theory << ")\n";
    anyNotable = true;
  }
  if (!anyNotable) out << "None is marked yet.\n";

  std::vector<std::string> order = TheoryOrder(sources, theories);
  out << "\n## Theories\n\n";
  for (const std::string& name : order) {
    size_t count = std::count_if(sources.begin(), sources.end(),
                                 [&](const TProofSource& source) { return source.Theory == name; });
    // A theory with no proofs gets no entry in the list, and no section below.
    if (count > 0)
      out << "- [" << name << "](#theory-" << name << "): " << count
          << (count == 1 ? " proof" : " proofs") << "\n";
  }

  for (const std::string& name : order) {
    bool any = false;
    for (const TProofSource& source : sources) {
      if (source.Theory != name) continue;
      // The theory's heading and paragraph are written only when its first proof is met, so an
      // empty theory leaves no heading.
      if (!any) {
        out << "\n<a id=\"theory-" << name << "\"></a>\n\n## " << name << "\n\n"
            << TheoryParagraph(name, theories) << "\n";
        any = true;
      }
      // These names are of the N-first.svg and N-last.svg form that IsPictureName accepts.
      const std::string first = std::to_string(source.Number) + "-first.svg";
      const std::string last = std::to_string(source.Number) + "-last.svg";
      out << "\n<a id=\"" << ProofAnchor(source.Number) << "\"></a>\n\n### " << source.Number
          << ". " << MarkdownText(source.Title) << "\n\n";
      if (!source.Theorem.empty()) out << MarkdownText(Sentence(source.Theorem)) << "\n\n";
      const std::string conditions = Conditions(source, theories);
      if (!conditions.empty()) out << "*" << MarkdownText(Sentence(conditions)) << "*\n\n";
      out << MarkdownCode(source.Left) << " = " << MarkdownCode(source.Right) << " · "
          << Steps(source.Steps.size()) << MarkdownMarks(source, sources) << "\n\n"
          << "![the first diagram of proof " << source.Number << "](proofs/" << first << ") "
          << "![the last diagram of proof " << source.Number << "](proofs/" << last << ")\n";

      // Both pictures share one size, so that the equation reads evenly.
      TGrid left("left"), right("right");
      left.Parse(source.Left.c_str());
      right.Parse(source.Right.c_str());
      // The wider of the two sides sets one width for both. If the proportions are 1.2 and 2.5,
      // then 2.5 * 135 = 337.5, which rounds to 338.
      double proportion = std::max(Proportion(&left), Proportion(&right));
      int width = CardWidth(proportion, kIndexHeight, kIndexMinWidth, kIndexMaxWidth);
      // An empty region, so nothing is shaded in the index pictures.
      TRewriteRegion none;
      files.push_back({"proofs/" + first, DiagramPicture(source.Left, none, width, kIndexHeight)});
      files.push_back({"proofs/" + last, DiagramPicture(source.Right, none, width, kIndexHeight)});
    }
  }
  // The page goes in front of the pictures, so the caller finds it first.
  files.insert(files.begin(), TGeneratedFile{"proofs.md", out.str()});
  return files;
}

// Sources and texts are paired by position, and proofs beyond the shorter list are dropped. The
// result is index.html, followed by one N.svg film per proof.
std::vector<TGeneratedFile> Gallery(const std::vector<TProofSource>& sources,
                                    const std::vector<std::string>& texts,
                                    const TTheories& theories) {
  std::vector<TGeneratedFile> files;
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>The proofs of Zanthe</title>\n<style>" << kGalleryStyle
      << "</style>\n</head>\n<body>\n"
      << "<header>\n<h1>The proofs of Zanthe</h1>\n"
      << "<p>Every proof the saver plays, in its order: the theorem, then the proof step by step "
         "as the saver "
      << "shows it. The shaded region is what the next step rewrites, by the rule named under the "
         "picture. "
      << "Click a picture to pause it.</p>\n<nav>";
  // Each theory with at least one proof gets one navigation link, pointing at its first proof in
  // source order.
  for (const std::string& name : TheoryOrder(sources, theories)) {
    for (const TProofSource& source : sources) {
      if (source.Theory == name) {
        out << "<a href=\"#" << ProofAnchor(source.Number) << "\">" << Html(name) << "</a>";
        break;
      }
    }
  }
  out << "</nav>\n</header>\n<main>\n";
  for (size_t i = 0; i < sources.size() && i < texts.size(); i++) {
    const TProofSource& source = sources[i];
    TProof proof;
    proof.LoadText(texts[i]);
    const int count = proof.StepCount();
    // Starting at 0, a proof with no steps gets the least width, 240.
    double proportion = 0;
    // The widest step sets the width of every card, so the whole film has one width.
    for (int k = 0; k < count; k++)
      proportion = std::max(proportion, Proportion(proof.Step(k)->Grid));
    const int width = CardWidth(proportion, kGalleryHeight, kGalleryMinWidth, kGalleryMaxWidth);

    // The script compares data-steps with the film's height to tell whether every step arrived.
    out << "<article class=\"proof\" id=\"" << ProofAnchor(source.Number) << "\" data-steps=\""
        << count << "\">\n<h2><span class=\"number\">" << source.Number << "</span>"
        << Html(source.Title) << "<span class=\"theory\">" << Html(source.Theory)
        << "</span></h2>\n";
    if (!source.Theorem.empty())
      out << "<p class=\"theorem\">" << Html(Sentence(source.Theorem)) << "</p>\n";
    const std::string conditions = Conditions(source, theories);
    if (!conditions.empty())
      out << "<p class=\"conditions\">" << Html(Sentence(conditions)) << "</p>\n";
    out << "<p class=\"equation\"><code>" << Html(source.Left) << "</code> = <code>"
        << Html(source.Right) << "</code></p>\n<p class=\"about\">" << Steps(count)
        << HtmlMarks(source, sources) << "</p>\n";
    // All steps of a proof are one picture, one card below the other, of
    // which the page shows one card at a time (a card-sized element, so
    // that no browser has to keep a picture of the whole film): a single
    // file per proof loads quickly, and its height tells that every step
    // is in it.
    const std::string name = std::to_string(source.Number) + ".svg";
    std::string cards;
    out << "<ol class=\"steps\" hidden>";
    for (int k = 0; k < count; k++) {
      TStep* step = proof.Step(k);
      out << "<li>" << Html(step->Label) << "</li>";
      // Each card's canvas gets a different string (s0c, s1c, ...), because all the cards of a
      // proof end up in one SVG document.
      TSvgCanvas canvas(width, kGalleryHeight, "s" + std::to_string(k) + "c");
      PaintCard(&canvas, width, kGalleryHeight, step->Grid, step->Region);
      // Card k is shifted down by k * 200, so the card of step 3 starts at y = 600.
      cards += "<g transform=\"translate(0," + std::to_string(k * kGalleryHeight) + ")\">\n" +
               canvas.Elements() + "</g>\n";
    }
    // For 5 steps the film is 5 * 200 = 1000 high, which is the height the script expects for
    // data-steps 5 and data-card 200.
    files.push_back({name, TSvgCanvas::Wrap(width, count * kGalleryHeight, cards)});
    // The img is one card high. data-card gives the script the card height it needs for the
    // offset, and the hidden list of labels gives the captions.
    out << "</ol>\n<div class=\"film\"><img src=\"" << name << "\" width=\"" << width
        << "\" height=\"" << kGalleryHeight << "\" alt=\"the steps of proof " << source.Number
        << "\" data-card=\"" << kGalleryHeight
        << "\"></div>\n<p class=\"caption\"><span class=\"counter\"></span><span "
           "class=\"by\"></span>"
        << "<span class=\"next\"></span></p>\n<p><button class=\"back\">back</button>"
        << "<button class=\"play\">pause</button><button "
           "class=\"forward\">forward</button></p>\n</article>\n";
  }
  // The script comes after every article, so it finds all of them when it runs. It advances
  // visible, playing proofs every 1200 ms, holds the first and last step for two extra ticks, and
  // fills #check once the page has loaded.
  out << "</main>\n<footer>\n<p id=\"check\"></p>\n</footer>\n<script>" << kGalleryScript
      << "</script>\n"
      << "</body>\n</html>\n";
  // As in ProofIndex, the page comes first, followed by one film per proof.
  files.insert(files.begin(), TGeneratedFile{"index.html", out.str()});
  return files;
}

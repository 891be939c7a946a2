// The illustrated documents of the proof library: diagrams painted as SVG by
// the saver's own layout and painter, the index docs/proofs.md with the first
// and last diagram of every proof, and the gallery page that plays every
// proof step by step. Pure functions; one thread.
#pragma once

#include <string>
#include <vector>

#include "proof/proof.h"
#include "tools/proofcheck/library.h"

class TTheories;

// A file to write: its name inside the folder it belongs to, and its content.
struct TGeneratedFile {
  std::string Name;
  std::string Content;
};

// Whether a file name is one the pictures of a folder may have: "N-first.svg",
// "N-last.svg" or "N.svg"; such files are regenerated, and removed when no
// proof has them any more.
bool IsPictureName(const std::string& name);

// A diagram painted as the saver paints a card of the given pixel size, with
// the cells of region highlighted (none when its From is -1), as an SVG document.
std::string DiagramPicture(const std::string& grid, const TRewriteRegion& region, int width,
                           int height);

// What is wrong between the sources: a "dual" that names no other proof's
// title, as "N.proof: line L: ..." messages.
std::vector<std::string> CrossReferenceFaults(const std::vector<TProofSource>& sources);

// What a theorem assumes beyond its theory, in words: the generators drawn
// more narrowly than the theory draws them and the hypotheses it states
// ("for every map f, assuming H15: g.< = gg"); "" for none.
std::string Conditions(const TProofSource& source, const TTheories& theories);

// The index: "proofs.md" and the pictures it shows, "proofs/N-first.svg" and
// "proofs/N-last.svg", sources in ascending number.
std::vector<TGeneratedFile> ProofIndex(const std::vector<TProofSource>& sources,
                                       const TTheories& theories);

// The gallery page: "index.html" and, as "N.svg", the cards of every step of
// proof N one below the other. texts holds the compiled proof text of each
// source.
std::vector<TGeneratedFile> Gallery(const std::vector<TProofSource>& sources,
                                    const std::vector<std::string>& texts,
                                    const TTheories& theories);

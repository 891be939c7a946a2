/*
 * Turns a grid line into a tensor network and either evaluates it in a model or writes its wiring
 * as text. TBuilder walks the columns left to right, keeping the list of wires that cross each
 * column boundary. Each glyph becomes nodes in the current network, a frame opens a nested
 * network, and a defined box is expanded in place. BuildDiagram then lets PlanContraction fix, for
 * each network, the order in which its tensors are joined. TEvaluator follows that order to
 * contract the network, and TWiringWriter turns the same networks into a string that comparisons
 * use, so both need a diagram that BuildDiagram has filled.
 */
#include "tools/proofcheck/diagram.h"

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

#include "proof/glyph.h"
#include "proof/grid.h"
#include "proof/vec.h"
#include "tools/proofcheck/models.h"

namespace {

// Definitions may use other definitions, but not without end.
const int kMaxDefinitionDepth = 12;
// The largest tensor an evaluation may build: 2^24 entries of 4 bytes.
const size_t kTensorLimit = size_t(1) << 24;

// Entries of a column boundary are wire ids (>= 0) or the top and bottom edges
// of a frame, coded negative by the index of the frame's inner network.
int TopEdge(int net) { return -2 * net - 1; }
int BottomEdge(int net) { return -2 * net - 2; }
bool IsWire(int entry) { return entry >= 0; }
bool IsTopEdge(int entry) { return entry < 0 && (-entry) % 2 == 1; }
bool IsBottomEdge(int entry) { return entry < 0 && (-entry) % 2 == 0; }
// For example, frame 1 has top edge -3 and bottom edge -4, and (3-1)/2 and (4-2)/2 both give 1.
// Frames start at network 1 because Build reserves 0 for the whole diagram.
int EdgeFrame(int entry) { return IsTopEdge(entry) ? (-entry - 1) / 2 : (-entry - 2) / 2; }

// Gives the text that error messages show for a glyph kind. The static_assert ties the sixteen
// entries to the highest kind, and a kind outside 0..15 prints as "?".
const char* GlyphChar(int kind) {
  static_assert(gkDiscard == 15, "one character per glyph kind");
  const char* chars[] = {"gap", "-", "x", "<", ">",  "!", "n",  ")",
                         "K",   "k", "l", "L", "[]", "_", "::", "w"};
  return kind >= 0 && kind <= 15 ? chars[kind] : "?";
}

// Fills one TDiagram from a grid and reports the first fault through the error string, giving the
// column and any chain of definitions it came from.
class TBuilder {
 public:
  TBuilder(const TDefinitions& definitions, TDiagram* diagram, std::string* error)
      : FDefinitions(definitions), FDiagram(diagram), FError(error) {}

  // Both vectors start with one entry for network 0. A frame pushes one entry onto each of them
  // together, so an index into FFrames is also an index into Networks.
  bool Build(const TGrid& grid) {
    FDiagram->Networks.assign(1, TNetwork());
    FFrames.assign(1, TFrame());
    // The left edge of the first column gives the diagram's inputs.
    TVec* first = grid.Column(0);
    // A grid with no columns has no inputs, and Run then returns the inputs unchanged as outputs,
    // which here is an empty list.
    int inputs = 0;
    for (int i = 0; first && i < first->Count(); i++) inputs += GlyphInputs(first->GetCode(i));
    for (int i = 0; i < inputs; i++) FDiagram->Networks[0].Inputs.push_back(NewWire());
    std::vector<int> outputs;
    if (!Run(grid, 0, FDiagram->Networks[0].Inputs, &outputs, 0, "")) return false;
    FDiagram->Networks[0].Outputs = outputs;
    return true;
  }

 private:
  // Says where a frame's nkFrame node is, so that 'L' can add the frame's output wires to that
  // node's legs.
  struct TFrame {
    int Parent = -1;  // the network that holds the frame's node
    int Node = -1;    // the frame's node in it
  };

  int NewWire() { return FNextWire++; }

  bool Fail(const std::string& where, int column, const std::string& message) {
    std::ostringstream out;
    out << where << "column " << column << ": " << message;
    *FError = out.str();
    return false;
  }

  // The reference is only valid until the next node is added to that network, so callers set Child
  // or Symbol on it straight away.
  TNetNode& AddNode(int net, TNodeKind kind, const std::vector<int>& legs, int in) {
    TNetwork& network = FDiagram->Networks[static_cast<size_t>(net)];
    network.Nodes.push_back(TNetNode());
    network.Nodes.back().Kind = kind;
    network.Nodes.back().Legs = legs;
    network.Nodes.back().In = in;
    FDiagram->Uses[kind] = true;
    return network.Nodes.back();
  }

  // The symbol's index, added on first use; false when its arity differs.
  bool SymbolIndex(const std::string& name, int in, int out, int* index) {
    std::vector<TSymbol>& symbols = FDiagram->Symbols;
    for (size_t i = 0; i < symbols.size(); i++) {
      if (symbols[i].Name == name) {
        *index = static_cast<int>(i);
        return symbols[i].In == in && symbols[i].Out == out;
      }
    }
    // The first use of a name fixes its numbers of inputs and outputs, and every later use must
    // have the same ones.
    symbols.push_back(TSymbol{name, in, out});
    *index = static_cast<int>(symbols.size()) - 1;
    return true;
  }

  // Lays out the columns of grid in network net, fed by the given wires.
  bool Run(const TGrid& grid, int net, const std::vector<int>& inputs, std::vector<int>* outputs,
           int depth, const std::string& where) {
    // current holds the wires entering column j, from top to bottom. Each cell takes the next
    // GlyphInputs of them, starting at pos, and adds its outputs to next, which becomes current
    // for the following column.
    std::vector<int> current = inputs;
    for (int j = 0; j < grid.ColumnCount(); j++) {
      TVec* column = grid.Column(j);
      std::vector<int> next;
      // A 'k' cell pushes a frame and the matching 'l' pops it, so the cells between them are
      // added to the frame's inner network and not to the outer one.
      std::vector<int> context{net};  // the frames open at the current cell
      size_t pos = 0;
      for (int i = 0; i < column->Count(); i++) {
        GlyphCode code = column->GetCode(i);
        const int kind = GlyphKind(code);
        const size_t in = static_cast<size_t>(GlyphInputs(code));
        const int out = GlyphOutputs(code);
        if (pos + in > current.size()) {
          std::ostringstream message;
          message << "takes " << pos + in << " or more wires, the column before gives "
                  << current.size();
          return Fail(where, j, message.str());
        }
        std::vector<int> span(current.begin() + static_cast<long>(pos),
                              current.begin() + static_cast<long>(pos + in));
        pos += in;
        const int here = context.back();
        // A frame's edge markers may only be taken by 'k', 'l' and 'L'. Every column inside a
        // frame therefore needs a 'k' and an 'l' to carry its edges on to the next column.
        const bool wiresOnly = std::all_of(span.begin(), span.end(), IsWire);
        const bool frameGlyph = kind == gkFrameTop || kind == gkFrameBottom || kind == gkFrameClose;
        if (!frameGlyph && !wiresOnly)
          return Fail(where, j,
                      std::string("'") + GlyphChar(kind) + "' takes the edge of a frame as a wire");
        const int p1 = GlyphP1(code), p2 = GlyphP2(code);
        switch (kind) {
          case gkWires:
          case gkThrough:
            next.insert(next.end(), span.begin(), span.end());
            break;
          // Rotates the span by p1 wires. For example, wires a,b,c with p1=1 come out as b,c,a.
          case gkCross:
            next.insert(next.end(), span.begin() + p1, span.end());
            next.insert(next.end(), span.begin(), span.begin() + p1);
            break;
          // Each input wire gets a copy node. All the first copies come out before all the second
          // ones, so inputs a,b give a1,b1,a2,b2.
          case gkSplit: {
            std::vector<int> first, second;
            for (int k = 0; k < p1; k++) {
              first.push_back(NewWire());
              second.push_back(NewWire());
              AddNode(here, nkCopy, {span[static_cast<size_t>(k)], first.back(), second.back()}, 1);
            }
            next.insert(next.end(), first.begin(), first.end());
            next.insert(next.end(), second.begin(), second.end());
            break;
          }
          // Joins wire k with wire p1+k. With p1=2, inputs a,b,c,d give merge(a,c) and merge(b,d).
          case gkMerge:
            for (int k = 0; k < p1; k++) {
              next.push_back(NewWire());
              AddNode(
                  here, nkMerge,
                  {span[static_cast<size_t>(k)], span[static_cast<size_t>(p1 + k)], next.back()},
                  2);
            }
            break;
          case gkNew:
            for (int k = 0; k < p1; k++) {
              next.push_back(NewWire());
              AddNode(here, nkUnit, {next.back()}, 0);
            }
            break;
          case gkDiscard:
            for (int k = 0; k < p1; k++) AddNode(here, nkCounit, {span[static_cast<size_t>(k)]}, 1);
            break;
          // The cup's spider only has outputs (In is 0). The cap's spider takes its whole span as
          // inputs and gives nothing to the next column.
          case gkCup: {
            std::vector<int> legs;
            for (int k = 0; k < out; k++) legs.push_back(NewWire());
            AddNode(here, nkSpider, legs, 0);
            next.insert(next.end(), legs.begin(), legs.end());
            break;
          }
          case gkCap:
            AddNode(here, nkSpider, span, static_cast<int>(span.size()));
            break;
          case gkBox:
          case gkNode: {
            std::string caption = GlyphCaption(code);
            if (kind == gkNode && caption == "?")
              return Fail(where, j, "a character that is not a glyph");
            std::string name = kind == gkBox ? BoxName(caption) : NodeName(caption);
            std::vector<int> produced;
            if (!Symbol(name, here, span, out, depth, &produced, where, j)) return false;
            next.insert(next.end(), produced.begin(), produced.end());
            break;
          }
          // The outer network only sees the nkFrame node fed by the span. The next column receives
          // the top edge, fresh wires that are the inner network's inputs, and then the bottom
          // edge.
          case gkFrameOpen: {
            if (p1 != p2)
              return Fail(where, j,
                          "a frame must enclose as many wires as it takes (K" + std::to_string(p1) +
                              std::to_string(p2) + ")");
            int frame = static_cast<int>(FDiagram->Networks.size());
            FDiagram->Networks.push_back(TNetwork());
            TNetwork& inner = FDiagram->Networks.back();
            for (int k = 0; k < p2; k++) inner.Inputs.push_back(NewWire());
            std::vector<int> innerInputs = inner.Inputs;
            AddNode(here, nkFrame, span, static_cast<int>(span.size())).Child = frame;
            FFrames.push_back(TFrame{
                here,
                static_cast<int>(FDiagram->Networks[static_cast<size_t>(here)].Nodes.size()) - 1});
            next.push_back(TopEdge(frame));
            next.insert(next.end(), innerInputs.begin(), innerInputs.end());
            next.push_back(BottomEdge(frame));
            break;
          }
          // Allowed only on the top edge of a frame owned by the network that is current at this
          // cell, which stops a frame nested inside another from being entered out of order.
          case gkFrameTop:
            if (!IsTopEdge(span[0]) ||
                FFrames[static_cast<size_t>(EdgeFrame(span[0]))].Parent != here)
              return Fail(where, j, "'k' is not on the top edge of a frame");
            context.push_back(EdgeFrame(span[0]));
            next.push_back(span[0]);
            break;
          // The bottom edge must belong to the innermost frame that is open in this column.
          // Together with the size check, this rejects an 'l' that has no 'k' above it.
          case gkFrameBottom:
            if (!IsBottomEdge(span[0]) || EdgeFrame(span[0]) != here || context.size() < 2)
              return Fail(where, j, "'l' is not on the bottom edge of the frame it closes");
            context.pop_back();
            next.push_back(span[0]);
            break;
          case gkFrameClose: {
            if (p1 != p2)
              return Fail(where, j,
                          "a frame must give as many wires as it encloses (L" + std::to_string(p1) +
                              std::to_string(p2) + ")");
            // 'L' is taken in the outer network: its span must be top edge, wires only, bottom
            // edge. The wires in the middle become the inner network's outputs.
            int frame = IsTopEdge(span.front()) ? EdgeFrame(span.front()) : -1;
            if (frame < 0 || FFrames[static_cast<size_t>(frame)].Parent != here ||
                span.back() != BottomEdge(frame) ||
                !std::all_of(span.begin() + 1, span.end() - 1, IsWire))
              return Fail(where, j,
                          "'L' does not close a frame around " + std::to_string(p2) + " wires");
            FDiagram->Networks[static_cast<size_t>(frame)].Outputs.assign(span.begin() + 1,
                                                                          span.end() - 1);
            TNetNode& node =
                FDiagram->Networks[static_cast<size_t>(here)]
                    .Nodes[static_cast<size_t>(FFrames[static_cast<size_t>(frame)].Node)];
            // The frame node's legs are now its inputs from 'K' followed by these new outputs,
            // which matches its In count.
            for (int k = 0; k < p1; k++) {
              next.push_back(NewWire());
              node.Legs.push_back(next.back());
            }
            break;
          }
          default:
            return Fail(where, j, "a glyph of unknown kind");
        }
      }
      if (context.size() != 1)
        return Fail(where, j, "a frame's 'k' has no 'l' below it in the same column");
      // A column must use up every incoming wire. Taking fewer is an error here, and taking more
      // was already caught cell by cell.
      if (pos != current.size()) {
        std::ostringstream message;
        message << "takes " << pos << " wires, the column before gives " << current.size();
        return Fail(where, j, message.str());
      }
      current = next;
    }
    // An edge marker that is still on the right edge means some 'K' has no 'L'.
    if (!std::all_of(current.begin(), current.end(), IsWire))
      return Fail(where, grid.ColumnCount(), "a frame is not closed");
    *outputs = current;
    return true;
  }

  // A box or named node: the expansion of its definition, or a symbol node.
  bool Symbol(const std::string& name, int net, const std::vector<int>& span, int out, int depth,
              std::vector<int>* produced, const std::string& where, int column) {
    // A name with no definition becomes a symbol node whose legs are its inputs followed by new
    // output wires.
    auto definition = FDefinitions.find(name);
    if (definition == FDefinitions.end()) {
      int index = 0;
      if (!SymbolIndex(name, static_cast<int>(span.size()), out, &index))
        return Fail(where, column, name + " is used with two different numbers of wires");
      std::vector<int> legs = span;
      for (int k = 0; k < out; k++) {
        produced->push_back(NewWire());
        legs.push_back(produced->back());
      }
      AddNode(net, nkSymbol, legs, static_cast<int>(span.size())).Symbol = index;
      return true;
    }
    if (depth >= kMaxDefinitionDepth)
      return Fail(where, column, "the definition of " + name + " does not end");
    TGrid body("definition of " + name);
    body.Parse(definition->second.c_str());
    // A body with no columns is taken to fit any span, and Run then passes the wires straight
    // through.
    int bodyInputs = 0;
    if (TVec* first = body.Column(0)) {
      for (int i = 0; i < first->Count(); i++) bodyInputs += GlyphInputs(first->GetCode(i));
    } else {
      bodyInputs = static_cast<int>(span.size());
    }
    if (bodyInputs != static_cast<int>(span.size()))
      return Fail(where, column,
                  name + " takes " + std::to_string(span.size()) + " wires, its definition " +
                      std::to_string(bodyInputs));
    // The body is laid into the same network as the box, so a box inside a frame expands inside
    // that frame. The prefix makes errors name the chain of definitions.
    if (!Run(body, net, span, produced, depth + 1, where + "in the definition of " + name + ", "))
      return false;
    if (static_cast<int>(produced->size()) != out)
      return Fail(where, column,
                  name + " gives " + std::to_string(out) + " wires, its definition " +
                      std::to_string(produced->size()));
    return true;
  }

  const TDefinitions& FDefinitions;
  TDiagram* FDiagram;
  std::string* FError;
  std::vector<TFrame> FFrames;  // by network index; 0 is the whole diagram
  int FNextWire = 0;
};

// Chooses the order of contractions greedily: always the pair of tensors that
// share a wire and leave the fewest legs; unconnected parts last, smallest first.
void PlanContraction(TNetwork& network) {
  std::vector<std::vector<int>> legs;
  for (const TNetNode& node : network.Nodes) legs.push_back(node.Legs);
  std::vector<bool> alive(legs.size(), true);
  network.Plan.clear();
  // Each pass joins two live tensors into the lower index and retires the higher one, so n nodes
  // need n-1 steps.
  for (size_t remaining = legs.size(); remaining > 1; remaining--) {
    // Which tensors hold each wire.
    std::map<int, std::vector<int>> holders;
    for (size_t i = 0; i < legs.size(); i++) {
      if (alive[i]) {
        for (int leg : legs[i]) holders[leg].push_back(static_cast<int>(i));
      }
    }
    int bestA = -1, bestB = -1;
    size_t bestLegs = 0;
    for (const auto& wire : holders) {
      // Only a wire held by exactly two live tensors is a candidate for contraction.
      if (wire.second.size() != 2) continue;
      int a = wire.second[0], b = wire.second[1];
      std::set<int> merged(legs[static_cast<size_t>(a)].begin(),
                           legs[static_cast<size_t>(a)].end());
      size_t shared = 0;
      for (int leg : legs[static_cast<size_t>(b)]) {
        if (merged.count(leg)) shared++;
      }
      // Shared wires disappear from both tensors. For example, tensors with 3 and 2 legs that
      // share 1 wire leave 3+2-2=2 legs.
      size_t result =
          legs[static_cast<size_t>(a)].size() + legs[static_cast<size_t>(b)].size() - 2 * shared;
      // On a tie the first wire in map order is kept, so the plan depends only on wire ids.
      if (bestA < 0 || result < bestLegs) {
        bestA = a;
        bestB = b;
        bestLegs = result;
      }
    }
    if (bestA < 0) {
      // No two tensors share a wire: join the two smallest.
      for (size_t i = 0; i < legs.size(); i++) {
        if (!alive[i]) continue;
        int k = static_cast<int>(i);
        if (bestA < 0 || legs[i].size() < legs[static_cast<size_t>(bestA)].size()) {
          bestB = bestA;
          bestA = k;
        } else if (bestB < 0 || legs[i].size() < legs[static_cast<size_t>(bestB)].size()) {
          bestB = k;
        }
      }
    }
    // The lower index always survives, so index 0 is never retired and tensors[0] ends up holding
    // the whole contraction that Evaluate reads.
    if (bestA > bestB) std::swap(bestA, bestB);
    std::vector<int> merged;
    for (int leg : legs[static_cast<size_t>(bestA)]) {
      if (std::find(legs[static_cast<size_t>(bestB)].begin(),
                    legs[static_cast<size_t>(bestB)].end(),
                    leg) == legs[static_cast<size_t>(bestB)].end())
        merged.push_back(leg);
    }
    for (int leg : legs[static_cast<size_t>(bestB)]) {
      if (std::find(legs[static_cast<size_t>(bestA)].begin(),
                    legs[static_cast<size_t>(bestA)].end(),
                    leg) == legs[static_cast<size_t>(bestA)].end())
        merged.push_back(leg);
    }
    legs[static_cast<size_t>(bestA)] = merged;
    alive[static_cast<size_t>(bestB)] = false;
    network.Plan.push_back({bestA, bestB});
  }
}

// Evaluates a built diagram in one model. Symbols get the model's constants or the given generator
// values, and frames are evaluated recursively as their child networks.
class TEvaluator {
 public:
  TEvaluator(const TDiagram& diagram, const TModel& model, const TGeneratorValues& generators,
             std::string* error)
      : FDiagram(diagram), FModel(model), FGenerators(generators), FError(error) {}

  // The value of network k, legs 0.. for its inputs then outputs.
  bool Evaluate(int k, TTensor* value) {
    const TNetwork& network = FDiagram.Networks[static_cast<size_t>(k)];
    std::vector<TTensor> tensors;
    for (const TNetNode& node : network.Nodes) {
      tensors.push_back(TTensor());
      if (!NodeTensor(node, &tensors.back())) return false;
      tensors.back().Legs = node.Legs;
    }
    // Follows the plan from PlanContraction. Any result above kTensorLimit ends the evaluation
    // with a message.
    for (const auto& step : network.Plan) {
      TTensor joined;
      if (!ContractPair(FModel.Ring, tensors[static_cast<size_t>(step.first)],
                        tensors[static_cast<size_t>(step.second)], kTensorLimit, &joined))
        return TooLarge();
      tensors[static_cast<size_t>(step.first)] = std::move(joined);
      tensors[static_cast<size_t>(step.second)] = TTensor();
    }
    // A network with no nodes contracts to the scalar 1, and Assemble turns that into an identity
    // when wires pass straight through.
    TTensor whole = network.Nodes.empty() ? MakeTensor(FModel.Dim, {}, 1) : tensors[0];
    return Assemble(whole, network, value);
  }

 private:
  bool TooLarge() {
    *FError = "the diagram is too large to evaluate in the model " + FModel.Name;
    return false;
  }

  bool NodeTensor(const TNetNode& node, TTensor* tensor) {
    switch (node.Kind) {
      case nkSymbol: {
        const TSymbol& symbol = FDiagram.Symbols[static_cast<size_t>(node.Symbol)];
        if (const TTensor* constant = FModel.Constant(symbol)) {
          *tensor = *constant;
          return true;
        }
        auto found = FGenerators.find(symbol.Name);
        if (found == FGenerators.end()) {
          *FError = "the model " + FModel.Name + " has no value for " + symbol.Name;
          return false;
        }
        *tensor = found->second;
        return true;
      }
      case nkFrame: {
        if (!FModel.Frames) {
          *FError = "the model " + FModel.Name + " gives frames no meaning";
          return false;
        }
        if (!Evaluate(node.Child, tensor)) return false;
        // A frame's value is its inner value with every zero entry made 1 and every nonzero entry
        // made 0.
        for (uint32_t& x : tensor->Data) x = x ? 0 : 1;
        return true;
      }
      default:
        if (!FModel.Structure(node.Kind, static_cast<int>(node.Legs.size()), tensor)) {
          // The message names the glyphs by indexing this array with the node kind.
          const char* glyphs[] = {"'<'", "'>'", "'n'", "'w'", "'!' and ')'"};
          *FError = std::string("the model ") + FModel.Name + " gives " + glyphs[node.Kind] +
                    " no meaning";
          return false;
        }
        return true;
    }
  }

  // Spreads the contracted tensor over the network's edge: wires that run
  // straight from an input to an output appear twice there.
  bool Assemble(const TTensor& whole, const TNetwork& network, TTensor* value) {
    // The value's legs are the inputs followed by the outputs. For one wire w running straight
    // through an empty network, the edge is w,w and the value is the identity matrix.
    std::vector<int> edge = network.Inputs;
    edge.insert(edge.end(), network.Outputs.begin(), network.Outputs.end());
    std::vector<int> distinct;
    for (int wire : edge) {
      if (std::find(distinct.begin(), distinct.end(), wire) == distinct.end())
        distinct.push_back(wire);
    }
    const size_t dim = static_cast<size_t>(FModel.Dim);
    // A TensorSize of 0 is treated as too large.
    if (TensorSize(FModel.Dim, edge.size(), kTensorLimit) == 0) return TooLarge();
    // For each distinct wire: its stride in the whole tensor and the sum of
    // its strides in the value.
    std::vector<size_t> wholeStride(distinct.size(), 0), valueStride(distinct.size(), 0);
    size_t stride = 1;
    // The last leg varies fastest. A distinct wire that whole does not hold keeps stride 0, so the
    // value does not depend on it.
    for (size_t k = whole.Legs.size(); k-- > 0;) {
      size_t at = static_cast<size_t>(std::find(distinct.begin(), distinct.end(), whole.Legs[k]) -
                                      distinct.begin());
      // Every leg of the contracted tensor must reach the network's edge. Any other leg means a
      // wire with no second end.
      if (at == distinct.size()) {
        *FError = "a wire of the diagram has a loose end";
        return false;
      }
      wholeStride[at] = stride;
      stride *= dim;
    }
    stride = 1;
    for (size_t k = edge.size(); k-- > 0;) {
      size_t at = static_cast<size_t>(std::find(distinct.begin(), distinct.end(), edge[k]) -
                                      distinct.begin());
      // A wire that appears twice on the edge adds both strides, so only its diagonal entries are
      // written. In the w,w example the stride is dim+1.
      valueStride[at] += stride;
      stride *= dim;
    }
    std::vector<int> legs;
    for (size_t k = 0; k < edge.size(); k++) legs.push_back(static_cast<int>(k));
    *value = MakeTensor(FModel.Dim, legs, 0);
    std::vector<size_t> digits(distinct.size(), 0);
    size_t from = 0, to = 0;
    const size_t combinations = TensorSize(FModel.Dim, distinct.size(), kTensorLimit);
    // Counts through every combination of values of the distinct wires, last digit fastest. On a
    // wrap the offsets step back by (dim-1) strides, so from and to never need to be recomputed.
    for (size_t n = 0; n < combinations; n++) {
      value->Data[to] = whole.Data[from];
      for (size_t k = distinct.size(); k-- > 0;) {
        if (++digits[k] < dim) {
          from += wholeStride[k];
          to += valueStride[k];
          break;
        }
        digits[k] = 0;
        from -= wholeStride[k] * (dim - 1);
        to -= valueStride[k] * (dim - 1);
      }
    }
    return true;
  }

  const TDiagram& FDiagram;
  const TModel& FModel;
  const TGeneratorValues& FGenerators;
  std::string* FError;
};

// Writes the wiring of one network: nodes in the order a walk along the
// wires meets them, starting at the given wires, each node with its kind and
// the walk's numbers of its wires.
class TWiringWriter {
 public:
  // FEnds lists the nodes that touch each wire, which is how the walk goes from a wire to its
  // nodes.
  TWiringWriter(const TDiagram& diagram, int net)
      : FDiagram(diagram), FNet(diagram.Networks[static_cast<size_t>(net)]) {
    for (size_t i = 0; i < FNet.Nodes.size(); i++) {
      for (int leg : FNet.Nodes[i].Legs) FEnds[leg].push_back(static_cast<int>(i));
    }
  }

  std::string Write() {
    std::vector<int> start = FNet.Inputs;
    start.insert(start.end(), FNet.Outputs.begin(), FNet.Outputs.end());
    std::vector<bool> seen(FNet.Nodes.size(), false);
    std::ostringstream out;
    // The in and out numbers are written before the loop below, because each later Walk clears
    // FNames.
    out << Walk(start, -1, &seen) << "|in";
    for (int wire : FNet.Inputs) out << " " << FNames[wire];
    out << "|out";
    for (int wire : FNet.Outputs) out << " " << FNames[wire];
    // Parts joined to neither edge, each from the node that writes it first.
    std::vector<std::string> parts;
    for (size_t i = 0; i < FNet.Nodes.size(); i++) {
      if (seen[i]) continue;
      std::string best;
      std::vector<bool> part;
      // A part that touches neither edge is written from whichever of its nodes gives the smallest
      // text, so the result does not depend on the order of the nodes.
      for (size_t j = i; j < FNet.Nodes.size(); j++) {
        if (seen[j]) continue;
        std::vector<bool> reached = seen;
        std::string text = Walk({}, static_cast<int>(j), &reached);
        if (!reached[i]) continue;  // another part
        if (best.empty() || text < best) {
          best = text;
          part = reached;
        }
      }
      // reached holds the earlier seen nodes plus this whole part, so the outer loop skips all of
      // its nodes.
      seen = part;
      parts.push_back(best);
    }
    std::sort(parts.begin(), parts.end());
    for (const std::string& part : parts) out << "|part " << part;
    return out.str();
  }

 private:
  // A breadth-first walk: wires are numbered in the order they are first met, and each newly
  // numbered wire queues its nodes for a visit.
  std::string Walk(const std::vector<int>& start, int first, std::vector<bool>* seen) {
    FNames.clear();
    std::vector<int> queue;
    std::ostringstream out;
    auto name = [&](int wire) {
      auto found = FNames.find(wire);
      if (found != FNames.end()) return found->second;
      int id = static_cast<int>(FNames.size());
      FNames[wire] = id;
      queue.push_back(wire);
      return id;
    };
    auto visit = [&](int node) {
      if ((*seen)[static_cast<size_t>(node)]) return;
      (*seen)[static_cast<size_t>(node)] = true;
      const TNetNode& n = FNet.Nodes[static_cast<size_t>(node)];
      out << "(" << n.Kind << "/" << n.In;
      if (n.Kind == nkSymbol) out << FDiagram.Symbols[static_cast<size_t>(n.Symbol)].Name;
      // The frame's inner network is written with its own numbering, nested inside the node.
      if (n.Kind == nkFrame) out << "{" << TWiringWriter(FDiagram, n.Child).Write() << "}";
      for (int leg : n.Legs) out << " " << name(leg);
      out << ")";
    };
    for (int wire : start) name(wire);
    if (first >= 0) visit(first);
    for (size_t k = 0; k < queue.size(); k++) {
      auto ends = FEnds.find(queue[k]);
      if (ends == FEnds.end()) continue;
      for (int node : ends->second) visit(node);
    }
    return out.str();
  }

  const TDiagram& FDiagram;
  const TNetwork& FNet;
  std::map<int, std::vector<int>> FEnds;  // the nodes at each wire
  std::map<int, int> FNames;              // the walk's number of each wire
};

}  // namespace

// Two diagrams have the same wiring exactly when these strings are equal.
std::string Wiring(const TDiagram& diagram) {
  return diagram.Networks.empty() ? "" : TWiringWriter(diagram, 0).Write();
}

std::string BoxName(const std::string& caption) { return "[" + caption + "]"; }

std::string NodeName(const std::string& caption) { return ":" + caption + ":"; }

// Fills the diagram anew and plans the contraction of every network, frames included, which
// Evaluate needs.
bool BuildDiagram(const TGrid& grid, const TDefinitions& definitions, TDiagram* diagram,
                  std::string* error) {
  *diagram = TDiagram();
  TBuilder builder(definitions, diagram, error);
  if (!builder.Build(grid)) return false;
  for (TNetwork& network : diagram->Networks) PlanContraction(network);
  return true;
}

bool BuildDiagram(const std::string& line, const TDefinitions& definitions, TDiagram* diagram,
                  std::string* error) {
  TGrid grid("checked grid");
  grid.Parse(line.c_str());
  return BuildDiagram(grid, definitions, diagram, error);
}

// Evaluates network 0. The result's legs are the diagram's inputs followed by its outputs.
bool EvaluateDiagram(const TDiagram& diagram, const TModel& model,
                     const TGeneratorValues& generators, TTensor* value, std::string* error) {
  TEvaluator evaluator(diagram, model, generators, error);
  return evaluator.Evaluate(0, value);
}

// The wire layout: one gap list per column boundary, in exact fractions. A walk
// from left to right lets every boundary take the larger of what arrives and
// what the next column needs and records each deficit; a walk back from right
// to left pushes the deficits through the glyphs into the earlier boundaries.
#include <algorithm>
#include <memory>
#include <vector>

#include "proof/grid.h"
#include "proof/vec.h"
#include "render/fraction.h"
#include "render/layout.h"
#include "render/metrics.h"

namespace {

using TVecPtr = std::unique_ptr<TVec>;

Fraction Slot(const TVec* list, int i) { return UnpackFraction(list->GetCode(i)); }

void SetSlot(TVec* list, int i, Fraction f) { list->SetCode(i, PackFraction(f)); }

void GrowSlot(TVec* list, int i, Fraction f) { SetSlot(list, i, FractionAdd(Slot(list, i), f)); }

Fraction Max0(Fraction f) { return FractionLessInt(f, 0) ? FractionZero() : f; }

Fraction Half(Fraction f) { return FractionDivInt(f, 2); }

// The sum of slots first ... last.
Fraction SlotSum(const TVec* list, int first, int last) {
  Fraction sum = FractionZero();
  for (int i = first; i <= last; ++i) sum = FractionAdd(sum, Slot(list, i));
  return sum;
}

TVec* CopyOf(const TVec* list) {
  TVec* copy = new TVec;
  for (int i = 0; i < list->Count(); ++i) copy->Push(list->Get(i));
  return copy;
}

typedef int (*TWireCount)(GlyphCode);

// Turns a slot list of one side of a column into a gap list: the gap between
// two glyphs is the bottom of the upper one, plus the lead and the top of the
// lower one.
TVec* JoinGaps(const TVec* column, const TVec* slots, TWireCount wires) {
  if (column == nullptr || column->Count() == 0) return CopyOf(slots);
  TVec* gaps = new TVec;
  Fraction q = FractionZero();
  int cursor = 0;
  for (int p = 0; p < column->Count(); ++p) {
    int n = wires(column->GetCode(p));
    if (n <= 0) continue;
    q = FractionAdd(FractionAdd(q, Slot(slots, cursor)), Slot(slots, cursor + 1));
    cursor += 2;
    gaps->PushCode(PackFraction(q));
    for (int i = 0; i < n - 1; ++i) gaps->Push(slots->Get(cursor++));
    q = Slot(slots, cursor++);
  }
  q = FractionAdd(q, Slot(slots, cursor++));
  gaps->PushCode(PackFraction(q));
  while (cursor < slots->Count()) gaps->Push(slots->Get(cursor++));
  return gaps;
}

// Appends a glyph's port gaps to a side's slot list as its top, inner and
// bottom slots. A frame with an empty bundle has more port gaps than its
// wires leave slots for; the surplus joins the bottom slot, so the side keeps
// its height and the glyphs below keep their slots.
void PushPorts(TVec* slots, const TVec* ports, int n) {
  for (int i = 0; i < n; ++i) slots->Push(ports->Get(i));
  slots->PushCode(PackFraction(SlotSum(ports, n, ports->Count() - 1)));
}

// One side of a column while its natural slot list is built.
struct TSideBuilder {
  TVec* Slots;
  Fraction Acc = FractionZero();
  bool Pending = false;

  void Add(int n, const TVec* ports) {
    if (n > 0) {
      Slots->PushCode(PackFraction(Acc));
      Acc = FractionZero();
      Pending = false;
      PushPorts(Slots, ports, n);
    } else {
      Acc = FractionAdd(Acc, SlotSum(ports, 0, ports->Count() - 1));
      Pending = true;
    }
  }

  void Finish() {
    if (Pending) Slots->PushCode(PackFraction(Acc));
  }
};

// The natural slot lists of both sides of a column, from the glyphs' ports.
void NaturalSlots(TCanvas* canvas, const TVec* column, TVec* in, TVec* out) {
  if (column == nullptr || column->Count() == 0) {
    in->PushCode(PackFraction(1, 1));
    out->PushCode(PackFraction(1, 1));
    return;
  }
  TSideBuilder left{in};
  TSideBuilder right{out};
  for (int p = 0; p < column->Count(); ++p) {
    GlyphCode code = column->GetCode(p);
    TVec leftPorts, rightPorts;
    GlyphPorts(canvas, code, &leftPorts, &rightPorts);
    left.Add(GlyphInputs(code), &leftPorts);
    right.Add(GlyphOutputs(code), &rightPorts);
  }
  left.Finish();
  right.Finish();
}

TVec* FillList(TVec* fills, int column) { return static_cast<TVec*>(fills->Get(column)); }

}  // namespace

TVec* NewFillLists(int columns) {
  TVec* fills = new TVec;
  for (int k = 0; k < columns; ++k) fills->Push(new TVec);
  return fills;
}

void FreeFillLists(TVec* fills) {
  while (fills->Count() > 0) {
    TVec* list = static_cast<TVec*>(fills->Pop());
    while (list->Count() > 0) delete static_cast<tagFillItem*>(list->Pop());
    delete list;
  }
  delete fills;
}

void TGrid::AddFill(TVec* fills, int column, int wire, Fraction amount, bool applied) {
  if (TVec* list = FillList(fills, column)) list->Push(new tagFillItem{wire, amount, applied});
}

void TGrid::SumFills(TVec* fills, int column, int wire, Fraction* pending, Fraction* total) {
  *pending = FractionZero();
  *total = FractionZero();
  TVec* list = FillList(fills, column);
  if (list == nullptr) return;
  for (int i = 0; i < list->Count(); ++i) {
    const tagFillItem* item = static_cast<const tagFillItem*>(list->Get(i));
    if (item->Wire != wire) continue;
    if (!item->Applied) *pending = FractionAdd(*pending, item->Amount);
    *total = FractionAdd(*total, item->Amount);
  }
}

TVec* TGrid::JoinInputGaps(int k, TVec* slots) { return JoinGaps(Column(k), slots, GlyphInputs); }

TVec* TGrid::JoinOutputGaps(int k, TVec* slots) { return JoinGaps(Column(k), slots, GlyphOutputs); }

TVec* TGrid::SplitInputGaps(int k, TVec* gaps) {
  const TVec* column = Column(k);
  if (column == nullptr || column->Count() == 0) return CopyOf(gaps);
  TVec* slots = new TVec;
  int cursor = 0;
  for (int p = 0; p < column->Count(); ++p) {
    int n = GlyphInputs(column->GetCode(p));
    if (n <= 0) continue;
    slots->Push(gaps->Get(cursor++));
    slots->PushCode(PackFraction(0, 1));
    for (int i = 0; i < n - 1; ++i) slots->Push(gaps->Get(cursor++));
    slots->PushCode(PackFraction(0, 1));
  }
  slots->Push(gaps->Get(cursor++));
  while (cursor < gaps->Count()) slots->Push(gaps->Get(cursor++));
  return slots;
}

void TGrid::Layout(TCanvas* canvas) {
  if (canvas != FLayoutCanvas) ComputeLayout(canvas);
}

void TGrid::ComputeLayout(TCanvas* canvas) {
  // A cleared grid has no gap vector at all; the layout makes a fresh one.
  FreeNested(FGaps);
  FGaps = new TVec;
  int n = ColumnCount();
  if (n == 0) return;

  std::unique_ptr<TVec, void (*)(TVec*)> fillLists(NewFillLists(n), FreeFillLists);
  TVec& fills = *fillLists;

  // Column 0 takes its natural spacing on both sides.
  TVecPtr out;
  {
    TVec natIn, natOut;
    NaturalSlots(canvas, Column(0), &natIn, &natOut);
    FGaps->Push(JoinInputGaps(0, &natIn));
    out.reset(JoinOutputGaps(0, &natOut));
  }

  for (int k = 1; k < n; ++k) {
    TVecPtr in(SplitInputGaps(k, out.get()));
    TVec nat, natR;
    NaturalSlots(canvas, Column(k), &nat, &natR);

    const TVec* column = Column(k);
    int i = 0, j = 0, r = 0, w = 0;
    for (int p = 0; p < column->Count(); ++p) {
      GlyphCode code = column->GetCode(p);
      int ins = GlyphInputs(code);
      int outs = GlyphOutputs(code);
      if (ins > 0) {
        // Lead: more space arriving above the glyph than it needs widens its
        // lead on both sides; less is a deficit.
        Fraction o = Max0(FractionSub(Slot(&nat, j + 1), Slot(in.get(), i + 1)));
        Fraction t = FractionSub(FractionSub(Slot(in.get(), i), o), Slot(&nat, j));
        if (FractionLessInt(t, 0)) {
          AddFill(&fills, k, w, FractionNeg(t), true);
          t = FractionZero();
        }
        SetSlot(&natR, r, FractionAdd(Slot(&natR, r), t));
        SetSlot(&nat, j, FractionAdd(Slot(&nat, j), t));

        // Inner spacing.
        Fraction v = SlotSum(&nat, j + 2, j + ins);
        Fraction u = SlotSum(in.get(), i + 2, i + ins);
        if (FractionLess(u, v)) {
          // The arriving wires are too close: each arriving gap stretches by
          // v / u, and the stretch is a deficit above the wire below it.
          Fraction d = FractionZero(), e = FractionZero();
          for (int f = 0; f <= ins - 2; ++f) {
            Fraction g = Slot(in.get(), i + 2 + f);
            Fraction d2 = FractionAdd(d, g);
            Fraction stretched = FractionDiv(FractionMul(d2, v), u);
            AddFill(&fills, k, w + f + 1, FractionSub(FractionSub(stretched, e), g), true);
            d = d2;
            e = stretched;
          }
        } else if (FractionLess(v, u)) {
          // They are farther apart than needed: the glyph takes the arriving
          // spacing on its left and shares the excess between its right
          // top and bottom margins.
          for (int f = 2; f <= ins; ++f) nat.Set(j + f, in->Get(i + f));
          Fraction h = Half(FractionSub(u, v));
          GrowSlot(&natR, r + 1, h);
          GrowSlot(&natR, r + outs + 1, h);
        }

        // Bottom: the glyph's bottom margin comes out of the space below it.
        Fraction below = Slot(in.get(), i + ins + 1);
        Fraction next = Slot(in.get(), i + ins + 2);
        Fraction own = Slot(&nat, j + ins + 1);
        Fraction g = Max0(FractionSub(own, below));
        Fraction rest = FractionSub(next, g);
        if (FractionLessInt(rest, 0)) {
          AddFill(&fills, k, w + ins, FractionNeg(rest), true);
          rest = FractionZero();
        }
        SetSlot(in.get(), i + ins + 2, rest);
      }
      if (ins > 0) {
        i += ins + 2;
        j += ins + 2;
      }
      if (outs > 0) r += outs + 2;
      w += ins;
    }

    void* last = in->Get(in->Count() - 1);
    nat.Push(last);
    if (natR.Count() < 2) {
      // A column without outputs is as tall on the right as on the left.
      SetSlot(&natR, 0, SlotSum(&nat, 0, nat.Count() - 1));
    } else {
      natR.Push(last);
    }

    TVec* boundary = JoinInputGaps(k, &nat);
    TVecPtr arriving(JoinInputGaps(k, in.get()));
    for (int m = boundary->Count(); m < arriving->Count(); ++m) boundary->Push(arriving->Get(m));
    FGaps->Push(boundary);
    out.reset(JoinOutputGaps(k, &natR));
  }
  FGaps->Push(out.release());

  // Back-propagation: deficits recorded at a column's left boundary open the
  // same space around the wires that lead to them, column by column.
  for (int K = n - 2; K >= 0; --K) {
    TVec* right = Gaps(K + 1);
    const TVec* column = Column(K);
    int wL = 0, wR = 0;
    Fraction p, s;
    for (int g = 0; g < column->Count(); ++g) {
      GlyphCode code = column->GetCode(g);
      int ins = GlyphInputs(code);
      int outs = GlyphOutputs(code);
      if (outs > 0) {
        SumFills(&fills, K + 1, wR, &p, &s);
        if (FractionGreaterInt(p, 0)) GrowSlot(right, wR, p);
        if (FractionGreaterInt(s, 0)) AddFill(&fills, K, wL, s, false);

        // Deficits between the glyph's outputs spread half above and half
        // below the glyph.
        std::vector<Fraction> pending(std::max(outs - 1, 0));
        Fraction sumP = FractionZero(), sumS = FractionZero();
        for (int m = 0; m <= outs - 2; ++m) {
          SumFills(&fills, K + 1, wR + m + 1, &pending[m], &s);
          sumP = FractionAdd(sumP, pending[m]);
          sumS = FractionAdd(sumS, s);
        }
        if (FractionGreaterInt(sumP, 0)) {
          for (int m = 0; m <= outs - 2; ++m) GrowSlot(right, wR + m + 1, pending[m]);
        }
        if (FractionGreaterInt(sumS, 0)) {
          AddFill(&fills, K, wL, Half(sumS), false);
          AddFill(&fills, K, wL + ins, Half(sumS), false);
        }
      }
      wL += ins;
      wR += outs;
    }
    SumFills(&fills, K + 1, wR, &p, &s);
    if (FractionGreaterInt(p, 0)) GrowSlot(right, wR, p);
    if (FractionGreaterInt(s, 0)) AddFill(&fills, K, wL, s, false);
  }

  TVec* left = Gaps(0);
  int inputs = 0;
  for (int g = 0; g < Column(0)->Count(); ++g) inputs += GlyphInputs(Column(0)->GetCode(g));
  for (int w = 0; w <= inputs; ++w) {
    Fraction p, s;
    SumFills(&fills, 0, w, &p, &s);
    if (FractionGreaterInt(p, 0)) GrowSlot(left, w, p);
  }

  FLayoutCanvas = canvas;
}

/*
 * Gives each area of the window one embedded proof, numbered from 1 in area order, and lists every
 * area as a card showing its proof's first step; the clock values passed in are not read.
 */
#include "xhack/show.h"

#include "proof/glyph.h"
#include "xhack/embedded_proofs.h"

struct TShow::TState {
  std::vector<TRect> Areas;
  std::vector<std::unique_ptr<TProof>> Proofs;
};

TShow::TShow(int, int, uint32_t) : FState(new TState) { InitGlyphTexts(); }

// The proofs are released before the glyph texts are freed.
TShow::~TShow() {
  FState.reset();
  FreeGlyphTexts();
}

void TShow::SetAreas(const std::vector<TRect>& areas, uint32_t) {
  FState->Areas = areas;
  FState->Proofs.clear();
  for (size_t i = 0; i < areas.size(); ++i)
    FState->Proofs.emplace_back(LoadEmbeddedProof(static_cast<int>(i) + 1));
}

void TShow::Advance(uint32_t) {}

uint32_t TShow::NextDue(uint32_t) const { return 100; }

std::vector<TCardView> TShow::Cards() const {
  std::vector<TCardView> cards;
  for (size_t i = 0; i < FState->Areas.size(); ++i) {
    TCardView card;
    card.Bounds = FState->Areas[i];
    // When no proof was loaded, the card keeps a null grid and shows blank.
    if (TProof* proof = FState->Proofs[i].get()) {
      card.Grid = proof->Step(0)->Grid;
      card.Region = proof->Step(0)->Region;
    }
    cards.push_back(card);
  }
  return cards;
}

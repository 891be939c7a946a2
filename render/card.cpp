#include "render/card.h"

#include <algorithm>

bool CardTargetRect(int cardWidth, int cardHeight, int gridWidth, int gridHeight, TRect* rect) {
  int w8 = cardWidth * 8 / 10, h8 = cardHeight * 8 / 10;
  int mx = cardWidth / 10, my = cardHeight / 10;
  if (gridWidth == 0 || gridHeight == 0) return false;
  double s = std::min(static_cast<double>(w8) / gridWidth, static_cast<double>(h8) / gridHeight);
  if (s > 100) s = 100;
  int gw = static_cast<int>(gridWidth * s);
  int gh = static_cast<int>(gridHeight * s);
  *rect = TRect{(w8 - gw) / 2 + mx, (h8 - gh) / 2 + my, (w8 + gw) / 2 + mx, (h8 + gh) / 2 + my};
  return true;
}

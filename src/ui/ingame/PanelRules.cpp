/*
 * Decides what the panel shows or picks from plain values passed in, so the rules need no scene.
 * Only the booster offer keeps state between calls; the rest depend on their arguments alone.
 */
#include "ui/ingame/PanelRules.h"

#include <algorithm>
#include <cmath>

namespace zoble {

GoalIconView GoalIconFor(int collectType, int count, bool roadConnected, int boardRescueCount, bool fromEditor) {
  GoalIconView v;
  if (collectType == kCollectTansymoorConnect) {
    v.countVisible = false;
    v.check = roadConnected;
    return v;
  }
  const int c = std::max(0, count);
  const int shown = (collectType == kCollectRescueFriend && !fromEditor) ? boardRescueCount : c;
  v.countText = std::to_string(shown);
  v.pulse = true;
  // The check follows the goal's own count, not the number shown, which on the rescue goal comes
  // from the board.
  v.check = c == 0;
  return v;
}

std::string GameOverGoalRowText(int remaining, int required) {
  return "<color=#ff0000ff>" + std::to_string(std::max(0, remaining)) + " </color>/" +
         std::to_string(std::max(0, required));
}

bool AdBoosterOffer::SetActive(bool active, bool inEditor, const std::function<float()>& random01) {
  // Once used, the offer stays hidden and draws nothing new, so its direction and sprite remain
  // those that were used.
  if (pressed_) return visible_;
  if (active) {
    horizontal_ = random01() < 0.5f;
    sprite_ = std::clamp(static_cast<int>(random01() * 6.f), 0, 5);
  }
  visible_ = active && !inEditor;
  return visible_;
}

int HintBoosterType(const std::vector<int>& stock) {
  // The order of this list is the priority. The size test lets a short stock list count as no
  // stock.
  for (int t : {kBoosterCandyPack, kBoosterHBomb, kBoosterVBomb})
    if (t < static_cast<int>(stock.size()) && stock[t] > 0) return t;
  return kBoosterHammer;
}

int BarIndexOf(const std::vector<int>& bar, int type) {
  for (size_t i = 0; i < bar.size(); ++i)
    if (bar[i] == type) return static_cast<int>(i);
  return -1;
}

std::vector<std::uint8_t> BuildBoardMask(int w, int h, const MaskRect& r) {
  std::vector<std::uint8_t> a(static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)), 255);
  // Whole pixels inside [left, right] x [bottom, top]; the clear hole is filled row by row.
  const int x0 = std::max(0, static_cast<int>(std::ceil(r.left)));
  const int x1 = std::min(w - 1, static_cast<int>(std::floor(r.right)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(r.bottom)));
  const int y1 = std::min(h - 1, static_cast<int>(std::floor(r.top)));
  // Without this return an empty column range could hand std::fill a reversed range. A hole from
  // 1.2 to 3.8 clears columns 2 and 3.
  if (x0 > x1) return a;
  for (int y = y0; y <= y1; ++y) std::fill(a.begin() + y * w + x0, a.begin() + y * w + x1 + 1, 0);
  return a;
}

}  // namespace zoble

/*
 * Builds goal icons by copying the shape layers of board sprites, scaled and re-centred, into new
 * 80-pixel sprites. The table pairs a collect token with its source sprites; RegisterGoalIcons
 * makes sure those sprites are in the shared sheet, then passes the rows one by one to
 * RegisterGoalIcon. The board sprites must come first, because an icon copies their layers when it
 * is registered.
 */
#include "content/ingame/GoalIcons.h"

#include <algorithm>
#include <string>

#include "content/board/BoardSprites.h"
#include "engine/render/SpriteDesc.h"

namespace zoble::content {

using namespace zoble::engine;

namespace {

constexpr int kIcon = 80;
// A board cell (68 sprite pixels) spans this much of the icon.
constexpr float kCell = 74;
constexpr float kPieceScale = 1.1f;  // a piece rests at 1.1 of its canvas on the board

// Colour letters of the board's sprite names, in the order of the 1-based colour numbers.
const char* const kLetters[6] = {"R", "O", "Y", "G", "B", "P"};

// Moves a layer from its sprite's centre to the icon's and scales its lengths by `k`. With k =
// 74/68, a layer 10 pixels right of the source's centre lands at 40 + 10.9. Path points are
// offsets from the layer's centre, so they are scaled but not shifted.
ShapeLayer Fitted(ShapeLayer l, float k, float fromCx, float fromCy) {
  l.cx = kIcon / 2.f + (l.cx - fromCx) * k;
  l.cy = kIcon / 2.f + (l.cy - fromCy) * k;
  l.w *= k;
  l.h *= k;
  l.radius *= k;
  if (l.kind == ShapeKind::Ring) l.inner *= k;  // a ring's band is in pixels; other kinds keep shares
  l.outlineWidth *= k;
  l.stripeWidth *= k;
  l.glowRadius *= k;
  l.shadowBlur *= k;
  l.shadowX *= k;
  l.shadowY *= k;
  l.fontSize *= k;
  for (auto& p : l.path) p = {p.first * k, p.second * k};
  return l;
}

struct Row {
  std::string token;
  std::vector<GoalIconLayer> layers;
};

// Every collect kind the board can show, with the board sprites of its icon.
std::vector<Row> Table() {
  std::vector<Row> t = {
      {"J", {{"board/jelly"}}},
      {"B", {{"board/rock_1"}}},
      {"B1", {{"board/rock_1"}}},
      {"B2", {{"board/rock_2"}}},
      {"O1", {{"board/piece_R", kPieceScale}, {"board/jail"}}},
      {"O2", {{"board/crunky_2"}}},
      {"O2.1", {{"board/crunky_1"}}},
      {"O2.2", {{"board/crunky_2"}}},
      {"O2.3", {{"board/crunky_3"}}},
      {"O11", {{"board/drink_B3"}}},
      {"N0D", {{"board/bringdown_hat", kPieceScale}}},
      {"N0O", {{"board/cracker", kPieceScale}}},
      {"N0B", {{"board/bomb_R", kPieceScale}}},
      {"N0H", {{"board/hbomb_R", kPieceScale}}},
      {"N0V", {{"board/vbomb_R", kPieceScale}}},
      {"N0W", {{"board/rainbow", kPieceScale}}},
      {"N0L", {{"board/smallcandy", kPieceScale}}},
      {"O13", {{"board/numchoc_block1"}}},
      {"O4", {{"board/crow"}}},
      {"O7", {{"board/magical_crow"}}},
      {"O6", {{"board/pastrybag"}}},
      {"O8", {{"board/dig_1_1"}}},
      {"O8.1", {{"board/dig_7_1"}}},
      {"O8.2", {{"board/dig_6_1"}}},
      {"O8.3", {{"board/dig_5_1"}}},
      {"N0P", {{"board/pocket"}}},
      {"RB", {{"board/gingerman"}}},
      {"O5", {{"board/gingerman"}}},
      {"N0R", {{"board/piece_G", kPieceScale}, {"board/chameleon"}}},
  };
  // Colour k takes letter k - 1: "O11.2" shows "board/drink_O3".
  for (int k = 1; k <= 6; ++k)
    t.push_back({"O11." + std::to_string(k), {{std::string("board/drink_") + kLetters[k - 1] + "3"}}});
  // Count 0 borrows the picture of count 1, so "O13.0" and "O13.1" look alike.
  for (int k = 0; k <= 6; ++k) t.push_back({"O13." + std::to_string(k), {{"board/numchoc_block" + std::to_string(std::max(k, 1))}}});
  return t;
}

}  // namespace

// When no source sprite is found nothing is registered, so a picture already held under that name
// stays.
bool RegisterGoalIcon(const std::string& token, const std::vector<GoalIconLayer>& layers) {
  auto& sheet = SpriteSheet::Instance();
  SpriteDesc icon("UI/CollectIcon/" + token, kIcon, kIcon);
  bool any = false;
  for (const GoalIconLayer& layer : layers) {
    const SpriteDesc* src = sheet.Find(layer.sprite);
    if (!src) continue;
    const float k = kCell / 68.f * layer.scale;
    for (const ShapeLayer& l : src->layers) icon.Add(Fitted(l, k, src->width / 2.f, src->height / 2.f));
    any = true;
  }
  if (any) sheet.Register(std::move(icon));
  return any;
}

// One sprite stands for each set in the check, so a set already in the sheet is not registered
// again.
void RegisterGoalIcons() {
  if (!SpriteSheet::Instance().Has("board/piece_R")) RegisterBoardSprites();
  if (!SpriteSheet::Instance().Has("board/crow")) RegisterObstacleSprites();
  for (const Row& r : Table()) RegisterGoalIcon(r.token, r.layers);
}

// Read from the table alone, so a token is listed even if its icon could not be drawn.
std::vector<std::string> GoalIconTokens() {
  std::vector<std::string> out;
  for (const Row& r : Table()) out.push_back(r.token);
  return out;
}

}  // namespace zoble::content

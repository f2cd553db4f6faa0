/*
 * Chooses one swap on a running level and plays it. PlayOneMove lists the swaps, works out from
 * the level data and the remaining target counts which goals are still open, and hands both to
 * PickMove. The index that comes back, drawn at random or by the highest Worth, is sent to the
 * runner as a swipe.
 */
#include "Players.h"

#include <algorithm>

#include "engine/Time.h"
#include "foundation/Side.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"

namespace zoble::balance {

using engine::Random;

const char* PlayerName(PlayerKind k) { return k == PlayerKind::Auto ? "auto" : "random"; }

namespace {

// What a greedy player sees in a swap: specials first, as a player who knows the game would.
int Worth(const Move& m, const bool (&wanted)[6], bool bringDown) {
  if (!m.solution) return 1000;  // two specials swapped together
  const Solution& s = *m.solution;
  int w = m.potencial * 4;
  if (s.itemBlock51Count > 0) w += 400;
  else if (s.itemBlock33Count > 0) w += 220;
  else if (s.itemBlock41Count > 0) w += 200;
  // A wanted colour with a count of 3 adds 90, still below the 200 of the smallest special bonus.
  if (s.color >= 0 && s.color < 6 && wanted[s.color]) w += 60 + s.count * 10;
  // Low matches shake more of the board down, which is what bring-down goals need.
  if (bringDown) w += (8 - std::min(m.fromY, m.toY)) * 6;
  return w;
}

}  // namespace

int PickMove(PlayerKind kind, const std::vector<Move>& moves, const bool (&wanted)[6], bool bringDown) {
  if (moves.empty()) return -1;
  const int n = static_cast<int>(moves.size());
  if (kind == PlayerKind::Random) return Random::Range(0, n);
  int best = -1, ties = 0, bestWorth = 0;
  for (int i = 0; i < n; ++i) {
    const int w = Worth(moves[static_cast<size_t>(i)], wanted, bringDown);
    if (best < 0 || w > bestWorth) {
      best = i;
      bestWorth = w;
      // The k-th equal replaces the choice with chance 1/k: of three equals the last wins a third,
      // the first two share the rest.
      ties = 1;
    } else if (w == bestWorth && Random::Range(0, ++ties) == 0) {
      best = i;  // an even pick among equals
    }
  }
  return best;
}

bool PlayOneMove(PlayerKind kind, playtest::LevelRunner& r) {
  GameMain& g = r.gm();
  auto moves = g.FindMoves(false);
  bool wanted[6] = {};
  bool bringDown = false;
  if (MapData::main)
    for (const auto& c : MapData::main->collectBlocks) {
      if (c.blockType.empty()) continue;
      const int t = static_cast<int>(c.GetCollectBlockType());
      // A type beyond the end of the count array counts as finished, not as an error.
      const bool left = t >= 0 && t < static_cast<int>(g.countOfEachTargetCount.size()) && g.countOfEachTargetCount[static_cast<size_t>(t)] > 0;
      if (t >= 0 && t < 6 && left) wanted[t] = true;
      if (c.GetCollectBlockType() == CollectBlockType::BringDown && left) bringDown = true;
    }
  const int i = PickMove(kind, moves, wanted, bringDown);
  if (i < 0) return false;
  const Move& m = moves[static_cast<size_t>(i)];
  if (m.toX > m.fromX) r.Swipe(m.fromX, m.fromY, Side::Right);
  else r.Swipe(m.fromX, m.fromY, Side::Top);
  return true;
}

}  // namespace zoble::balance

// Every level of the catalogue, played to its end by the greedy autoplayer (the balance tool's player,
// tools/balance) with several seeds: the level must end (won or lost) without a crash or a stuck
// board, its result must agree with its goals, and some seed must win it. The levels are those of the
// catalogue's sources (the build counts them), and a test checks that the packaged catalogue holds
// exactly those.
//
// Cost per level is bounded: a fixed number of seeds, each cut off at a fixed number of frames
// (a level that runs longer is a fault), so each level added costs about the same as one more test.
//
// ZOBLE_SOAK_SEEDS sets the number of seeds per level (seeds 1..N). The default keeps the CI run short;
// a long soak by hand:  ZOBLE_SOAK_SEEDS=50 build/release/tests/soak/test_soak
// (ZOBLE_SOAK_VERBOSE=1 prints every seed's moves and the goal pieces left.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "board/BoardManager.h"
#include "board/SlotGravity.h"
#include "data/ServerDataTable.h"
#include "leveldata/MapData.h"
#include "play/AnimationAssistant.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZOBLE_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOBLE_SOAK_SANITIZED 1
#endif
#endif

namespace zoble {
namespace {

using playtest::AutoPlayer;
using playtest::LevelResult;
using playtest::LevelRunner;

constexpr int kLevels = ZOBLE_CATALOGUE_LEVELS;
static_assert(kLevels >= 40, "the catalogue's level sources were not counted");

int SeedsAsked() {
  const char* v = std::getenv("ZOBLE_SOAK_SEEDS");
  return v ? std::max(std::atoi(v), 0) : 0;
}

int SeedCount() {
  if (const int n = SeedsAsked()) return n;
#ifdef ZOBLE_SOAK_SANITIZED
  return 1;  // the sanitised build runs about forty times slower
#else
  return 8;
#endif
}

// Whether the run checks that some seed wins. The sanitised build's default run is too short for
// that (it looks for memory and undefined-behaviour faults); the release run checks it.
bool ChecksWins() {
#ifdef ZOBLE_SOAK_SANITIZED
  return SeedsAsked() > 0;
#else
  return true;
#endif
}

// Frames (at 50 per second) a whole level may take, bonus time and result included.
constexpr int kLevelFrames = 60 * 60 * 50;
// Frames one turn may take to settle after a move.
constexpr int kTurnFrames = 3000;

struct Outcome {
  LevelResult result = LevelResult::Playing;
  int movesMade = 0;
  int goalsLeft = 0;  ///< goal pieces still wanted when the level ended
  std::string fault;  ///< empty when the level ran cleanly
  bool noArrangement = false;  ///< lost because the reshuffle found no arrangement with a move
};

// The result as the player meets it: the clear request sent for the level, or the game-over popup's
// sound; both or neither is a fault.
std::string ResultFault(const LevelRunner& r, LevelResult& seen) {
  const bool cleared = r.host.CountOf("game_end") > 0;
  bool failed = false;
  for (const auto& c : r.host.calls)
    if (c.name == "Sound" && !c.args.empty() && c.args[0] == "GameFailPopup") failed = true;
  if (cleared == failed) return cleared ? "the level was both cleared and failed" : "the level showed no result";
  seen = cleared ? LevelResult::Won : LevelResult::Lost;
  return "";
}

// Plays a level as the autoplayer does, checking the board after every settled turn.
Outcome PlayOnce(int gid, uint32_t seed) {
  test::HarnessOptions opt;
  opt.seed = seed;
  test::Harness h(opt);
  MapData::ReceiveServerGameData({});
  if (!ServerDataTable::LoadGameLevelDataFromLocalFile() || !ServerDataTable::LoadGameMapDataFromLocalFile())
    return {LevelResult::Playing, 0, 0, "the packaged catalogue did not load"};
  LevelRunner r(h);
  r.StartFromCatalogue(gid);
  AutoPlayer player(r, AutoPlayer::Style::Greedy);
  Outcome out;
  const long end = h.frame() + kLevelFrames;
  int idle = 0;  // consecutive frames with no legal move found on a settled board
  while (r.Result() == LevelResult::Playing) {
    if (h.frame() >= end) {
      out.fault = "the level did not end within the frame limit";
      return out;
    }
    if (!r.WaitSettled(kTurnFrames)) {
      std::ostringstream s;
      const GameMain& g = r.gm();
      s << "the turn did not settle after " << out.movesMade << " moves (animate " << g.animate << ", matching "
        << g.matching << ", gravity " << g.gravity << ", rolling " << g.rolling << ", turn end "
        << g.isTurnResultEnd << ", lock drop " << g.isLockDrop << ")";
      out.fault = s.str();
      return out;
    }
    if (r.Result() != LevelResult::Playing) break;
    // Goal items may still be flying to the panel (play goes on meanwhile); they must land.
    if (!r.CountersZero()) r.StepUntil([&] { return r.CountersZero() || r.Result() != LevelResult::Playing; }, kTurnFrames);
    if (r.Result() != LevelResult::Playing) break;
    if (!r.CountersZero()) {
      const GameMain& g = r.gm();
      std::ostringstream s;
      s << "busy counters left on a settled board after " << out.movesMade << " moves (milk "
        << g.fillingMilkEffectCount << ", move effects " << g.throwingMoveEffectCount << ", collect items "
        << g.throwingCollectItemCount << ", lock drop " << g.isLockDrop << ")";
      out.fault = s.str();
      return out;
    }
    const int before = r.Moves();
    if (!player.PlayOneMove()) {
      // A board without a move reshuffles by itself; one that never does is stuck.
      if (++idle > 600) {
        out.fault = "no legal move and no reshuffle";
        return out;
      }
      r.Step(1);
      continue;
    }
    idle = 0;
    r.StepUntil([&] { return r.Moves() != before || r.Result() != LevelResult::Playing; }, 60);
    if (r.Moves() != before) ++out.movesMade;
  }
  if (!r.PlayOut(static_cast<int>(std::max<long>(end - h.frame(), 1)) + kTurnFrames)) {
    out.fault = "the result was decided but the level never closed";
    return out;
  }
  out.result = r.Result();
  out.noArrangement = out.result == LevelResult::Lost && r.gm().failReason == GameFailResultReason::ShuffleLimit;
  for (int left : r.gm().countOfEachTargetCount) out.goalsLeft += std::max(left, 0);
  LevelResult seen = LevelResult::Playing;
  out.fault = ResultFault(r, seen);
  if (!out.fault.empty()) return out;
  if (seen != out.result) {
    out.fault = "the play flags tell another result than the player was shown";
    return out;
  }
  // A level is won exactly when every goal is met.
  if (seen == LevelResult::Won && out.goalsLeft > 0) {
    out.fault = "won with " + std::to_string(out.goalsLeft) + " goal pieces left";
    return out;
  }
  if (seen == LevelResult::Lost && out.goalsLeft == 0) {
    out.fault = "lost with every goal met";
    return out;
  }
  if (!r.StepUntil([&] { return r.CountersZero(); }, kTurnFrames)) {
    const GameMain& g = r.gm();
    std::ostringstream s;
    s << "busy counters left after the result (animate " << g.animate << ", matching " << g.matching
      << ", gravity " << g.gravity << ", rolling " << g.rolling << ", milk " << g.fillingMilkEffectCount
      << ", move effects " << g.throwingMoveEffectCount << ", collect items " << g.throwingCollectItemCount
      << ", lock drop " << g.isLockDrop << ")";
    out.fault = s.str();
  }
  return out;
}

class LevelSoak : public ::testing::TestWithParam<int> {};

TEST_P(LevelSoak, EndsCleanlyAndSomeSeedWins) {
  const int gid = GetParam();
  const int seeds = SeedCount();
  int wins = 0;
  std::string record;
  for (int seed = 1; seed <= seeds; ++seed) {
    // Every gravity step skipped as idle is checked against the full step (which changes nothing).
    SlotGravity::checkIdle = true;
    SlotGravity::idleMisses = 0;
    const Outcome o = PlayOnce(gid, static_cast<uint32_t>(seed));
    SlotGravity::checkIdle = false;
    EXPECT_TRUE(o.fault.empty()) << "level " << gid << " seed " << seed << ": " << o.fault;
    EXPECT_EQ(SlotGravity::idleMisses, 0) << "level " << gid << " seed " << seed
                                          << ": cells skipped as idle had a piece to move";
    // The pieces of a shipped level can always be shuffled into a move: a level with moves left never
    // ends on a reshuffle that found no arrangement.
    EXPECT_FALSE(o.noArrangement) << "level " << gid << " seed " << seed << " was lost on a failed reshuffle";
    if (o.result == LevelResult::Won) ++wins;
    if (std::getenv("ZOBLE_SOAK_VERBOSE"))
      std::printf("level %d seed %d: %s after %d moves, %d goal pieces left\n", gid, seed,
                  o.result == LevelResult::Won ? "won" : "lost", o.movesMade, o.goalsLeft);
    record += o.result == LevelResult::Won ? 'W' : o.result == LevelResult::Lost ? 'L' : '?';
  }
  std::printf("level %d: %d of %d seeds won  %s\n", gid, wins, seeds, record.c_str());
  RecordProperty("wins", wins);
  RecordProperty("seeds", seeds);
  if (ChecksWins()) {
    EXPECT_GT(wins, 0) << "level " << gid << " was never won by the autoplayer over " << seeds << " seeds: " << record;
  }
}

TEST(LevelSoakCatalogue, EveryPackagedLevelIsSoaked) {
  test::Harness h;
  MapData::ReceiveServerGameData({});
  ASSERT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
  ASSERT_TRUE(ServerDataTable::LoadGameMapDataFromLocalFile());
  EXPECT_EQ(MapData::LevelCount(), kLevels) << "the packaged catalogue holds other levels than its sources";
  for (int gid = 1; gid <= kLevels; ++gid) EXPECT_TRUE(MapData::HasServerMapData(gid)) << "level " << gid;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LevelSoak, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace zoble

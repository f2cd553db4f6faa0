// zoble-balance: plays each level of the catalogue many times headless, with a greedy autoplayer and
// with a weak random-swap player, and reports per level the win rate, the moves left, the score
// distribution and the stars, with star targets suggested from the autoplayer's scores.
//
//   zoble-balance [--runs N] [--levels A-B] [--seed S] [--probe] [--csv FILE]
//
// --probe plays each level with its goals as large as its board allows (colour goals eight times, bring-
// down goals three times larger) and three times the moves, and reports for goal scales from 0.5 to 6
// how many moves each player needed (quantiles): the figures to choose a level's moves and goals from. The catalogue is read from the build's packaged tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/ServerDataTable.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

namespace zoble::balance {
namespace {

using playtest::AutoPlayer;
using playtest::LevelResult;
using playtest::LevelRunner;

constexpr int kLevelFrames = 60 * 60 * 50;
constexpr int kTurnFrames = 3000;
constexpr int kProbeGoalScale = 8;
const double kScales[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0};

enum class PlayerKind { Auto, Random };
const char* PlayerName(PlayerKind k) { return k == PlayerKind::Auto ? "auto" : "random"; }

struct Goal {
  std::string token;
  int count = 0;
  int type = -1;  // CollectBlockType
  int cap = 0;    // the most the board allows (obstacles it holds; jelly: cells it can spread to); 0: no limit
  bool colour() const { return type >= 0 && type < 6; }
  /// The count of the goal scaled, within what the board allows.
  int Scaled(double scale) const {
    const int want = static_cast<int>(std::ceil(count * scale));
    return cap > 0 ? std::min(want, cap) : want;
  }
};

struct Run {
  bool won = false;
  bool fault = false;
  int movesMade = 0;
  int movesLeft = 0;
  int score = 0;
  int stars = 0;
  std::vector<std::vector<int>> collected;  // after each move, pieces collected per goal
};

struct Options {
  int runs = 20;
  int first = 1, last = 40;
  unsigned seed = 1;
  bool probe = false;
  std::string csv;
};

std::vector<Goal> GoalsOf(const PacketGameLevelData& l) {
  std::vector<Goal> out;
  std::stringstream s(l.collect_data);
  std::string item;
  while (std::getline(s, item, ',')) {
    const auto colon = item.rfind(':');
    if (colon == std::string::npos) continue;
    Goal g;
    g.token = item.substr(0, colon);
    g.count = std::atoi(item.substr(colon + 1).c_str());
    g.type = static_cast<int>(MapDataCollectBlock::GetCollectBlockTypeFromString(g.token));
    out.push_back(g);
  }
  return out;
}

int CountCells(const MapBoardData& b, const std::function<bool(int, int)>& pred) {
  int n = 0;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (b.slots(x, y) && pred(x, y)) ++n;
  return n;
}

// What the level's first board allows of each goal kind.
void SetCaps(int gid, std::vector<Goal>& goals) {
  auto level = MapData::Create(gid);
  if (!level || level->listBoardData.empty()) return;
  const MapBoardData& b = *level->listBoardData.front();
  auto blocks = [&](IBlockType lo, IBlockType hi) {
    return CountCells(b, [&](int x, int y) { return b.blocks(x, y) >= lo && b.blocks(x, y) <= hi; });
  };
  for (Goal& g : goals) {
    switch (static_cast<CollectBlockType>(g.type)) {
      case CollectBlockType::ChocolateJail: g.cap = blocks(IBlockType::ChocolateJail, IBlockType::ChocolateJail); break;
      case CollectBlockType::Crunky: g.cap = blocks(IBlockType::Crunky_HP1, IBlockType::Crunky_HP3); break;
      case CollectBlockType::CarbonatedDrink: g.cap = blocks(IBlockType::SpriteDrink_1_HP1, IBlockType::SpriteDrink_6_HP3); break;
      case CollectBlockType::RockCandy: g.cap = CountCells(b, [&](int x, int y) { return b.rockCandyTile(x, y) > 0; }); break;
      case CollectBlockType::Jelly: g.cap = CountCells(b, [&](int x, int y) { return !b.jellyTile(x, y); }); break;
      default: break;
    }
    if (g.cap > 0) g.cap = std::max(g.cap, g.count);
  }
}

std::string CollectText(const std::vector<Goal>& goals) {
  std::string t;
  for (const Goal& g : goals) t += (t.empty() ? "" : ",") + g.token + ":" + std::to_string(g.count);
  return t;
}

int Remaining(const LevelRunner& r, const Goal& g) {
  const auto& c = r.gm().countOfEachTargetCount;
  return g.type >= 0 && g.type < static_cast<int>(c.size()) ? std::max(c[static_cast<size_t>(g.type)], 0) : 0;
}

bool LoadCatalogue() {
  MapData::ReceiveServerGameData({});
  return ServerDataTable::LoadGameLevelDataFromLocalFile() && ServerDataTable::LoadGameMapDataFromLocalFile();
}

Run PlayOnce(int gid, PlayerKind kind, unsigned seed, bool probe) {
  test::HarnessOptions opt;
  opt.seed = seed;
  test::Harness h(opt);
  Run out;
  if (!LoadCatalogue()) {
    out.fault = true;
    return out;
  }
  auto& level = MapData::dicServerGameData.at(gid);
  std::vector<Goal> goals = GoalsOf(level);
  if (probe) {
    // Every goal as large as the board allows (colour and bring-down goals several times larger), so
    // each run shows how many moves any smaller goal takes.
    SetCaps(gid, goals);
    for (Goal& g : goals) g.count = g.cap > 0 ? g.cap : g.count * (g.colour() ? kProbeGoalScale : 3);
    level.collect_data = CollectText(goals);
    level.move_count = std::min(99, level.move_count * 3);
  }
  LevelRunner r(h);
  r.StartFromCatalogue(gid);
  AutoPlayer player(r, kind == PlayerKind::Auto ? AutoPlayer::Style::Greedy : AutoPlayer::Style::Random);
  const long end = h.frame() + kLevelFrames;
  int idle = 0;
  while (r.Result() == LevelResult::Playing && h.frame() < end) {
    if (!r.WaitSettled(kTurnFrames)) break;
    if (r.Result() != LevelResult::Playing) break;
    if (!r.CountersZero())
      r.StepUntil([&] { return r.CountersZero() || r.Result() != LevelResult::Playing; }, kTurnFrames);
    if (r.Result() != LevelResult::Playing) break;
    const int before = r.Moves();
    if (!player.PlayOneMove()) {
      if (++idle > 600) break;
      r.Step(1);
      continue;
    }
    idle = 0;
    r.StepUntil([&] { return r.Moves() != before || r.Result() != LevelResult::Playing; }, 60);
    if (r.Moves() == before) continue;
    ++out.movesMade;
    // The pieces of this move's cascade are counted once it settles.
    r.WaitSettled(kTurnFrames);
    std::vector<int> got;
    for (const Goal& g : goals) got.push_back(g.count - Remaining(r, g));
    out.collected.push_back(std::move(got));
  }
  out.movesLeft = r.Moves();
  if (r.Result() == LevelResult::Playing) {
    out.fault = true;
    return out;
  }
  out.won = r.Result() == LevelResult::Won;
  r.PlayOut(kLevelFrames);
  out.score = r.Score();
  if (out.won) {
    const auto& pts = MapData::main->scorePoint;
    out.stars = std::max(1, static_cast<int>(std::count_if(pts.begin(), pts.end(), [&](int p) { return out.score >= p; })));
  }
  return out;
}

double Quantile(std::vector<int> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const size_t lo = static_cast<size_t>(std::floor(at));
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

int RoundDown(double v, int step) { return std::max(step, static_cast<int>(v / step) * step); }

// Moves a run needed to reach the goals scaled by `scale` (colour goals only; others as they are),
// or a large number when it never did.
int MovesNeeded(const Run& run, const std::vector<Goal>& goals, double scale) {
  for (size_t m = 0; m < run.collected.size(); ++m) {
    bool all = true;
    for (size_t i = 0; i < goals.size(); ++i) {
      if (run.collected[m][i] < goals[i].Scaled(scale)) all = false;
    }
    if (all) return static_cast<int>(m) + 1;
  }
  return 999;
}

int Main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--runs") o.runs = std::max(1, std::atoi(next().c_str()));
    else if (a == "--seed") o.seed = static_cast<unsigned>(std::strtoul(next().c_str(), nullptr, 10));
    else if (a == "--probe") o.probe = true;
    else if (a == "--csv") o.csv = next();
    else if (a == "--levels") {
      const std::string v = next();
      const auto dash = v.find('-');
      o.first = std::atoi(v.substr(0, dash).c_str());
      o.last = dash == std::string::npos ? o.first : std::atoi(v.substr(dash + 1).c_str());
    } else {
      std::fprintf(stderr, "usage: zoble-balance [--runs N] [--levels A-B] [--seed S] [--probe] [--csv FILE]\n");
      return a == "--help" ? 0 : 2;
    }
  }
  if (!std::getenv("ZOBLE_ASSETS_DIR")) setenv("ZOBLE_ASSETS_DIR", ZOBLE_BALANCE_ASSETS_DIR, 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  std::ofstream csv;
  if (!o.csv.empty()) {
    csv.open(o.csv);
    csv << (o.probe ? "level,player,run,scale,moves_needed\n" : "level,player,run,won,moves_made,moves_left,score,stars\n");
  }
  if (o.probe)
    std::printf("level player scale goals | moves needed p10 p25 p50 p75 p90 | never\n");
  else
    std::printf("%-5s %-22s %5s | %-6s %8s %6s %20s %-11s | %-6s %8s %6s %-11s | %s\n", "level", "goals", "moves",
                "player", "win", "left", "score p25/p50/p75", "stars 0123", "player", "win", "left", "stars 0123",
                "suggested stars");
  for (int gid = o.first; gid <= o.last; ++gid) {
    std::vector<Goal> goals;
    int moves = 0;
    {
      test::Harness h;
      if (!LoadCatalogue() || !MapData::dicServerGameData.count(gid)) {
        std::fprintf(stderr, "level %d is not in the catalogue\n", gid);
        continue;
      }
      goals = GoalsOf(MapData::dicServerGameData.at(gid));
      moves = MapData::dicServerGameData.at(gid).move_count;
      SetCaps(gid, goals);
    }
    std::string line;
    char buf[512];
    std::vector<int> autoScores;
    for (PlayerKind kind : {PlayerKind::Auto, PlayerKind::Random}) {
      std::vector<Run> runs;
      for (int k = 0; k < o.runs; ++k) {
        runs.push_back(PlayOnce(gid, kind, o.seed + static_cast<unsigned>(k) * 7919u, o.probe));
        const Run& r = runs.back();
        if (csv.is_open() && !o.probe)
          csv << gid << "," << PlayerName(kind) << "," << k << "," << r.won << "," << r.movesMade << "," << r.movesLeft
              << "," << r.score << "," << r.stars << "\n";
      }
      if (o.probe) {
        for (double scale : kScales) {
          std::vector<int> need;
          int never = 0;
          for (size_t k = 0; k < runs.size(); ++k) {
            const int n = MovesNeeded(runs[k], goals, scale);
            need.push_back(n);
            if (csv.is_open()) csv << gid << "," << PlayerName(kind) << "," << k << "," << scale << "," << n << "\n";
            if (n >= 999) ++never;
          }
          std::vector<Goal> scaled = goals;
          for (Goal& g : scaled) g.count = g.Scaled(scale);
          std::printf("%d %s %.2f %s | %.0f %.0f %.0f %.0f %.0f | %d\n", gid, PlayerName(kind), scale,
                      CollectText(scaled).c_str(), Quantile(need, 0.1), Quantile(need, 0.25), Quantile(need, 0.5),
                      Quantile(need, 0.75), Quantile(need, 0.9), never);
        }
        std::fflush(stdout);
        continue;
      }
      int wins = 0, faults = 0;
      std::array<int, 4> stars{};
      std::vector<int> scores, left;
      for (const Run& r : runs) {
        if (r.fault) ++faults;
        if (r.won) {
          ++wins;
          left.push_back(r.movesLeft);
          if (kind == PlayerKind::Auto) autoScores.push_back(r.score);
        }
        scores.push_back(r.score);
        ++stars[static_cast<size_t>(r.stars)];
      }
      char starText[32];
      std::snprintf(starText, sizeof starText, "%d/%d/%d/%d", stars[0], stars[1], stars[2], stars[3]);
      if (kind == PlayerKind::Auto) {
        std::snprintf(buf, sizeof buf, "%-6s %7.0f%% %6.1f %6.0f/%6.0f/%6.0f %-11s", PlayerName(kind),
                      100.0 * wins / o.runs, Quantile(left, 0.5), Quantile(scores, 0.25), Quantile(scores, 0.5),
                      Quantile(scores, 0.75), starText);
      } else {
        std::snprintf(buf, sizeof buf, "%-6s %7.0f%% %6.1f %-11s", PlayerName(kind), 100.0 * wins / o.runs,
                      Quantile(left, 0.5), starText);
      }
      line += (line.empty() ? "" : " | ") + std::string(buf);
      if (faults) line += " (" + std::to_string(faults) + " runs did not end)";
    }
    if (o.probe) continue;
    // Star targets from the autoplayer's winning scores: one star for nearly every win, two for
    // about half, three for about one win in four.
    std::string suggest = "-";
    if (autoScores.size() >= 3) {
      const int s1 = RoundDown(Quantile(autoScores, 0.1), 1000);
      const int s2 = std::max(s1 + 1000, RoundDown(Quantile(autoScores, 0.5), 1000));
      const int s3 = std::max(s2 + 1000, RoundDown(Quantile(autoScores, 0.75), 1000));
      suggest = std::to_string(s1) + "/" + std::to_string(s2) + "/" + std::to_string(s3);
    }
    std::printf("%-5d %-22s %5d | %s | %s\n", gid, CollectText(goals).c_str(), moves, line.c_str(), suggest.c_str());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace
}  // namespace zoble::balance

int main(int argc, char** argv) { return zoble::balance::Main(argc, argv); }

// Reading a level catalogue of 1,000 levels with 1,500 boards from its record texts into the level
// model, and writing the model back to record texts.
#include <benchmark/benchmark.h>

#include <random>

#include "leveldata/MapData.h"

namespace {

using namespace zoble;

// A varied board as the editor would save it: holes, obstacles, features, generators and drop lists.
MapBoardData MakeBoard(std::mt19937& rng) {
  MapBoardData b;
  auto roll = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  static const IBlockType kBlocks[] = {IBlockType::ChocolateJail, IBlockType::Crunky_HP2, IBlockType::Crow,
                                       IBlockType::CandyFactory_3, IBlockType::NumberChocolate_2,
                                       IBlockType::SpriteDrink_4_HP2, IBlockType::Digging_HP2_Bomb1};
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      // One roll settles what the cell holds: a hole below 8, a simple chip from 8 to 29, an HBomb
      // from 30 to 33, a block from 40 to 54. The features below have rolls of their own and can
      // pile up on one cell, but a hole skips them all.
      const int r = roll(100);
      if (r < 8) {
        b.slots(x, y) = false;
        continue;
      }
      if (r < 30) b.SetChip(x, y, ChipType::SimpleChip, 1 + roll(6));
      else if (r < 34) b.SetChip(x, y, ChipType::HBomb, 1 + roll(6));
      // The bound 7 is the length of `kBlocks`; the two must change together.
      if (r >= 40 && r < 55) b.SetBlock(x, y, kBlocks[roll(7)]);
      if (roll(5) == 0) b.jellyTile(x, y) = true;
      if (roll(8) == 0) b.rockCandyTile(x, y) = 1 + roll(2);
      if (roll(10) == 0) b.dropDirection(x, y) = static_cast<DropDirection>(roll(4));
      if (roll(12) == 0) b.wallsH(x, y) = true;
      // The next cell is the one to the right, and column 8 wraps round to column 0.
      if (roll(20) == 0) b.SetRailNextPosition(x, y, (x + 1) % 9, y);
      if (roll(25) == 0) b.tunnel(x, y) = 1 + roll(5);
    }
  for (int x = 0; x < 9; ++x) {
    b.AddGeneratorDropList(BoardPosition(x, 8));
    if (roll(3) == 0) b.SetGeneratorDropBlock(BoardPosition(x, 8), roll(7), "N0W");
  }
  b.SetGeneratorSpecialDropBlock(BoardPosition(4, 7), 0, "N1", 10);
  b.SetGeneratorSpecialDropBlock(BoardPosition(4, 7), 24, "N0W", 5);
  if (roll(3) == 0) b.AddMovingSlot(1, 5, MovingDirection::Right, 2, 2, 3);
  if (roll(3) == 0) b.AddRotationSlot(false, 4, 4, 3, true);
  // The first five shares add up to 100 and the sixth is zero.
  b.dropBlockProb = {20, 20, 20, 20, 20, 0};
  return b;
}

// Two flat lists of records, tied together by gid: a level's boards follow one another, numbered
// from 1.
struct Catalogue {
  std::vector<PacketGameLevelData> levels;
  std::vector<PacketGameMapData> boards;
};

// Built once, on the first call, and shared by both benchmarks, which call it before their timed
// loops. The fixed seed gives the same catalogue in every run.
const Catalogue& Texts() {
  static const Catalogue c = [] {
    Catalogue out;
    std::mt19937 rng(2024);
    for (int gid = 1; gid <= 1000; ++gid) {
      MapData m;
      m.gid = gid;
      m.target = gid % 3 == 0 ? GoalTarget::BringDown : GoalTarget::Score;
      m.collectBlocks[0] = MapDataCollectBlock("N1", 20);
      m.collectBlocks[1] = MapDataCollectBlock("O2.1", 12);
      // Levels 1 to 500 have two boards and the rest one: 500 x 2 + 500 x 1 = 1,500, the count
      // `BM_ReadCatalogue` checks.
      const int boards = gid <= 500 ? 2 : 1;
      // Emptied first, so the list holds just the generated boards, whatever a new `MapData`
      // starts with.
      m.listBoardData.clear();
      for (int k = 0; k < boards; ++k) m.listBoardData.push_back(std::make_shared<MapBoardData>(MakeBoard(rng)));
      out.levels.emplace_back(m);
      for (int k = 0; k < boards; ++k) out.boards.emplace_back(gid, k + 1, m.target, *m.listBoardData[k]);
    }
    return out;
  }();
  return c;
}

void BM_ReadCatalogue(benchmark::State& state) {
  const Catalogue& c = Texts();
  // An empty log hook keeps the cost of writing messages out of the timing.
  MapData::hooks.log = [](const std::string&) {};
  for (auto _ : state) {
    MapData::ReceiveServerGameData(c.levels);
    MapData::ReceiveServerMapData(c.boards);
    int boards = 0;
    for (const auto& l : c.levels) {
      // Built from the gid alone, the model draws on the records received just above, so both
      // calls must come before this loop.
      MapData m(l.gid);
      boards += m.SubMapCount();
    }
    if (boards != 1500) state.SkipWithError("wrong board count");
    benchmark::DoNotOptimize(boards);
  }
  state.counters["boards"] = 1500;
}
BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMillisecond);

void BM_WriteCatalogue(benchmark::State& state) {
  const Catalogue& c = Texts();
  MapData::hooks.log = [](const std::string&) {};
  MapData::ReceiveServerGameData(c.levels);
  MapData::ReceiveServerMapData(c.boards);
  std::vector<MapData> levels;
  levels.reserve(c.levels.size());
  // The models are read before the timed loop, which then measures only the way back to text.
  for (const auto& l : c.levels) levels.emplace_back(l.gid);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Reset in each pass, so the counter gives the size of one catalogue and not a sum over all
    // iterations.
    bytes = 0;
    for (const auto& m : levels) {
      PacketGameLevelData l(m);
      // Adding up sizes makes use of the texts, so the conversion cannot be dropped as dead work.
      // Only some of the text fields are counted, so the figure is less than the whole record
      // size.
      bytes += l.collect_data.size() + l.map_mode.size();
      for (int k = 0; k < m.SubMapCount(); ++k) {
        PacketGameMapData b(m.gid, k + 1, m.target, *m.listBoardData[static_cast<std::size_t>(k)]);
        bytes += b.board_data.size() + b.drop.size();
      }
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

// The level editor against the local game server on loopback: loading a catalogue of 1,000 levels
// (load_game, load_map, the level lists and the first level's board view), and repainting the board
// view after one cell change (the click's data and view update and the next frame's canvas layout).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "GameServer.h"
#include "content/editor/EditorScene.h"
#include "content/ingame/GameContent.h"
#include "data/Packets.h"
#include "editor/MapTool.h"
#include "editor/MapToolSettings.h"
#include "net/NetworkManager.h"
#include "support/Harness.h"
#include "ui/DataHooks.h"
#include "ui/UIManager.h"

namespace {

using namespace zoble;
using nlohmann::ordered_json;

// Each cell takes one roll from 0 to 99: below 8 it becomes a hole, 8 to 29 gives a chip of colour
// 1 to 6, 40 to 49 a block, and the rest stay plain. Jelly and walls are rolled apart from that,
// so they can lie on any cell but a hole. The board depends on the state of `rng` alone, and an
// added or dropped roll changes every board after it.
MapBoardData MakeBoard(std::mt19937& rng) {
  MapBoardData b;
  auto roll = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      const int r = roll(100);
      if (r < 8) {
        b.slots(x, y) = false;
        continue;
      }
      if (r < 30) b.SetChip(x, y, ChipType::SimpleChip, 1 + roll(6));
      if (r >= 40 && r < 50) b.SetBlock(x, y, IBlockType::Crunky_HP2);
      if (roll(5) == 0) b.jellyTile(x, y) = true;
      if (roll(12) == 0) b.wallsH(x, y) = true;
    }
  for (int x = 0; x < 9; ++x) b.AddGeneratorDropList(BoardPosition(x, 8));
  return b;
}

// The constructor fills and starts the server, points the editor at it, boots the scene and waits
// until the first load has settled, so a benchmark begins with a loaded editor.
struct Editor {
  std::unique_ptr<tools::GameServer> server;
  std::unique_ptr<test::Harness> harness;

  Editor() {
    harness = std::make_unique<test::Harness>();
    tools::GameServer::Options o;
    o.tablesDir = ZOBLE_TABLE_SOURCES_DIR;
    server = std::make_unique<tools::GameServer>(o);
    std::mt19937 rng(19);
    for (int gid = 1; gid <= 1000; ++gid) {
      ordered_json l = ordered_json::object();
      l["collect_data"] = "O2.1:20";
      l["game_mode"] = 0;
      l["gid"] = gid;
      l["map_count"] = 1;
      l["map_mode"] = "";
      l["move_count"] = 25;
      l["star_point_1"] = 1000;
      l["star_point_2"] = 3000;
      l["star_point_3"] = 5000;
      const MapBoardData board = MakeBoard(rng);
      // The packet's constructor turns the board into its text fields, which are then copied into
      // the record handed to the server.
      const ReqPacketSaveMapData rec(gid, 1, 0, board);
      ordered_json m = ordered_json::object();
      m["board_data"] = rec.board_data;
      m["drop"] = rec.drop;
      m["drop_block_prob"] = rec.drop_block_prob;
      m["gid"] = gid;
      m["map_param"] = rec.map_param;
      m["mid"] = 1;
      m["moving"] = rec.moving;
      m["road"] = rec.road;
      m["rotation"] = rec.rotation;
      server->PutLevel(l.dump(), ordered_json::array({m}).dump());
    }
    server->Start();
    const std::string url = server->BaseUrl();
    // The lambda holds its own copy of `url`, since the local one ends with the constructor while
    // the hook stays set.
    maptool::MapToolSettings::serverURLOverride = [url] { return url; };
    DataHooks::Reset();
    content::RegisterGameContent();
    content::BootEditorScene();
    NetworkManager::Instance()->SetBaseURL(url);
    Settle();
  }
  // The harness goes first, while the server still runs. The override is static and would
  // otherwise outlive this editor, so it is cleared.
  ~Editor() {
    harness.reset();
    server->Stop();
    maptool::MapToolSettings::serverURLOverride = nullptr;
  }
  maptool::MapToolManager* M() { return maptool::MapToolManager::Current(); }
  // The null test on `M()` has to come first, as the next test calls through it. A main level with
  // gid 0 counts as not loaded yet.
  bool Busy() {
    return !M() || M()->RequestPending() || NetworkManager::Instance()->PendingCount() > 0 || !MapData::main ||
           MapData::main->gid == 0;
  }
  // Steps frames until nothing is pending; the bound of 200,000 ends the wait even if the editor
  // stays busy.
  void Settle() {
    for (int i = 0; i < 200000 && Busy(); ++i) harness->Step(1);
  }
};

// Filling the server and the first load happen in `Editor`, outside the timed loop. Real time is
// measured, so waiting for the server's replies counts too.
void BM_EditorLoadsCatalogueOf1000Levels(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    e.M()->WaitLoadData();
    e.Settle();
  }
  state.counters["levels"] = static_cast<double>(MapData::dicServerGameData.size());
}
BENCHMARK(BM_EditorLoadsCatalogueOf1000Levels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_EditorRepaintsAfterACellChange(benchmark::State& state) {
  Editor e;
  auto* m = e.M();
  m->OnSelectItem(maptool::MenuType::Block, std::string("N1"));
  int n = 0;
  for (auto _ : state) {
    const int x = n % 9, y = (n / 9) % 9;
    // The cells are walked row by row while the key cycles through N1 to N6. As 81 is no multiple
    // of 6, a cell gets another key on its next visit: (0, 0) gets N1 at n = 0 and N4 at n = 81,
    // so each click changes something.
    m->SelectedSpriteKey = "N" + std::to_string(1 + n % 6);
    // Forgets the slot pressed before, so every iteration starts from the same input state.
    m->prevInputDownSlot = nullptr;
    m->OnSelectSlotObject(m->SlotAt(x, y)->objParent.get(), false);
    e.harness->Step(1);
    ++n;
  }
}
BENCHMARK(BM_EditorRepaintsAfterACellChange)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

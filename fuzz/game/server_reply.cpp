// Game-server replies through the reply unpacking and the game's readers of each reply. The first byte
// picks the reply (low three bits) and whether it came gzip-compressed (top bit); the rest is the body.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "data/LocalDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "net/WebCommand.h"

using namespace zoble;

namespace {

// Made once by LLVMFuzzerInitialize and shared by every input of the process.
std::unique_ptr<engine::Engine> g_engine;

// Hands the body to a WebCommand as raw bytes or as text and returns whatever reply object it left
// in `res`. The result can be null, so each caller tests it before reading a field.
template <class TRes>
std::shared_ptr<TRes> Unpack(bool compressed, const uint8_t* data, size_t size) {
  WebCommand<TRes> cmd;
  cmd.IsRetComressed = compressed;
  if (compressed)
    cmd.SetResponseByteData(std::vector<uint8_t>(data, data + size));
  else
    cmd.SetResponseStringData(std::string(reinterpret_cast<const char*>(data), size));
  return cmd.res;
}

// Works on whatever MapData holds at the time, so callers load their levels and boards first.
void CheckCatalogue() {
  fuzz::Require(ServerDataTable::MAX_LEVEL >= 1 && ServerDataTable::MAX_LEVEL <= ServerDataTable::MaxLevelLimit,
                "level count within the lobby's limit");
  int built = 0;
  for (const auto& [gid, record] : MapData::dicServerGameData) {
    // The count goes up before the test, so the fifth record ends the loop. A record that yields
    // no level uses up one of the four tries too.
    if (++built > 4) break;
    auto level = MapData::Create(gid);
    if (!level) continue;
    fuzz::Require(level->moveCount >= 0 && level->moveCount <= leveltext::kMaxMoveCount, "moves in range");
    MapData::main = level;
    for (auto& board : level->listBoardData) {
      // Checked before InitForGamePlay, so a stored value out of range is reported by name instead
      // of surfacing as a crash during set-up.
      fuzz::CheckBoard(*board);
      board->InitForGamePlay();
      fuzz::Require(board->chipCount >= MapBoardData::kMinDrawableColours, "playable colours");
    }
    MapData::main.reset();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_engine = fuzz::BootQuietEngine("reply");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return fuzz::kReject;
  const bool compressed = (data[0] & 0x80) != 0;
  const uint8_t* body = data + 1;
  const size_t n = size - 1;
  // These statics outlive a single input; they are put back here so that one input's levels do not
  // carry over into the next.
  ServerDataTable::MAX_LEVEL = ServerDataTable::DefaultMaxLevel;
  MapData::ReceiveServerGameData({});
  MapData::ReceiveServerMapData({});
  // For example, 0x83 has its top bit set and 0x83 & 7 is 3: a compressed levels reply. Bits 3 to
  // 6 are ignored.
  switch (data[0] & 7) {
    case 0: {  // the version list, as the start-up flow stores it
      auto res = Unpack<ResPacketCheckTableVersion>(compressed, body, n);
      if (!res || !res->m_DATA_VERSION) break;
      LocalDataManager::SaveTableVersion(res);
      auto back = LocalDataManager::GetTableVersion();
      // Only the number of entries is compared, and an empty list is not checked at all.
      if (!res->m_DATA_VERSION->empty())
        fuzz::Require(back && back->m_DATA_VERSION && back->m_DATA_VERSION->size() == res->m_DATA_VERSION->size(),
                      "stored version list reads back");
      break;
    }
    case 1:  // the tables: stored, then read back by the start-up loaders
      if (auto res = Unpack<ResPacketLoadGameTable>(compressed, body, n)) {
        auto* table = ServerDataTable::Instance();
        table->SetTable(res);
        table->LoadTableFromLocalFile();
        CheckCatalogue();
      }
      break;
    case 2:
      if (auto res = Unpack<ResPacketLanguage>(compressed, body, n); res && !res->IsError() && res->m_SPEC_LANG->mobile_lang)
        ServerDataTable::Instance()->LoadLangTable(*res->m_SPEC_LANG->mobile_lang);
      break;
    case 3:  // the editor's catalogue load: levels
      if (auto res = Unpack<ResPacketLoadGameData>(compressed, body, n); res && res->game) {
        MapData::ReceiveServerGameData(*res->game);
        CheckCatalogue();
      }
      break;
    case 4:  // and boards, each under a plain level of its own
      if (auto res = Unpack<ResPacketLoadMapData>(compressed, body, n); res && res->map) {
        // CheckCatalogue walks the level records, so each board needs one with its gid to be
        // reached. The 20 moves are a fixed filler, not input.
        std::vector<PacketGameLevelData> levels;
        for (const auto& b : *res->map) {
          PacketGameLevelData l;
          l.gid = b.gid;
          l.map_count = 1;
          l.move_count = 20;
          levels.push_back(l);
        }
        MapData::ReceiveServerGameData(levels);
        MapData::ReceiveServerMapData(*res->map);
        CheckCatalogue();
      }
      break;
    // Values 5, 6 and 7 all land here, where only the unpacking is exercised.
    default:
      if (auto res = Unpack<ResPacketSaveGameData>(compressed, body, n)) (void)res;
      break;
  }
  return 0;
}

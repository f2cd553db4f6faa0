// Local table files through decryption and the start-up loaders. The first byte picks the file (low
// three bits) and whether the rest is taken as the file's bytes (top bit) or as the JSON text a file
// holds once decrypted (it is then encrypted with the build's key and written).
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "data/LocalDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "foundation/DataEncryption.h"

using namespace zoble;

namespace {
std::unique_ptr<engine::Engine> g_engine;

const char* const kFiles[] = {LocalDataManager::FILE_NAME_TABLE_SPEC_COIN, LocalDataManager::FILE_NAME_TABLE_OPTION,
                              LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA, LocalDataManager::FILE_NAME_TABLE_MAP_DATA,
                              LocalDataManager::FILE_NAME_TABLE_VERSION, LocalDataManager::FILE_NAME_TABLE_SPEC_ITEM,
                              "LangEN.txt", "LangKR.txt"};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_engine = fuzz::BootQuietEngine("tables");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return fuzz::kReject;
  const std::string file = kFiles[data[0] & 7];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string bytes = (data[0] & 0x80) ? rest : DataEncryption::EncryptString(rest);
  for (const char* f : kFiles) std::filesystem::remove(LocalDataManager::PersistentPath(f));
  {
    const std::string path = LocalDataManager::PersistentPath(file);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ServerDataTable::MAX_LEVEL = ServerDataTable::DefaultMaxLevel;
  MapData::ReceiveServerGameData({});
  MapData::ReceiveServerMapData({});
  auto* table = ServerDataTable::Instance();
  table->LoadTableFromLocalFile();
  table->LoadLangTableFromLocalFile();
  (void)LocalDataManager::GetTableVersion();
  fuzz::Require(ServerDataTable::MAX_LEVEL >= 1 && ServerDataTable::MAX_LEVEL <= ServerDataTable::MaxLevelLimit,
                "level count within the lobby's limit");
  int built = 0;
  for (const auto& [gid, record] : MapData::dicServerGameData) {
    if (++built > 4) break;
    if (auto level = MapData::Create(gid)) {
      MapData::main = level;
      for (auto& board : level->listBoardData) {
        fuzz::CheckBoard(*board);
        board->InitForGamePlay();
      }
      MapData::main.reset();
    }
  }
  return 0;
}

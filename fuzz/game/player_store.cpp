// The player's store file as any bytes: whatever the file holds when the game starts, the store opens,
// and the first save of the run is written and read back by the next start (a file that is not the
// store's is moved aside for a new one).
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"

using namespace zoble;

namespace {
std::unique_ptr<engine::Engine> g_engine;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_engine = fuzz::BootQuietEngine("store");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path dir = engine::PersistentDataPath();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
  std::ofstream(dir / "prefs.db", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::PlayerPrefs::Reload();
  (void)engine::PlayerPrefs::GetInt("CCC", 0);
  (void)engine::PlayerPrefs::GetString("LvS", "[0]");
  engine::PlayerPrefs::SetInt("CCC", 4321);
  fuzz::Require(engine::PlayerPrefs::Save(), "the first save of the run is written");
  engine::PlayerPrefs::Reload();
  fuzz::Require(engine::PlayerPrefs::GetInt("CCC", 0) == 4321, "the next start reads the save back");
  return 0;
}

// The data layer's seam over the engine's store (PlayerPrefs) and persistent folder: same keys, same
// values, one file.
#include "data/Store.h"

#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"

namespace zoble::store {

using engine::PlayerPrefs;

int GetInt(const std::string& key, int def) { return PlayerPrefs::GetInt(key, def); }
void SetInt(const std::string& key, int value) { PlayerPrefs::SetInt(key, value); }
float GetFloat(const std::string& key, float def) { return PlayerPrefs::GetFloat(key, def); }
void SetFloat(const std::string& key, float value) { PlayerPrefs::SetFloat(key, value); }
std::string GetString(const std::string& key, const std::string& def) { return PlayerPrefs::GetString(key, def); }
void SetString(const std::string& key, const std::string& value) { PlayerPrefs::SetString(key, value); }
bool HasKey(const std::string& key) { return PlayerPrefs::HasKey(key); }
void DeleteKey(const std::string& key) { PlayerPrefs::DeleteKey(key); }
bool Save() { return PlayerPrefs::Save(); }

std::string PersistentDataPath() { return engine::PersistentDataPath(); }

}  // namespace zoble::store

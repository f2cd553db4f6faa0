#pragma once
// The player's persistent key-value store and the app's persistent folder, as this layer uses them.
// One narrow seam over the engine's store and files.
#include <string>

namespace zoble::store {

int GetInt(const std::string& key, int def = 0);
void SetInt(const std::string& key, int value);
float GetFloat(const std::string& key, float def = 0);
void SetFloat(const std::string& key, float value);
std::string GetString(const std::string& key, const std::string& def = {});
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
/// Writes the pending values (one transaction); true only when they are on disk now.
bool Save();

/// The app's persistent folder.
std::string PersistentDataPath();

}  // namespace zoble::store

#pragma once
// Names, reads and writes the local table files: the JSON text of a table, encrypted whole with the
// local-data cipher, in the app's persistent folder, with packaged copies under "Table/" as fallback.
#include <memory>
#include <optional>
#include <string>

namespace zoble {

class ResPacketCheckTableVersion;

class LocalDataManager {
 public:
  static constexpr const char* FILE_NAME_TABLE_VERSION = "TableVersion.txt";
  static constexpr const char* FILE_NAME_TABLE_SPEC_COIN = "SpecCoin.txt";
  static constexpr const char* FILE_NAME_TABLE_SPEC_ITEM = "SpecItem.txt";
  static constexpr const char* FILE_NAME_TABLE_OPTION = "Option.txt";
  static constexpr const char* FILE_NAME_TABLE_LEVEL_DATA = "LevelData.txt";
  static constexpr const char* FILE_NAME_TABLE_MAP_DATA = "MapData.txt";

  /// The decrypted text of a table file, or "": the persistent file, else (unless onlyPersistentPath)
  /// the packaged copy. A persistent file that cannot be read or decrypted is deleted, so the next
  /// synchronisation fetches its table again.
  static std::string GetFileContents(const std::string& fileName, bool onlyPersistentPath = false);
  /// The decrypted packaged copy of a table file ("Table/" + name without ".txt"), or "".
  static std::string GetPackagedContents(const std::string& fileName);
  /// Hands the text of a table file to `load`, which throws when the text is not that table; then the
  /// packaged copy is tried. Returns false when there was no text, true otherwise (loaded or kept).
  template <class Load>
  static bool LoadTableText(const std::string& fileName, Load load);
  /// Writes a table file (replacing the old one); nothing for an empty text or name; errors are silent.
  static void SaveFile(bool isResourcesFolder, const std::string& fileName, const std::string& jsonData);
  /// The version list of "TableVersion.txt", or none when its text is empty or unreadable.
  static std::shared_ptr<ResPacketCheckTableVersion> GetTableVersion();
  /// Records a version list; nothing when it or its rows are absent or empty.
  static void SaveTableVersion(const std::shared_ptr<ResPacketCheckTableVersion>& res);
  /// Whether the persistent file of a table name ("coin", "item", "option", "game", "map") exists.
  static bool ExistLocalTableFile(const std::string& tableName);
  /// The local file name of a table name, or "" for a name outside the five.
  static std::string TableFileName(const std::string& tableName);
  /// "Lang" + the language file code + ".txt".
  static std::string GetLangFileName(const std::string& systemLanguage);
  /// The name without its last four characters; "" for names shorter than five.
  static std::string RemoveFileNameExtension(const std::string& fileName);
  /// The full path of a file in the persistent folder.
  static std::string PersistentPath(const std::string& fileName);

 private:
  static void LogUnreadable(const std::string& fileName, bool packaged);
  static void RemoveLocalFile(const std::string& fileName);
};

template <class Load>
bool LocalDataManager::LoadTableText(const std::string& fileName, Load load) {
  const std::string text = GetFileContents(fileName);
  if (text.empty()) return false;
  try {
    load(text);
    return true;
  } catch (const std::exception&) {
    LogUnreadable(fileName, false);
    // Not its table: gone, so the next synchronisation fetches the table again.
    RemoveLocalFile(fileName);
  }
  const std::string packaged = GetPackagedContents(fileName);
  if (packaged.empty() || packaged == text) return true;
  try {
    load(packaged);
  } catch (const std::exception&) {
    LogUnreadable(fileName, true);
  }
  return true;
}

}  // namespace zoble

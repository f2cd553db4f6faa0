/*
 * Stores each game table as one encrypted file in the persistent folder and hands back its
 * decrypted text, with the packaged copy standing in when the local file gives nothing usable.
 * SaveFile encrypts and swaps a file in, and GetFileContents undoes that. LoadTableText adds a
 * second test, whether the text really parses as its table, and deletes the local file if not. The
 * version list takes the same route in both directions. File errors end in a log line or an empty
 * result, not in an exception for the caller.
 */
#include "data/LocalDataManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/ServerDataTable.h"
#include "data/Store.h"
#include "engine/Log.h"
#include "foundation/DataEncryption.h"
#include "foundation/Utils.h"
#include "data/Packets.h"

namespace fs = std::filesystem;

namespace zoble {

std::string LocalDataManager::PersistentPath(const std::string& fileName) {
  return (fs::path(store::PersistentDataPath()) / fileName).string();
}

// Counts characters and does not look for a dot, so it fits three-letter extensions only:
// "SpecCoin.txt" gives "SpecCoin", while "a.json" would give "a.".
std::string LocalDataManager::RemoveFileNameExtension(const std::string& fileName) {
  if (fileName.size() < 5) return {};
  return fileName.substr(0, fileName.size() - 4);
}

std::string LocalDataManager::GetFileContents(const std::string& fileName, bool onlyPersistentPath) {
  // Starts as an empty string, so an absent file takes the same fallback below as one that failed
  // to decrypt.
  std::optional<std::string> result = std::string();
  const std::string path = PersistentPath(fileName);
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    if (in) ss << in.rdbuf();
    // Inserting an empty buffer sets the fail bit on ss, not on in, so a zero-length file passes
    // this test and goes on to DecryptString.
    if (!in || in.bad()) {
      // A file that cannot be read is removed so that the next download replaces it cleanly.
      engine::Debug::LogWarning("local table file " + fileName + " cannot be read; it is removed");
      fs::remove(path, ec);
      result.reset();
    } else {
      in.close();
      result = DataEncryption::DecryptString(ss.str());
      // Cut short, written with another key, or not ours at all: say so (never what it holds), remove it
      // so the next synchronisation fetches the table again, and let the packaged copy stand in meanwhile.
      if (!result || result->empty()) {
        engine::Debug::LogWarning("local table file " + fileName +
                                  " cannot be decrypted; it is removed and the packaged copy is used");
        fs::remove(path, ec);
      }
    }
  }
  if (!result || result->empty()) {
    if (onlyPersistentPath) return {};
    return GetPackagedContents(fileName);
  }
  return *result;
}

std::string LocalDataManager::GetPackagedContents(const std::string& fileName) {
  const std::string packaged = Utils::GetResourcesStringFile("Table/" + RemoveFileNameExtension(fileName));
  const auto text = DataEncryption::DecryptString(packaged);
  return text ? *text : std::string();
}

void LocalDataManager::LogUnreadable(const std::string& fileName, bool packaged) {
  engine::Debug::LogWarning(std::string(packaged ? "packaged copy of " : "local table ") + fileName +
                            " does not hold its table; " + (packaged ? "the table in memory is kept" : "it is removed and the packaged copy is tried"));
}

void LocalDataManager::RemoveLocalFile(const std::string& fileName) {
  std::error_code ec;
  // The error is dropped; a file that is already gone is no error for fs::remove.
  fs::remove(PersistentPath(fileName), ec);
}

void LocalDataManager::SaveFile(bool isResourcesFolder, const std::string& fileName, const std::string& jsonData) {
  (void)isResourcesFolder;  // the packaged copies are made by the table packer, never by the game
  if (jsonData.empty() || fileName.empty()) return;
  try {
    const std::string path = PersistentPath(fileName);
    std::error_code ec;
    // An ofstream does not create folders. If this step fails, the open fails too and the check on
    // out catches it.
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Written beside and renamed over the old file, so a crash never leaves half a table.
    const std::string tmp = path + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out << DataEncryption::EncryptString(jsonData);
      // Closed before the test because buffered bytes may only reach the disk here; a full disk
      // would otherwise go unnoticed and a cut file would be renamed into place.
      out.close();
      if (!out) {
        fs::remove(tmp, ec);
        return;
      }
    }
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
  } catch (const std::exception&) {
  }
}

std::shared_ptr<ResPacketCheckTableVersion> LocalDataManager::GetTableVersion() {
  std::shared_ptr<ResPacketCheckTableVersion> out;
  LoadTableText(FILE_NAME_TABLE_VERSION, [&](const std::string& text) {
    auto res = std::make_shared<ResPacketCheckTableVersion>();
    res->FromJson(json::parse(text));
    // Assigned only after FromJson succeeds. A throw leaves out null and makes LoadTableText run
    // this lambda again on the packaged text.
    out = std::move(res);
  });
  return out;
}

void LocalDataManager::SaveTableVersion(const std::shared_ptr<ResPacketCheckTableVersion>& res) {
  if (!res || !res->m_DATA_VERSION || res->m_DATA_VERSION->empty()) return;
  ResPacketCheckTableVersion copy = *res;
  // ToJson also writes originalJson, so the file would otherwise carry the raw reply beside the
  // rows. Clearing it in a copy leaves the caller's record intact.
  copy.originalJson.clear();
  SaveFile(false, FILE_NAME_TABLE_VERSION, copy.ToJson().dump());
}

std::string LocalDataManager::TableFileName(const std::string& tableName) {
  if (tableName == "coin") return FILE_NAME_TABLE_SPEC_COIN;
  if (tableName == "item") return FILE_NAME_TABLE_SPEC_ITEM;
  if (tableName == "option") return FILE_NAME_TABLE_OPTION;
  if (tableName == "game") return FILE_NAME_TABLE_LEVEL_DATA;
  if (tableName == "map") return FILE_NAME_TABLE_MAP_DATA;
  return {};
}

bool LocalDataManager::ExistLocalTableFile(const std::string& tableName) {
  const std::string file = TableFileName(tableName);
  // Needed because an empty name would make PersistentPath return the folder itself, which can
  // exist.
  if (file.empty()) return false;
  std::error_code ec;
  return fs::exists(PersistentPath(file), ec);
}

std::string LocalDataManager::GetLangFileName(const std::string& systemLanguage) {
  return "Lang" + ServerDataTable::GetLangCode(systemLanguage) + ".txt";
}

}  // namespace zoble

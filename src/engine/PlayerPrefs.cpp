#include "engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <map>
#include <variant>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace zoble::engine {
namespace {

using Value = std::variant<int, float, std::string>;

// One per engine: a new engine (a restart) reads the file again. The connection stays open for the
// engine's life, so a save is just its transaction.
struct PrefsStore {
  bool loaded = false;
  std::string path;
  std::map<std::string, Value> values;
  sqlite3* db = nullptr;

  PrefsStore() = default;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  ~PrefsStore() { Close(); }
  void Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
  }
};

bool Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    Debug::LogError(std::string("store: ") + (err ? err : "error"));
    sqlite3_free(err);
    return false;
  }
  return true;
}

sqlite3* Open(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    Debug::LogError("store: cannot open " + path);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  // Write-ahead log: a commit is one append to the log instead of a journal round trip, and a crash
  // or kill still leaves the last committed save.
  Exec(db, "PRAGMA journal_mode=WAL");
  Exec(db, "PRAGMA synchronous=FULL");
  Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, "
           "fvalue REAL, svalue TEXT)");
  return db;
}

void Load(PrefsStore& s) {
  s.loaded = true;
  s.values.clear();
  s.path = PersistentDataPath() + "/prefs.db";
  s.Close();
  s.db = Open(s.path);
  sqlite3* db = s.db;
  if (!db) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, fvalue, svalue FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      int kind = sqlite3_column_int(st, 1);
      if (kind == 0) s.values[key] = sqlite3_column_int(st, 2);
      else if (kind == 1) s.values[key] = static_cast<float>(sqlite3_column_double(st, 3));
      else {
        const unsigned char* t = sqlite3_column_text(st, 4);
        s.values[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
      }
    }
  }
  sqlite3_finalize(st);
}

PrefsStore& Store() {
  PrefsStore& s = Engine::Current().Service<PrefsStore>();
  if (!s.loaded) Load(s);
  return s;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Store().values[key] = value; }
int PlayerPrefs::GetInt(const std::string& key, int def) {
  auto& v = Store().values;
  auto it = v.find(key);
  if (it == v.end()) return def;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return def;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().values[key] = value; }
float PlayerPrefs::GetFloat(const std::string& key, float def) {
  auto& v = Store().values;
  auto it = v.find(key);
  if (it == v.end()) return def;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return def;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().values[key] = value; }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  auto& v = Store().values;
  auto it = v.find(key);
  if (it == v.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return def;
}
bool PlayerPrefs::HasKey(const std::string& key) { return Store().values.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().values.erase(key); }
void PlayerPrefs::DeleteAll() { Store().values.clear(); }

bool PlayerPrefs::Save() {
  PrefsStore& s = Store();
  if (!s.db) s.db = Open(s.path);  // the file could not be opened at load; try again
  sqlite3* db = s.db;
  if (!db) return false;
  bool ok = Exec(db, "BEGIN IMMEDIATE") && Exec(db, "DELETE FROM prefs");
  sqlite3_stmt* st = nullptr;
  if (ok)
    ok = sqlite3_prepare_v2(db, "INSERT INTO prefs (key, kind, ivalue, fvalue, svalue) VALUES (?, ?, ?, ?, ?)", -1,
                            &st, nullptr) == SQLITE_OK;
  for (auto it = s.values.begin(); ok && it != s.values.end(); ++it) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int>(&it->second)) {
      sqlite3_bind_int(st, 2, 0);
      sqlite3_bind_int(st, 3, *i);
    } else if (auto* f = std::get_if<float>(&it->second)) {
      sqlite3_bind_int(st, 2, 1);
      sqlite3_bind_double(st, 4, *f);
    } else {
      sqlite3_bind_int(st, 2, 2);
      sqlite3_bind_text(st, 5, std::get<std::string>(it->second).c_str(), -1, SQLITE_TRANSIENT);
    }
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  sqlite3_finalize(st);
  ok = ok && Exec(db, "COMMIT");
  if (!ok) {
    Debug::LogError("store: save failed: " + std::string(sqlite3_errmsg(db)));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return ok;
}

void PlayerPrefs::Reload() { Load(Engine::Current().Service<PrefsStore>()); }

std::string PlayerPrefs::FilePath() { return Store().path; }

}  // namespace zoble::engine

// The persistent store: int, float and text values by key, kept in SQLite in the persistent folder.
// Values set are held in memory until Save, which writes them all in one transaction, so a crash
// never leaves half a save.
#include "data/Store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <variant>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace zoble::store {

namespace {

using Value = std::variant<int, float, std::string>;

struct Prefs {
  std::string path;
  sqlite3* db = nullptr;
  std::map<std::string, Value> values;
  std::map<std::string, std::optional<Value>> pending;  // none: deleted

  ~Prefs() { Close(); }
  void Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
    values.clear();
    pending.clear();
  }

  void Open(const std::string& dir) {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    path = (std::filesystem::path(dir) / "prefs.sqlite").string();
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
      engine::Debug::LogError("the persistent store cannot be opened; values last only this run");
      sqlite3_close(db);
      db = nullptr;
      return;
    }
    // Write-ahead log: a save stays one atomic transaction (a crash keeps the last complete save)
    // without waiting for the disk on every commit.
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER, i INTEGER, f REAL, s TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, i, f, s FROM prefs", -1, &st, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(st) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      switch (sqlite3_column_int(st, 1)) {
        case 0: values[key] = sqlite3_column_int(st, 2); break;
        case 1: values[key] = static_cast<float>(sqlite3_column_double(st, 3)); break;
        default: {
          const auto* t = sqlite3_column_text(st, 4);
          values[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
        }
      }
    }
    sqlite3_finalize(st);
  }

  void Save() {
    if (!db || pending.empty()) return;
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, i, f, s) VALUES(?, ?, ?, ?, ?)", -1,
                                  &put, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (const auto& [key, v] : pending) {
      if (!ok) break;
      sqlite3_stmt* st = v ? put : del;
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (v) {
        sqlite3_bind_int(st, 2, static_cast<int>(v->index()));
        if (auto* i = std::get_if<int>(&*v)) sqlite3_bind_int(st, 3, *i);
        if (auto* f = std::get_if<float>(&*v)) sqlite3_bind_double(st, 4, *f);
        if (auto* s = std::get_if<std::string>(&*v)) sqlite3_bind_text(st, 5, s->c_str(), -1, SQLITE_TRANSIENT);
      }
      ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
      pending.clear();
    } else {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      engine::Debug::LogError("the persistent store could not be saved; the values stay pending");
    }
  }
};

// The store lives with the engine that runs: a new engine (a restart) reads what was saved.
Prefs& Current() {
  static Prefs outsideEngine;
  auto* e = engine::Engine::CurrentOrNull();
  Prefs& prefs = e ? e->Service<Prefs>() : outsideEngine;
  if (prefs.path.empty()) prefs.Open(PersistentDataPath());
  return prefs;
}

const Value* Find(const std::string& key) {
  auto& p = Current();
  if (auto it = p.pending.find(key); it != p.pending.end()) return it->second ? &*it->second : nullptr;
  if (auto it = p.values.find(key); it != p.values.end()) return &it->second;
  return nullptr;
}

void Put(const std::string& key, Value v) {
  auto& p = Current();
  p.values[key] = v;
  p.pending[key] = std::move(v);
}

}  // namespace

std::string PersistentDataPath() {
  if (auto* e = engine::Engine::CurrentOrNull(); e && !e->options().dataDir.empty()) return e->options().dataDir;
  if (const char* d = std::getenv("ZOBLE_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (std::filesystem::path(x) / "zoble").string();
  if (const char* h = std::getenv("HOME"); h && *h)
    return (std::filesystem::path(h) / ".local" / "share" / "zoble").string();
  return ".";
}

int GetInt(const std::string& key, int def) {
  const Value* v = Find(key);
  if (!v) return def;
  if (auto* i = std::get_if<int>(v)) return *i;
  return def;
}

void SetInt(const std::string& key, int value) { Put(key, value); }

float GetFloat(const std::string& key, float def) {
  const Value* v = Find(key);
  if (!v) return def;
  if (auto* f = std::get_if<float>(v)) return *f;
  return def;
}

void SetFloat(const std::string& key, float value) { Put(key, value); }

std::string GetString(const std::string& key, const std::string& def) {
  const Value* v = Find(key);
  if (!v) return def;
  if (auto* s = std::get_if<std::string>(v)) return *s;
  return def;
}

void SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool HasKey(const std::string& key) { return Find(key) != nullptr; }

void DeleteKey(const std::string& key) {
  auto& p = Current();
  p.values.erase(key);
  p.pending[key] = std::nullopt;
}

void Save() { Current().Save(); }

}  // namespace zoble::store

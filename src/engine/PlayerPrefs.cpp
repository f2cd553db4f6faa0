#include "engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <map>
#include <variant>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"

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
  int transactionDepth = 0;

  PrefsStore() = default;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  ~PrefsStore() { Close(); }
  void Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
  }
};

// Runs a statement; a failure is logged unless the caller only probes (`code` given, `quiet`).
bool Exec(sqlite3* db, const char* sql, int* code = nullptr, bool quiet = false) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (code) *code = rc;
  if (rc != SQLITE_OK) {
    if (!quiet) Debug::LogError(std::string("store: ") + (err ? err : "error"));
    sqlite3_free(err);
    return false;
  }
  return true;
}

// Answers that say the file itself is unusable as this store, as opposed to a passing state (another
// connection holding a lock, a full disk), which must never cost the player the file.
bool Unusable(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB: case SQLITE_CORRUPT: case SQLITE_READONLY: case SQLITE_CANTOPEN: case SQLITE_PERM:
    case SQLITE_ERROR: case SQLITE_IOERR:
      return true;
    default:
      return false;
  }
}

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, "
    "fvalue REAL, svalue TEXT)";

// Opens the file with the store's settings and its table; none (and a logged error) when it cannot.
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
  if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=FULL") || !Exec(db, kCreate)) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// Whether the file is this store's: a database holding no table but the store's, with its columns. It
// only reads, so a file that is not ours stays exactly as it was. `code` keeps the answer of a failed read.
bool SchemaFits(sqlite3* db, int* code) {
  static const char* const kColumns[] = {"key", "kind", "ivalue", "fvalue", "svalue"};
  sqlite3_stmt* st = nullptr;
  *code = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr);
  bool ours = *code == SQLITE_OK;
  bool hasTable = false;
  int rc = SQLITE_DONE;
  while (ours && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(st, 0);
    if (name && std::string(reinterpret_cast<const char*>(name)) == "prefs") hasTable = true;
    else ours = false;  // a file that holds tables of its own belongs to something else
  }
  if (ours && rc != SQLITE_DONE) {
    *code = rc;
    ours = false;
  }
  sqlite3_finalize(st);
  if (!ours || !hasTable) return ours;
  st = nullptr;
  size_t n = 0;
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &st, nullptr) != SQLITE_OK) ours = false;
  while (ours && sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(st, 0);
    if (n >= std::size(kColumns) || !name || std::string(reinterpret_cast<const char*>(name)) != kColumns[n]) ours = false;
    ++n;
  }
  sqlite3_finalize(st);
  return ours && n == std::size(kColumns);
}

// Reads every row it can; rows without a key or of an unknown kind are skipped, one warning per kind of
// fault. False when the table cannot be read to its end.
bool ReadRows(sqlite3* db, std::map<std::string, Value>& values, int* code) {
  sqlite3_stmt* st = nullptr;
  *code = sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, fvalue, svalue FROM prefs", -1, &st, nullptr);
  if (*code != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  int noKey = 0, badKind = 0;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) {
      ++noKey;
      continue;
    }
    std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    const int kind = sqlite3_column_int(st, 1);
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER || kind < 0 || kind > 2) {
      ++badKind;
      continue;
    }
    if (kind == 0) values[key] = sqlite3_column_int(st, 2);
    else if (kind == 1) values[key] = static_cast<float>(sqlite3_column_double(st, 3));
    else {
      const unsigned char* t = sqlite3_column_text(st, 4);
      values[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
    }
  }
  sqlite3_finalize(st);
  if (noKey) Debug::LogWarning("store: " + std::to_string(noKey) + " rows without a key were skipped");
  if (badKind) Debug::LogWarning("store: " + std::to_string(badKind) + " rows of an unknown kind were skipped");
  *code = rc == SQLITE_DONE ? SQLITE_OK : rc;
  return rc == SQLITE_DONE;
}

// A write that is committed and taken back: a file that reads but cannot be written shows here.
bool Writable(sqlite3* db, int* code) {
  return Exec(db, "BEGIN IMMEDIATE", code, true) &&
         Exec(db, "INSERT OR REPLACE INTO prefs (key, kind, ivalue) VALUES (' write check', 0, 0)", code, true) &&
         Exec(db, "DELETE FROM prefs WHERE key = ' write check'", code, true) && Exec(db, "COMMIT", code, true);
}

std::string DateStamp() {
  const std::time_t t = std::chrono::system_clock::to_time_t(WallClock::LocalNow());
  std::tm tm{};
  gmtime_r(&t, &tm);  // LocalNow is already shifted to the local zone
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves the file (and its log) aside under a dated name; returns that name, "" when it could not be moved.
std::string MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string stem = path + ".damaged-" + DateStamp();
  std::string target = stem;
  for (int n = 2; fs::exists(target, ec); ++n) target = stem + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) return {};
  if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", target + "-wal", ec);
  fs::remove(path + "-shm", ec);
  return fs::path(target).filename().string();
}

void Load(PrefsStore& s) {
  s.loaded = true;
  s.values.clear();
  s.path = PersistentDataPath() + "/prefs.db";
  s.Close();
  int code = sqlite3_open(s.path.c_str(), &s.db);
  bool unusable = false;
  if (code != SQLITE_OK) {
    unusable = Unusable(code);
    s.Close();
  } else {
    sqlite3_busy_timeout(s.db, 2000);
    if (!SchemaFits(s.db, &code)) {
      unusable = code == SQLITE_OK || Unusable(code);
    } else if (!Exec(s.db, "PRAGMA journal_mode=WAL", &code, true) || !Exec(s.db, "PRAGMA synchronous=FULL", &code, true) ||
               !Exec(s.db, kCreate, &code, true) || !ReadRows(s.db, s.values, &code) || !Writable(s.db, &code)) {
      sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
      unusable = Unusable(code);
    }
    if (code != SQLITE_OK || unusable) s.Close();
  }
  if (!unusable) {
    // Passing trouble (another connection holding the file): the file stays and each save tries again.
    if (!s.db) Debug::LogError("store: cannot use " + s.path + " now: " + sqlite3_errstr(code));
    return;
  }
  // Every save of the run would fail on this file and the player would lose what they earn: keep it
  // for recovery under another name and start a new store with what could be read.
  const std::string kept = MoveAside(s.path);
  if (kept.empty()) {
    Debug::LogWarning("store: " + s.path + " cannot be used or moved aside; each save tries again");
    return;
  }
  s.db = Open(s.path);
  Debug::LogWarning("store: " + s.path + " could not be used; it is kept as " + kept + " and a new store is made");
  if (s.db && !s.values.empty()) PlayerPrefs::Save();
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
  if (s.transactionDepth > 0) return false;  // the transaction's end writes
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

PlayerPrefs::Transaction::Transaction() { ++Store().transactionDepth; }

PlayerPrefs::Transaction::~Transaction() {
  PrefsStore& s = Store();
  if (--s.transactionDepth == 0) PlayerPrefs::Save();
}

void PlayerPrefs::Reload() { Load(Engine::Current().Service<PrefsStore>()); }

std::string PlayerPrefs::FilePath() { return Store().path; }

}  // namespace zoble::engine

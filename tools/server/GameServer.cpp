#include "GameServer.h"

#include <cctype>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <ctime>
#include <variant>
#include <climits>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "ServerMedia.h"
#include "TableSource.h"

namespace zoble::tools {

using ordered_json = nlohmann::ordered_json;

// The first field of that name wins. A missing field and an empty one both give an empty string;
// callers that must tell them apart ask HasField.
std::string RecordedRequest::Field(const std::string& name) const {
  for (const auto& [k, v] : fields)
    if (k == name) return v;
  return {};
}

// Needed where absence has its own meaning: save_game stores "a" for an absent ab_test but keeps
// one that was sent empty.
bool RecordedRequest::HasField(const std::string& name) const {
  for (const auto& f : fields)
    if (f.first == name) return true;
  return false;
}

namespace {

// Gives -1 for a character that is no hex digit, which UrlDecode uses to tell a real escape from a
// stray percent sign.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one name or value of a form body. A broken escape is copied as it stands instead of
// failing the request: "a%2Gb" stays "a%2Gb", while "a%2Bb" becomes "a+b".
std::string UrlDecode(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      // Two digits make one byte, so "%41" gives 4 * 16 + 1 = 65, the letter A. UTF-8 text comes
      // out byte by byte in the same way.
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Splits on '&' and '=' before decoding, so an encoded separator stays inside its value:
// "a=1&b&c=x%3Dy" gives a with "1", b with an empty value and c with "x=y". Order and duplicates
// are kept.
std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string part = body.substr(start, end - start);
    if (!part.empty()) {
      // Only the first '=' separates, so a value may hold further ones unencoded.
      const size_t eq = part.find('=');
      if (eq == std::string::npos)
        out.emplace_back(UrlDecode(part), "");
      else
        out.emplace_back(UrlDecode(part.substr(0, eq)), UrlDecode(part.substr(eq + 1)));
    }
    // After the last part end is the body's size, so start becomes size + 1 and the loop ends.
    start = end + 1;
  }
  return out;
}

// Strict decimal integer; false for anything else (the catalogue never stores a guessed number).
bool ParseInt(const std::string& s, int& out) {
  // On failure out keeps the value it had. Callers rely on this and preset their default: -1 for
  // the level number in Handle, 0 for the numeric fields of a saved level.
  if (s.empty()) return false;
  try {
    size_t used = 0;
    const long v = std::stol(s, &used, 10);
    // The used count refuses trailing text such as "12a", where stol stops after two characters.
    // The range check matters where long is wider than int; without it the cast below could change
    // the number.
    if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
  } catch (...) {
    return false;
  }
}

// Owns one SQLite connection and turns its error codes into exceptions. It does no locking of its
// own; once the server runs, its callers hold Impl::mu.
class Db {
 public:
  explicit Db(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
      // SQLite can hand back a handle even when opening fails. The message lives in that handle,
      // so it is copied before the close, and the close is done here because a constructor that
      // throws never reaches its destructor.
      const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error("cannot open " + path + ": " + msg);
    }
  }
  ~Db() { sqlite3_close(db_); }

  // Takes plain SQL without parameters and may hold several statements in one string, as the
  // schema does. Values from requests go through Query or Run, where they are bound.
  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      const std::string msg = err ? err : "error";
      // The message was allocated by SQLite, so it is copied into msg first and then released with
      // SQLite's own free.
      sqlite3_free(err);
      throw std::runtime_error(msg);
    }
  }

  // Runs one statement with text/int parameters; calls row(stmt) for each result row.
  template <typename RowFn>
  void Query(const std::string& sql, const std::vector<std::variant<int, std::string>>& params, RowFn row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    // SQLite numbers bound parameters from 1, not 0. The order of params must match the order of
    // the question marks.
    int i = 1;
    for (const auto& p : params) {
      // Text is bound with SQLITE_TRANSIENT, which makes SQLite take its own copy, so the
      // statement does not depend on how long the parameter strings live.
      if (std::holds_alternative<int>(p))
        sqlite3_bind_int(st, i++, std::get<int>(p));
      else
        sqlite3_bind_text(st, i++, std::get<std::string>(p).c_str(), -1, SQLITE_TRANSIENT);
    }
    // The row callback sees the statement itself and must copy what it needs: a text pointer from
    // a column is no longer valid after the next step.
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    // Finalized before the result is checked, so a failed step does not leave the statement open.
    // The error text belongs to the connection and can still be read afterwards.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  // For statements whose rows, if there are any, do not matter.
  void Run(const std::string& sql, const std::vector<std::variant<int, std::string>>& params) {
    Query(sql, params, [](sqlite3_stmt*) {});
  }

  // A NULL column becomes an empty string; building a std::string from the null pointer would be
  // undefined.
  static std::string Text(sqlite3_stmt* st, int col) {
    const auto* t = sqlite3_column_text(st, col);
    return t ? reinterpret_cast<const char*>(t) : "";
  }

 private:
  sqlite3* db_ = nullptr;
};

// Bounds the rows one analytics post can insert while the database is locked. A batch of 1000 is
// stored; one of 1001 is refused whole, not cut short.
constexpr std::size_t kMaxEventsPerBatch = 1000;

}  // namespace

// All state of the server, shared between the HTTP threads and the callers of GameServer. The
// helpers that touch db take no lock themselves: std::mutex is not recursive, and their callers
// already hold mu.
struct GameServer::Impl {
  Options opt;
  httplib::Server http;
  std::unique_ptr<Db> db;
  mutable std::mutex mu;
  // Guards the designer key apart from mu, because DesignerAllowed runs inside Handle while Serve
  // holds mu and locking that again would deadlock. The order is mu, then keyMu; code holding
  // keyMu must not go on to take mu.
  mutable std::mutex keyMu;
  // Grows with every recorded request until ClearRequests empties it.
  std::vector<RecordedRequest> requests;
  std::map<std::string, std::string> rawReplies;
  // Atomic, as are the fail status and the two counters, so they can be read and set without
  // waiting for a request that holds mu.
  std::atomic<int> delayMs{0};
  std::atomic<int> failStatus{0};
  // The filters and the rewrite function are called with mu held. They must not call a GameServer
  // method that locks mu, such as Requests, or the thread would wait for itself.
  std::function<bool(const RecordedRequest&)> failFilter;
  int failFilterStatus = 500;
  std::function<bool(const RecordedRequest&)> rewriteFilter;
  std::function<std::string(const std::string&)> rewrite;
  // Stays -1 until Bind succeeds, which is how Bind knows whether it has already run.
  int port = -1;
  std::thread thread;

  explicit Impl(Options o) : opt(std::move(o)) {}
  std::map<std::string, std::string> xpmImages;
  std::string xpmReply;
  std::map<std::string, std::string> packs = SamplePacks();
  // Must be declared after packs: members are initialized in declaration order, and this one is
  // built from the finished map.
  std::string manifestPack = ManifestPack(packs, SamplePackDependencies());
  std::atomic<int> packRequests{0};
  std::atomic<int> xpmImageRequests{0};
  std::string ageGateReply = R"({"popup_on_android":1,"popup_on_ios":0,"string_en":"","string_kr":""})";

  // Creates the tables on each start but fills them only once. A database that is already seeded
  // keeps its saved levels and versions, so later changes in the table sources do not reach it.
  void OpenAndSeed() {
    db = std::make_unique<Db>(opt.dbPath);
    // IF NOT EXISTS leaves an existing table as it is, so a column added to this text appears only
    // in new database files.
    db->Exec(
        "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE IF NOT EXISTS versions(seq INTEGER PRIMARY KEY, name TEXT UNIQUE, version INTEGER);"
        "CREATE TABLE IF NOT EXISTS tables(name TEXT PRIMARY KEY, json TEXT);"
        "CREATE TABLE IF NOT EXISTS levels(gid INTEGER PRIMARY KEY, json TEXT);"
        "CREATE TABLE IF NOT EXISTS maps(gid INTEGER, mid INTEGER, json TEXT, PRIMARY KEY(gid, mid));"
        "CREATE TABLE IF NOT EXISTS plays(id INTEGER PRIMARY KEY, command TEXT, gid INTEGER, device_id TEXT,"
        " at INTEGER);"
        "CREATE TABLE IF NOT EXISTS analytics_events(id INTEGER PRIMARY KEY, received_at INTEGER, sink TEXT,"
        " time TEXT, event TEXT, value_to_sum TEXT, params TEXT);"
        "CREATE TABLE IF NOT EXISTS crash_reports(id INTEGER PRIMARY KEY, received_at INTEGER, app_name TEXT,"
        " app_version TEXT, ccid TEXT, device TEXT, device_unique_key TEXT, exception_log TEXT, os TEXT, uid TEXT,"
        " user_name TEXT);");
    bool seeded = false;
    // The callback runs only when the marker row exists, so its presence is what counts, not its
    // value.
    db->Query("SELECT value FROM meta WHERE key='seeded'", {}, [&](sqlite3_stmt*) { seeded = true; });
    if (seeded) return;
    // Loaded before the transaction opens, so a source that cannot be read throws with nothing
    // begun.
    const TableSources src = LoadTableSources(opt.tablesDir);
    db->Exec("BEGIN");
    for (const auto& row : src.tableVersion["m_DATA_VERSION"])
      db->Run("INSERT OR REPLACE INTO versions(seq, name, version) VALUES(?, ?, ?)",
              {row.value("seq", 0), row.value("table_name", std::string()), row.value("table_version", 0)});
    db->Run("INSERT OR REPLACE INTO tables(name, json) VALUES('coin', ?)", {src.specCoin.dump()});
    db->Run("INSERT OR REPLACE INTO tables(name, json) VALUES('option', ?)", {src.option.dump()});
    for (const auto& lvl : src.levelData)
      db->Run("INSERT OR REPLACE INTO levels(gid, json) VALUES(?, ?)", {lvl["gid"].get<int>(), lvl.dump()});
    for (const auto& m : src.mapData)
      db->Run("INSERT OR REPLACE INTO maps(gid, mid, json) VALUES(?, ?, ?)",
              {m["gid"].get<int>(), m["mid"].get<int>(), m.dump()});
    // The marker goes last and in the same transaction as the data. If the process dies before the
    // commit, neither is there at the next start and seeding runs again.
    db->Run("INSERT INTO meta(key, value) VALUES('seeded', '1')", {});
    db->Exec("COMMIT");
  }

  // The fields that successful command replies start from. ordered_json writes keys in the order
  // they were added, so these three come first.
  ordered_json Envelope() const {
    ordered_json j = ordered_json::object();
    j["crypt_fail"] = 0;
    j["network_result"] = 0;
    j["order"] = 0;
    return j;
  }

  // Compared in constant time, so the answer's timing does not tell how much of a guess was right.
  bool DesignerAllowed(const std::string& given) const {
    std::lock_guard<std::mutex> lock(keyMu);
    const std::string& want = opt.designerKey;
    // With no designer key set, nothing matches and both save commands stay closed.
    if (want.empty() || given.size() != want.size()) return false;
    unsigned char diff = 0;
    // Differences are collected with OR instead of leaving at the first one: a single differing
    // bit anywhere makes diff non-zero.
    for (size_t i = 0; i < want.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ want[i]);
    return diff == 0;
  }

  // Raises the number that game_data reports for a table. A name without a row in versions is left
  // alone, since UPDATE adds nothing.
  void BumpVersion(const std::string& name) {
    db->Run("UPDATE versions SET version = version + 1 WHERE name = ?", {name});
  }

  // A negative gid asks for the whole catalogue in level order, any other for that one level. An
  // unknown level gives an empty array, not an error.
  ordered_json Levels(int gid) {
    ordered_json arr = ordered_json::array();
    const std::string sql = gid < 0 ? "SELECT json FROM levels ORDER BY gid" : "SELECT json FROM levels WHERE gid=?";
    std::vector<std::variant<int, std::string>> params;
    if (gid >= 0) params.emplace_back(gid);
    db->Query(sql, params, [&](sqlite3_stmt* st) { arr.push_back(ordered_json::parse(Db::Text(st, 0))); });
    return arr;
  }

  // Uses the same rule for gid as Levels. Boards come sorted by mid within their level.
  ordered_json Maps(int gid) {
    ordered_json arr = ordered_json::array();
    const std::string sql =
        gid < 0 ? "SELECT json FROM maps ORDER BY gid, mid" : "SELECT json FROM maps WHERE gid=? ORDER BY mid";
    std::vector<std::variant<int, std::string>> params;
    if (gid >= 0) params.emplace_back(gid);
    db->Query(sql, params, [&](sqlite3_stmt* st) { arr.push_back(ordered_json::parse(Db::Text(st, 0))); });
    return arr;
  }

  ordered_json Table(const std::string& name) {
    // The default when no row has that name, so callers can walk the result without checking for
    // null.
    ordered_json j = ordered_json::array();
    db->Query("SELECT json FROM tables WHERE name=?", {name},
              [&](sqlite3_stmt* st) { j = ordered_json::parse(Db::Text(st, 0)); });
    return j;
  }

  // Returns the reply body, or sets `status` for a request that cannot be served.
  std::string Handle(const RecordedRequest& r, int& status) {
    const std::string& p = r.path;
    // An absent or malformed gid leaves -1 here. The load commands then return everything, the
    // play log stores -1, and the save commands refuse the request.
    int gid = -1;
    const bool hasGid = ParseInt(r.Field("gid"), gid);
    if (p == "game_data") {
      ordered_json j = Envelope();
      // With patch=1 only the version list is sent. Without it, the reply holds the tables that
      // data_info names.
      if (r.Field("patch") == "1") {
        j["m_DATA_VERSION"] = ordered_json::array();
        db->Query("SELECT seq, name, version FROM versions ORDER BY seq", {}, [&](sqlite3_stmt* st) {
          ordered_json row = ordered_json::object();
          row["seq"] = sqlite3_column_int(st, 0);
          row["table_name"] = Db::Text(st, 1);
          row["table_version"] = sqlite3_column_int(st, 2);
          j["m_DATA_VERSION"].push_back(std::move(row));
        });
        return j.dump();
      }
      std::string info = r.Field("data_info");
      // The list may arrive wrapped in double quotes: "coin,map" with its quotes is read as coin
      // and map. Without this step the first and last names would keep a quote and match nothing.
      if (info.size() >= 2 && info.front() == '"' && info.back() == '"') info = info.substr(1, info.size() - 2);
      size_t start = 0;
      while (start <= info.size()) {
        size_t end = info.find(',', start);
        if (end == std::string::npos) end = info.size();
        // Names are compared exactly and without trimming. One that matches none of the four is
        // skipped, and the rest are still answered.
        const std::string name = info.substr(start, end - start);
        if (name == "coin") j["m_SPEC_COIN"] = Table("coin");
        else if (name == "option") j["m_SPEC_OPTION"] = Table("option");
        else if (name == "game") j["m_SPEC_GAME"] = Levels(-1);
        else if (name == "map") j["m_SPEC_MAP"] = Maps(-1);
        start = end + 1;
      }
      return j.dump();
    }
    if (p == "game_start" || p == "game_end" || p == "resume") {
      // Each of these commands adds a row, even without a usable gid, and PlayCount later counts
      // the rows. The time is in whole seconds since the epoch.
      db->Run("INSERT INTO plays(command, gid, device_id, at) VALUES(?, ?, ?, ?)",
              {p, hasGid ? gid : -1, r.Field("device_id"),
               static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count())});
      return Envelope().dump();
    }
    if (p == "load_game") {
      ordered_json j = Envelope();
      j["game"] = Levels(hasGid ? gid : -1);
      return j.dump();
    }
    if (p == "load_map") {
      ordered_json j = Envelope();
      j["map"] = Maps(hasGid ? gid : -1);
      return j.dump();
    }
    // Stands ahead of both save branches so neither can write without the key. The load commands
    // above need none.
    if ((p == "save_game" || p == "save_map") && !DesignerAllowed(r.Field("signed_key"))) {
      status = 403;
      return "{\"error\":\"designer credential required\"}";
    }
    if (p == "save_game") {
      // The comma operator sets status first and then yields the body as the return value.
      if (!hasGid || gid < 1) return status = 400, std::string("{\"error\":\"gid\"}");
      // Builds the level anew from the request instead of merging it with the stored one: a text
      // field that was not sent becomes empty and a number becomes 0.
      ordered_json lvl = ordered_json::object();
      lvl["ab_test"] = r.HasField("ab_test") ? r.Field("ab_test") : "a";
      lvl["arrival_time"] = 0;
      lvl["collect_data"] = r.Field("collect_data");
      // The numbers are split over two loops so that map_mode falls between them; this keeps the
      // keys of the stored text in alphabetical order.
      for (const char* k : {"game_mode", "gid", "map_count"}) {
        int v = 0;
        ParseInt(r.Field(k), v);
        lvl[k] = v;
      }
      lvl["map_mode"] = r.Field("map_mode");
      for (const char* k : {"move_count", "res_level", "res_star", "star_point_1", "star_point_2", "star_point_3"}) {
        int v = 0;
        ParseInt(r.Field(k), v);
        lvl[k] = v;
      }
      // The level and its raised version are committed together, so the stored level does not
      // change without its version number moving.
      db->Exec("BEGIN");
      db->Run("INSERT OR REPLACE INTO levels(gid, json) VALUES(?, ?)", {gid, lvl.dump()});
      BumpVersion("game");
      db->Exec("COMMIT");
      ordered_json j = Envelope();
      j["mid"] = std::to_string(gid);
      return j.dump();
    }
    if (p == "save_map") {
      int mid = 0;
      // mid must be a number even for a deletion, although the deletion does not use it.
      if (!hasGid || gid < 1 || !ParseInt(r.Field("mid"), mid)) return status = 400, std::string("{\"error\":\"gid\"}");
      ordered_json j = Envelope();
      db->Exec("BEGIN");
      if (r.Field("del") == "1") {
        // Removes all boards of the level, not just the one named by mid.
        db->Run("DELETE FROM maps WHERE gid=?", {gid});
      } else {
        if (mid < 0) {
          // The transaction is already open here. Leaving without closing it would make the next
          // BEGIN fail, since SQLite does not nest them.
          db->Exec("ROLLBACK");
          return status = 400, std::string("{\"error\":\"mid\"}");
        }
        // Map number 0 is a board the catalogue does not hold yet: it goes after the level's last one.
        if (mid == 0) {
          // With boards 1 to 3 stored the maximum is 3 and the new board becomes 4. A level
          // without boards gives 0 through COALESCE, so its first board is 1.
          db->Query("SELECT COALESCE(MAX(mid), 0) FROM maps WHERE gid=?", {gid},
                    [&](sqlite3_stmt* st) { mid = sqlite3_column_int(st, 0); });
          mid += 1;
        }
        ordered_json m = ordered_json::object();
        for (const char* k : {"board_data", "drop", "drop_block_prob"}) m[k] = r.Field(k);
        m["gid"] = gid;
        m["map_param"] = r.Field("map_param");
        m["mid"] = mid;
        for (const char* k : {"moving", "road", "rotation"}) m[k] = r.Field(k);
        db->Run("INSERT OR REPLACE INTO maps(gid, mid, json) VALUES(?, ?, ?)", {gid, mid, m.dump()});
      }
      BumpVersion("map");
      db->Exec("COMMIT");
      // Returns the number in use, which is how a client that sent 0 learns where its board went.
      j["mid"] = std::to_string(mid);
      return j.dump();
    }
    status = 404;
    return "{\"error\":\"unknown command\"}";
  }

  // Records a collector post as a request and applies the failure knobs; false when it was failed.
  bool RecordCollectorPost(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest r;
    // The body is JSON here, so only path and body are kept; fields and query stay empty in the
    // record.
    r.path = req.path.substr(1);
    r.body = req.body;
    // The lock ends with this method, so a collector handler takes mu again for its database work.
    // When false comes back the response is already filled and the handler must return at once.
    std::lock_guard<std::mutex> lock(mu);
    requests.push_back(r);
    int fs = failStatus.load();
    if (fs == 0 && failFilter && failFilter(r)) fs = failFilterStatus;
    if (fs == 0) return true;
    res.status = fs;
    res.set_content("<html><body>Server error</body></html>", "text/html");
    return false;
  }

  // Answers a game command. The first that applies wins: the global fail status, the fail filter,
  // a raw reply for the path, then Handle.
  void Serve(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest r;
    r.path = req.path.size() > 1 ? req.path.substr(1) : "";
    if (r.path == "ping") {  // the game's reachability probe; not recorded
      // The probe follows the global fail status only; the delay, the fail filter and the raw
      // replies do not touch it.
      if (failStatus.load() != 0) {
        res.status = failStatus.load();
        res.set_content("<html><body>Server error</body></html>", "text/html");
      } else {
        res.set_content("{\"pong\":1}", "application/json");
      }
      return;
    }
    const auto q = req.target.find('?');
    if (q != std::string::npos) r.query = req.target.substr(q + 1);
    r.body = req.body;
    r.fields = ParseForm(req.body);
    // The wait comes before the lock, so a delayed request holds up neither other requests nor the
    // setters. It also means the request appears in Requests only after its delay.
    if (const int ms = delayMs.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    std::lock_guard<std::mutex> lock(mu);
    // Recorded before any failure is applied, so requests that were made to fail are listed too.
    requests.push_back(r);
    int fs = failStatus.load();
    if (fs == 0 && failFilter && failFilter(r)) fs = failFilterStatus;
    if (fs != 0) {
      res.status = fs;
      res.set_content("<html><body>Server error</body></html>", "text/html");
      return;
    }
    if (auto it = rawReplies.find(r.path); it != rawReplies.end()) {
      res.set_content(it->second, "application/json");
      return;
    }
    int status = 200;
    std::string body;
    // Malformed stored JSON or a database error becomes a 500 reply instead of leaving the handler
    // as an exception.
    try {
      body = Handle(r, status);
    } catch (const std::exception& e) {
      status = 500;
      body = "{\"error\":\"internal\"}";
    }
    // Applies to what Handle produced, error bodies included, but not to raw replies or forced
    // failures, which have returned by now. The status is not changed by it.
    if (rewriteFilter && rewrite && rewriteFilter(r)) body = rewrite(body);
    res.status = status;
    res.set_content(body, "application/json");
  }
};

// The database is ready before the first route is registered. The handlers keep the this pointer,
// so the object must stay in place for as long as it serves.
GameServer::GameServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {
  impl_->OpenAndSeed();
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->Serve(req, res); };
  // One request per connection: stopping never waits for idle keep-alive connections to time out.
  impl_->http.set_keep_alive_max_count(1);
  // Address reuse only, so a restart binds at once after the last one's connections linger; never
  // port sharing, under which a second server on the same port would take half of every client's requests.
  impl_->http.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // The families-policy service the age gate asks, and the two pages it links to.
  auto ageGate = [this](const httplib::Request&, httplib::Response& res) {
    // Only the global fail status reaches this route. No RecordedRequest is made here, so the fail
    // filter has nothing to judge and the call is missing from Requests.
    if (const int fs = impl_->failStatus.load(); fs != 0) {
      res.status = fs;
      res.set_content("<html><body>Server error</body></html>", "text/html");
      return;
    }
    std::lock_guard<std::mutex> lock(impl_->mu);
    res.set_content(impl_->ageGateReply, "application/json");
  };
  impl_->http.Post("/common/gg_family", ageGate);
  impl_->http.Get("/common/gg_family", ageGate);
  impl_->http.Get("/policy/privacy", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body><h1>Privacy policy</h1><p>zoble keeps your progress on this machine.</p></body></html>",
                    "text/html");
  });
  impl_->http.Get("/policy/terms", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body><h1>Terms of service</h1><p>Play nicely.</p></body></html>", "text/html");
  });
  // The app's page in the store, in the shape the store-version check reads.
  impl_->http.Get("/store/app", [this](const httplib::Request& req, httplib::Response& res) {
    std::string version;
    {
      // Held just long enough to copy the version, which SetStoreVersion may replace meanwhile.
      std::lock_guard<std::mutex> lock(impl_->mu);
      version = impl_->opt.storeVersion;
    }
    const std::string id = req.get_param_value("id");
    // The id is echoed into the page, so only letters, digits, dots and underscores are kept; a
    // query cannot add markup. The cast is needed because isalnum is undefined for negative char
    // values.
    std::string safeId;
    for (char c : id)
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_') safeId += c;
    res.set_content("<html><head><title>" + safeId + "</title></head><body><h1>" + safeId +
                        "</h1><div class=\"row\"><div class=\"key\">Current Version</div><span class=\"v\"><div>"
                        "<span class=\"v\">" + version + "</span></div></span></div></body></html>",
                    "text/html");
  });
  // The cross-promotion service: whether another game is promoted, its pictures and its page.
  impl_->http.Post("/xpm/get_xpm_info", [this](const httplib::Request& req, httplib::Response& res) {
    if (const int fs = impl_->failStatus.load(); fs != 0) {
      res.status = fs;
      res.set_content("<html><body>Server error</body></html>", "text/html");
      return;
    }
    std::lock_guard<std::mutex> lock(impl_->mu);
    // A body set through SetCrossPromotionReply replaces the computed answer as a whole, app_key
    // check included.
    if (!impl_->xpmReply.empty()) {
      res.set_content(impl_->xpmReply, "application/json");
      return;
    }
    const std::string base = BaseUrl();
    // The version becomes part of the picture names: version 7 gives "icon_v7.png", and the image
    // route reads the 7 back out of the name to choose the drawing.
    const std::string v = std::to_string(impl_->opt.crossPromotionVersion);
    ordered_json j = ordered_json::object();
    j["show_on"] = impl_->opt.crossPromotion && req.get_param_value("app_key") == "KVL" ? 1 : 0;
    j["data_version"] = {{"table_version", impl_->opt.crossPromotionVersion}};
    j["xpm_url"] = base + "xpm/go?app=2";
    j["xpm_image_info"] = {{"app_id", 2},
                           {"url", base + "xpm/img/"},
                           {"icon_name", "icon_v" + v + ".png"},
                           {"front_popup_name", "popup_v" + v + ".png"},
                           {"banner_name", "banner_v" + v + ".png"}};
    res.set_content(j.dump(), "application/json");
  });
  impl_->http.Get(R"(/xpm/img/([A-Za-z0-9_.]+))", [this](const httplib::Request& req, httplib::Response& res) {
    // Counted before the lookup, so requests that end in 404 are included.
    ++impl_->xpmImageRequests;
    const std::string name = req.matches[1];
    {
      std::lock_guard<std::mutex> lock(impl_->mu);
      // A picture set by the caller comes before a drawn one of the same name.
      if (auto it = impl_->xpmImages.find(name); it != impl_->xpmImages.end()) {
        res.set_content(it->second, "image/png");
        return;
      }
    }
    int variant = 0;
    auto drawn = [&](const char* prefix) {
      const std::string p = prefix;
      // The 5 stands for ".png" and at least one character before it. "banner_v3.png" has 13
      // characters, exactly 8 + 5, and gives variant 3; "banner_v.png" is refused.
      if (name.rfind(p, 0) != 0 || name.size() < p.size() + 5 || name.substr(name.size() - 4) != ".png") return false;
      variant = std::atoi(name.substr(p.size(), name.size() - 4 - p.size()).c_str());
      return true;
    };
    std::vector<std::uint8_t> png;
    if (drawn("banner_v"))
      png = PromotionBannerPng(variant);
    else if (drawn("popup_v"))
      png = PromotionPopupPng(variant);
    else if (drawn("icon_v"))
      png = PromotionIconPng(variant);
    if (png.empty()) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    res.set_content(std::string(png.begin(), png.end()), "image/png");
  });
  // Content packs: the manifest pack is named after the platform folder.
  impl_->http.Get(R"(/bundles/_V_5_5/([A-Za-z0-9_.-]+))", [this](const httplib::Request& req, httplib::Response& res) {
    ++impl_->packRequests;
    const std::string name = req.matches[1];
    std::lock_guard<std::mutex> lock(impl_->mu);
    // The manifest is answered before the pack map is searched, so a pack stored under this name
    // through SetPackFile is never sent.
    if (name == "_V_5_5") {
      res.set_content(impl_->manifestPack, "application/octet-stream");
      return;
    }
    auto it = impl_->packs.find(name);
    if (it == impl_->packs.end()) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    res.set_content(it->second, "application/octet-stream");
  });
  // The older cross-promotion list service: one promoted game with its store page and pictures.
  impl_->http.Post("/mobile_xpromo/list.php", [this](const httplib::Request&, httplib::Response& res) {
    const std::string base = BaseUrl();
    ordered_json entry = {{"destination_app", "ZB2"},
                          {"store_url", base + "xpm/go?app=3"},
                          {"icon_url", base + "xpm/img/icon_v3.png"},
                          {"image_url", base + "xpm/img/banner_v3.png"}};
    res.set_content(ordered_json::array({entry}).dump(), "application/json");
  });
  impl_->http.Get("/xpm/go", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body><h1>Another zoble puzzle</h1><p>Coming soon to this machine.</p></body></html>",
                    "text/html");
  });
  // The analytics collector: a batch {"events": [...]} of event objects, stored one row each.
  impl_->http.Post("/analytics/events", [this](const httplib::Request& req, httplib::Response& res) {
    if (!impl_->RecordCollectorPost(req, res)) return;
    // With exceptions switched off, broken JSON comes back as a discarded value and gets the same
    // 400 as a wrong shape.
    ordered_json body = ordered_json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("events") || !body["events"].is_array() ||
        body["events"].size() > kMaxEventsPerBatch) {
      res.status = 400;
      res.set_content(R"({"error":"a batch is {\"events\": [...]}"})", "application/json");
      return;
    }
    const int now = static_cast<int>(std::time(nullptr));
    int stored = 0;
    std::lock_guard<std::mutex> lock(impl_->mu);
    // One transaction for the batch: SQLite then commits once instead of after each event.
    impl_->db->Exec("BEGIN");
    for (const auto& e : body["events"]) {
      // An entry without a text event name is skipped, not refused. The reply's stored count is
      // therefore smaller than the batch when some were dropped.
      if (!e.is_object() || !e.contains("event") || !e["event"].is_string()) continue;
      const auto text = [&e](const char* key) {
        return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : std::string();
      };
      // Kept as JSON text, since the value may be of any type: the number 5 is stored as 5, while
      // a string keeps its quotes.
      const std::string value = e.contains("valueToSum") ? e["valueToSum"].dump() : std::string();
      const std::string params = e.contains("params") ? e["params"].dump() : std::string("{}");
      impl_->db->Run("INSERT INTO analytics_events(received_at, sink, time, event, value_to_sum, params)"
                     " VALUES(?, ?, ?, ?, ?, ?)",
                     {now, text("sink"), text("time"), text("event"), value, params});
      ++stored;
    }
    impl_->db->Exec("COMMIT");
    res.set_content("{\"stored\":" + std::to_string(stored) + "}", "application/json");
  });
  // The crash-report backend: one record per post, accepted only with the application's credentials.
  impl_->http.Post("/1/classes/CrashReport", [this](const httplib::Request& req, httplib::Response& res) {
    if (!impl_->RecordCollectorPost(req, res)) return;
    {
      std::lock_guard<std::mutex> lock(impl_->keyMu);
      const auto& o = impl_->opt;
      // Both credentials must be configured and both must match; with either one unset, all
      // reports get 401. The post has been recorded by then in any case.
      if (o.crashAppId.empty() || o.crashRestKey.empty() ||
          req.get_header_value("X-Parse-Application-Id") != o.crashAppId ||
          req.get_header_value("X-Parse-REST-API-Key") != o.crashRestKey) {
        res.status = 401;
        res.set_content(R"({"error":"unauthorized"})", "application/json");
        return;
      }
    }
    ordered_json r = ordered_json::parse(req.body, nullptr, false);
    if (r.is_discarded() || !r.is_object()) {
      res.status = 400;
      res.set_content(R"({"error":"a crash report is a JSON object"})", "application/json");
      return;
    }
    const auto text = [&r](const char* key) {
      return r.contains(key) && r[key].is_string() ? r[key].get<std::string>() : std::string();
    };
    const int now = static_cast<int>(std::time(nullptr));
    int id = 0;
    {
      std::lock_guard<std::mutex> lock(impl_->mu);
      impl_->db->Run("INSERT INTO crash_reports(received_at, app_name, app_version, ccid, device, device_unique_key,"
                     " exception_log, os, uid, user_name) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {now, text("AppName"), text("AppVersion"), text("CCID"), text("Device"), text("DeviceUniqueKey"),
                      text("ExceptionLog"), text("OS"), text("UID"), text("UserName")});
      // Must run under the same lock as the insert. The row id belongs to the connection, so
      // another handler's insert in between would change the answer.
      impl_->db->Query("SELECT last_insert_rowid()", {}, [&](sqlite3_stmt* st) { id = sqlite3_column_int(st, 0); });
    }
    res.status = 201;
    res.set_content("{\"objectId\":\"" + std::to_string(id) + "\"}", "application/json");
  });
  // Matches paths of a single segment only, so it does not catch the longer routes above. A
  // command Handle does not know is still recorded and then gets 404.
  impl_->http.Post(R"(/[A-Za-z0-9_.]+)", handler);
  impl_->http.Get(R"(/[A-Za-z0-9_.]+)", handler);
}

// The server thread uses impl_, so it has to be finished before that is destroyed.
GameServer::~GameServer() { Stop(); }

bool GameServer::Bind() {
  // Binds once and keeps the port. A caller can therefore Bind first, read Port or BaseUrl, and
  // call Start or Run afterwards without a second bind. A configured port of 0 lets the system
  // choose a free one.
  if (impl_->port < 0) {
    impl_->port = impl_->opt.port == 0 ? impl_->http.bind_to_any_port("127.0.0.1")
                                       : (impl_->http.bind_to_port("127.0.0.1", impl_->opt.port) ? impl_->opt.port : -1);
  }
  return impl_->port >= 0;
}

// Serves on a background thread and returns the port, or -1 on failure.
int GameServer::Start() {
  if (!Bind()) return -1;
  impl_->thread = std::thread([this] { impl_->http.listen_after_bind(); });
  // The new thread may not be listening yet when its constructor returns. This waits for it, for
  // at most 5000 sleeps of a millisecond, so a client can connect right after Start.
  for (int i = 0; i < 5000 && !impl_->http.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return impl_->http.is_running() ? impl_->port : -1;
}

// Serves on the calling thread and blocks until another thread calls Stop.
bool GameServer::Run() {
  if (!Bind()) return false;
  return impl_->http.listen_after_bind();
}

void GameServer::Stop() {
  impl_->http.stop();
  // After Run there is no thread to join, and after an earlier Stop it is already joined; the
  // check makes both cases harmless.
  if (impl_->thread.joinable()) impl_->thread.join();
}

int GameServer::Port() const { return impl_->port; }
// Ends in a slash, so paths are appended without a leading one. It takes no lock, which lets
// handlers call it while holding mu, and it is meaningful only after Bind.
std::string GameServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }
void GameServer::SetAgeGateReply(const std::string& body) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->ageGateReply = body;
}

void GameServer::SetStoreVersion(const std::string& version) {
  // The version is placed in the store page as it is, so only digits and dots are kept: "v1.4"
  // becomes "1.4".
  std::string safe;
  for (char c : version)
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') safe += c;
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->opt.storeVersion = safe;
}

void GameServer::SetCrossPromotion(bool on, int tableVersion) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->opt.crossPromotion = on;
  impl_->opt.crossPromotionVersion = tableVersion;
}
// Empty bytes remove the pack, so requests for it get 404. The manifest pack is not rebuilt and
// stays as it was made at construction.
void GameServer::SetPackFile(const std::string& name, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (bytes.empty())
    impl_->packs.erase(name);
  else
    impl_->packs[name] = bytes;
}
int GameServer::PackRequests() const { return impl_->packRequests.load(); }
void GameServer::SetCrossPromotionReply(const std::string& body) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->xpmReply = body;
}
void GameServer::SetCrossPromotionImage(const std::string& name, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (bytes.empty())
    impl_->xpmImages.erase(name);
  else
    impl_->xpmImages[name] = bytes;
}
int GameServer::CrossPromotionImageRequests() const { return impl_->xpmImageRequests.load(); }
void GameServer::SetDelayMs(int ms) { impl_->delayMs = ms; }
// 0 switches the forced failure off; any other value is sent as the HTTP status.
void GameServer::SetFailStatus(int status) { impl_->failStatus = status; }

// An empty function removes the filter. The global fail status, when set, is used first and the
// filter is then not asked.
void GameServer::SetFailFilter(std::function<bool(const RecordedRequest&)> filter, int status) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->failFilter = std::move(filter);
  impl_->failFilterStatus = status;
}

// Both functions must be set for a reply to be rewritten; passing empty ones switches it off.
void GameServer::SetReplyRewrite(std::function<bool(const RecordedRequest&)> filter,
                                 std::function<std::string(const std::string&)> rewrite) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->rewriteFilter = std::move(filter);
  impl_->rewrite = std::move(rewrite);
}

// An empty body removes the override and the path goes back to Handle. The path is given without
// its leading slash, as Serve records it.
void GameServer::SetRawReply(const std::string& path, const std::string& body) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (body.empty())
    impl_->rawReplies.erase(path);
  else
    impl_->rawReplies[path] = body;
}

void GameServer::SetDesignerKey(const std::string& key) {
  // Uses keyMu, the lock DesignerAllowed reads the key under; mu would not protect it there.
  std::lock_guard<std::mutex> lock(impl_->keyMu);
  impl_->opt.designerKey = key;
}

void GameServer::SetTableVersion(const std::string& name, int version) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  int seq = 0;
  impl_->db->Query("SELECT COALESCE(MAX(seq), 0) FROM versions", {},
                   [&](sqlite3_stmt* st) { seq = sqlite3_column_int(st, 0); });
  // A new name is added after the last seq. For a known name the conflict clause changes only the
  // version, so its place in the list stays the same.
  impl_->db->Run("INSERT INTO versions(seq, name, version) VALUES(?, ?, ?) "
                 "ON CONFLICT(name) DO UPDATE SET version = excluded.version",
                 {seq + 1, name, version});
}

int GameServer::TableVersion(const std::string& name) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  // Remains -1 when no table has that name.
  int v = -1;
  impl_->db->Query("SELECT version FROM versions WHERE name=?", {name},
                   [&](sqlite3_stmt* st) { v = sqlite3_column_int(st, 0); });
  return v;
}

void GameServer::SetOption(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  // The options are stored as one JSON text, so a change reads the whole array, edits or appends a
  // row and writes it all back. The table's version number is not raised here.
  ordered_json opts = impl_->Table("option");
  bool found = false;
  for (auto& row : opts)
    if (row.value("option_id", std::string()) == key) row["option_value"] = value, found = true;
  if (!found) opts.push_back(ordered_json{{"option_id", key}, {"option_value", value}});
  impl_->db->Run("INSERT OR REPLACE INTO tables(name, json) VALUES('option', ?)", {opts.dump()});
}

void GameServer::PutLevel(const std::string& levelJson, const std::string& mapsJson) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  const auto lvl = ordered_json::parse(levelJson);
  const int gid = lvl.at("gid").get<int>();
  impl_->db->Run("INSERT OR REPLACE INTO levels(gid, json) VALUES(?, ?)", {gid, lvl.dump()});
  // Old boards go first, so those missing from mapsJson do not survive. Each new board is filed
  // under the level's gid, whatever gid its own text carries.
  impl_->db->Run("DELETE FROM maps WHERE gid=?", {gid});
  for (const auto& m : ordered_json::parse(mapsJson))
    impl_->db->Run("INSERT OR REPLACE INTO maps(gid, mid, json) VALUES(?, ?, ?)", {gid, m.at("mid").get<int>(), m.dump()});
}

std::vector<GameServer::StoredEvent> GameServer::AnalyticsEvents() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  std::vector<StoredEvent> out;
  // Ids rise with each insert, so the events come back in the order they were stored.
  impl_->db->Query("SELECT sink, time, event, params FROM analytics_events ORDER BY id", {}, [&](sqlite3_stmt* st) {
    out.push_back({Db::Text(st, 0), Db::Text(st, 1), Db::Text(st, 2), Db::Text(st, 3)});
  });
  return out;
}

std::vector<std::string> GameServer::CrashReports() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  std::vector<std::string> out;
  impl_->db->Query("SELECT exception_log FROM crash_reports ORDER BY id", {},
                   [&](sqlite3_stmt* st) { out.push_back(Db::Text(st, 0)); });
  return out;
}

std::string GameServer::StoredLevel(int gid) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  ordered_json j = ordered_json::object();
  // A negative gid returns the whole catalogue, following the rule of Levels and Maps.
  j["game"] = impl_->Levels(gid);
  j["map"] = impl_->Maps(gid);
  return j.dump();
}

int GameServer::LevelCount() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  int n = 0;
  impl_->db->Query("SELECT COUNT(*) FROM levels", {}, [&](sqlite3_stmt* st) { n = sqlite3_column_int(st, 0); });
  return n;
}

std::vector<RecordedRequest> GameServer::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  // Returns a copy, so the caller can walk the list while new requests are being recorded.
  return impl_->requests;
}

void GameServer::ClearRequests() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->requests.clear();
}

int GameServer::PlayCount(const std::string& command, int gid) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  int n = 0;
  // A gid of -1 counts the command over all levels. The number is bound twice because each
  // question mark is a parameter of its own.
  impl_->db->Query("SELECT COUNT(*) FROM plays WHERE command=? AND (?=-1 OR gid=?)", {command, gid, gid},
                   [&](sqlite3_stmt* st) { n = sqlite3_column_int(st, 0); });
  return n;
}

}  // namespace zoble::tools

#pragma once
// The local game server: speaks the game's request protocol over HTTP on loopback. It serves the
// table versions and tables, records level starts, wins and resumes, keeps the level catalogue
// that the level editor loads and saves, and stores the analytics events and crash reports the
// game posts, in SQLite. Its data is seeded from the readable table sources.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zoble::tools {

/// One request as it arrived: sub-path, query, raw body and the form fields in their order.
struct RecordedRequest {
  std::string path;
  std::string query;
  std::string body;
  std::vector<std::pair<std::string, std::string>> fields;

  /// The value of the first field of that name, or "" when absent.
  std::string Field(const std::string& name) const;
  bool HasField(const std::string& name) const;
};

class GameServer {
 public:
  struct Options {
    std::string tablesDir;          ///< the readable table sources (seed of a new database)
    std::string dbPath = ":memory:"; ///< SQLite file of the catalogue; ":memory:" keeps nothing
    int port = 0;                   ///< 0 picks a free port
    std::string storeVersion = "1.0.0";  ///< the version the store page offers
    /// The level designers' credential: the editor's writes (save_game, save_map) must carry it as
    /// `signed_key`. Empty refuses every write.
    std::string designerKey;
    /// Whether the cross-promotion service ("xpm/get_xpm_info") switches a promotion on.
    bool crossPromotion = false;
    /// The table version of the promotion's pictures; a new version names new picture files.
    int crossPromotionVersion = 1;
    /// The crash-report backend's application id and REST key: a report must carry both in its
    /// headers. Empty refuses every report.
    std::string crashAppId, crashRestKey;
  };

  /// One analytics event as the collector stored it.
  struct StoredEvent {
    std::string sink, time, event, params;  ///< params: the JSON object text
  };

  explicit GameServer(Options options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  /// Binds 127.0.0.1 and serves on a background thread; returns the port, or -1 when binding failed.
  int Start();
  /// Serves on the calling thread until Stop (from another thread or a signal handler).
  bool Run();
  void Stop();
  int Port() const;
  /// "http://127.0.0.1:<port>/": the game-server base address to give the game.
  std::string BaseUrl() const;

  // Knobs for tests.
  void SetDelayMs(int ms);                ///< every reply waits this long first
  void SetFailStatus(int status);         ///< 0 normal; otherwise every reply is an error page with this status
  /// Replies with an error page of `status` to the requests the filter picks (none clears).
  void SetFailFilter(std::function<bool(const RecordedRequest&)> filter, int status = 500);
  void SetRawReply(const std::string& path, const std::string& body);  ///< fixed body for one sub-path ("" clears)
  /// Replaces the body of the replies the filter picks by what `rewrite` makes of it (none clears): a
  /// reply that arrives cut short, garbled or of another shape.
  void SetReplyRewrite(std::function<bool(const RecordedRequest&)> filter,
                       std::function<std::string(const std::string&)> rewrite);
  void SetTableVersion(const std::string& name, int version);
  int TableVersion(const std::string& name) const;
  void SetOption(const std::string& key, const std::string& value);
  /// The families-policy answer of "common/gg_family" (default: show the age gate).
  void SetAgeGateReply(const std::string& body);
  /// The version the app's store page ("store/app?id=...") offers.
  void SetStoreVersion(const std::string& version);
  /// Cross-promotion: on or off, and the table version of its pictures.
  void SetCrossPromotion(bool on, int tableVersion);
  /// A fixed answer of the cross-promotion service (empty restores the built one).
  void SetCrossPromotionReply(const std::string& body);
  /// A fixed body for the picture file `name` under "xpm/img/" (empty restores the drawn pictures).
  void SetCrossPromotionImage(const std::string& name, const std::string& bytes);
  /// Picture files served under "xpm/img/" so far.
  int CrossPromotionImageRequests() const;
  /// Content packs under "bundles/_V_5_5/": replaces the file served for a pack (empty removes it) while
  /// the manifest keeps the hashes it was made with.
  void SetPackFile(const std::string& name, const std::string& bytes);
  /// Pack and manifest files served so far.
  int PackRequests() const;
  /// Replaces the designers' credential (empty refuses every write).
  void SetDesignerKey(const std::string& key);
  /// Adds or replaces a level (level record JSON and its board records JSON array).
  void PutLevel(const std::string& levelJson, const std::string& mapsJson);
  int LevelCount() const;
  /// What the catalogue holds of one level: {"game": [its record], "map": [every board record, by map number]}.
  std::string StoredLevel(int gid) const;
  std::vector<RecordedRequest> Requests() const;
  void ClearRequests();
  /// Number of recorded `game_start` / `game_end` / `resume` commands (gid -1: any level).
  int PlayCount(const std::string& command, int gid = -1) const;
  /// The analytics events the collector ("analytics/events") stored, oldest first.
  std::vector<StoredEvent> AnalyticsEvents() const;
  /// The exception texts of the stored crash reports ("1/classes/CrashReport"), oldest first.
  std::vector<std::string> CrashReports() const;

 private:
  /// Binds the port once (the chosen one, or a free one for 0); false when it is taken.
  bool Bind();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zoble::tools

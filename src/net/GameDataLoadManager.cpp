/*
 * Drives the step into the lobby and a two-request refresh of the game tables. The version reply
 * is filtered and compared with the local versions; outdated tables are requested in one download,
 * whose reply is checked, handed to ServerDataTable and only then recorded as current.
 * pendingVersions_ and requested_ carry the state from the first reply to the second, which clears
 * them. After the second reply, usable or not, the level counts before and after decide whether a
 * new-levels popup is due, and a coroutine waits for the lobby to show it.
 */
#include "net/GameDataLoadManager.h"

#include <algorithm>
#include <set>


#include "data/GlobalSetting.h"
#include "data/LocalDataManager.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "data/Store.h"
#include "data/TextSheets.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "foundation/Utils.h"
#include "net/NetRequests.h"

namespace zoble {

// Days are numbered by floored division, so negative times land on the right day: -1 gives (-1 -
// 86399) / 86400 = -1, not 0. Stored 86399 and now 86400 are one second apart but lie on days 0
// and 1, so the result is true. A stored time later than now, as after the clock is set back,
// gives false.
bool GameDataLoadManager::IsDifferentDay(long long stored, long long now) {
  if (stored >= now) return false;
  auto day = [](long long s) { return s >= 0 ? s / 86400 : (s - 86399) / 86400; };
  return day(stored) < day(now);
}

// Needs both hooks, else nothing is sent. The stored session end is preferred and the session
// start is the fallback; in place of the hours, -100 means no readable time and -101 an end later
// than now. A gap shorter than SessionTimeMinute continues the old session, so only the
// traffic-source event goes out.
void GameDataLoadManager::SendSessionStart() {
  if (!hooks.sendSessionStart || !hooks.sendAdSource) return;
  auto* pd = PlayerDataManager::Instance();
  if (pd->IsFirstAppInstall) return hooks.sendSessionStart(-1, 2);
  // Both stored times are local date texts, so they are measured against the local clock.
  std::string stored = PlayerDataManager::GetSessionEndDateTimeString();
  const bool isEnd = !stored.empty();
  if (!isEnd) stored = PlayerDataManager::GetSessionStartDateTimeString();
  const auto at = PlayerDataManager::ParseDateText(stored);
  if (!at) return hooks.sendSessionStart(-100, 1);
  const auto now = PlayerDataManager::LocalNow();
  if (isEnd && *at > now) return hooks.sendSessionStart(-101, 1);
  // The limit is tested in fractional minutes, but the event carries whole hours cut down: a gap
  // of 95 minutes that reaches the limit is sent as 1.
  const double minutes = std::chrono::duration<double, std::ratio<60>>(now - *at).count();
  if (minutes >= ServerDataTable::Instance()->SessionTimeMinute)
    return hooks.sendSessionStart(static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(now - *at).count()), 1);
  hooks.sendAdSource();
}

// The order matters. LastLoginTime is read before it is overwritten, and SendSessionStart runs
// before SetSessionStartDateTimeString, because it may fall back on the stored start, which would
// otherwise already be now. A last login of 0 means none is stored, so no daily status is sent.
void GameDataLoadManager::MoveToLobbyScene() {
  const long long now = Utils::ConvertToTimestamp(engine::WallClock::LocalNow());
  const int last = store::GetInt("LastLoginTime", 0);
  if (last > 0 && IsDifferentDay(last, now) && hooks.sendDailyPlayerStatus) hooks.sendDailyPlayerStatus();
  store::SetInt("LastLoginTime", static_cast<int>(now));
  if (hooks.currentSceneType && hooks.currentSceneType() == SceneTypeTitle) SendSessionStart();
  if (hooks.hideLoading) hooks.hideLoading();
  PlayerDataManager::SetSessionStartDateTimeString();
  if (hooks.requestLobby) hooks.requestLobby();
}

namespace {
// The version list names the tables to fetch and is stored as it came: rows of tables the game does not
// keep (or a second row of one) would be posted back and saved, so they are left out with one log line.
std::shared_ptr<ResPacketCheckTableVersion> KnownTablesOnly(std::shared_ptr<ResPacketCheckTableVersion> res) {
  std::vector<PacketDataTableVersion> kept;
  size_t dropped = 0;
  for (auto& row : *res->m_DATA_VERSION) {
    const bool known = !LocalDataManager::TableFileName(row.table_name).empty();
    const bool again = std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.table_name == row.table_name; });
    if (known && !again)
      kept.push_back(row);
    else
      ++dropped;
  }
  // With nothing dropped the caller gets its own object back, original text included. Otherwise a
  // copy is changed, and its originalJson is emptied because that text would still hold the
  // dropped rows.
  if (dropped == 0) return res;
  engine::Debug::LogWarning("table version list: " + std::to_string(dropped) +
                            " rows of unknown or repeated tables ignored");
  auto filtered = std::make_shared<ResPacketCheckTableVersion>(*res);
  filtered->m_DATA_VERSION = std::move(kept);
  filtered->originalJson.clear();
  return filtered;
}

// A table download is taken whole or not at all. A requested table that arrived with no rows, or with rows
// that lack their identifying field (the readers give a missing field its default), would replace the
// stored table and mark it current: such a reply counts as none. Returns the first such table's name.
std::string UnusableTable(const ResPacketLoadGameTable& res, const std::set<std::string>& requested) {
  auto usable = [&](const char* name, const auto& rows, auto rowOk) {
    // A table that is absent or was not requested passes; absent ones are dealt with when the
    // versions are recorded. The empty list needs its own test, since all_of is true for no rows.
    if (!rows || !requested.count(name)) return true;
    return !rows->empty() && std::all_of(rows->begin(), rows->end(), rowOk);
  };
  if (!usable("coin", res.m_SPEC_COIN, [](const PacketDataSpecCoin& r) { return r.lid > 0; })) return "coin";
  if (!usable("option", res.m_SPEC_OPTION, [](const PacketDataOption& r) { return !r.option_id.empty(); })) return "option";
  if (!usable("game", res.m_SPEC_GAME, [](const PacketGameLevelData& r) { return r.gid > 0; })) return "game";
  if (!usable("map", res.m_SPEC_MAP, [](const PacketGameMapData& r) { return r.gid > 0 && r.mid > 0; })) return "map";
  return {};
}
}  // namespace

void GameDataLoadManager::NetworkCheckTableVersion() {
  NetRequestLoadGameTable::RequestCheckTableVersion(
      {this, [this](std::shared_ptr<ResPacketCheckTableVersion> res) { WaitNetworkCheckTableVersion(std::move(res)); }});
}

void GameDataLoadManager::WaitNetworkCheckTableVersion(std::shared_ptr<ResPacketCheckTableVersion> res) {
  auto local = LocalDataManager::GetTableVersion();
  const std::vector<PacketDataTableVersion> localRows =
      local && local->m_DATA_VERSION ? *local->m_DATA_VERSION : std::vector<PacketDataTableVersion>{};
  ServerDataTable::Instance()->InitTable();
  store::SetInt("LastVer", GlobalSetting::ConfigData.AppVersionNumber);
  // Without a list nothing is requested and the answer is not counted, though InitTable and
  // LastVer are already done.
  if (!res || !res->m_DATA_VERSION) return;
  ++versionChecksAnswered;
  res = KnownTablesOnly(res);

  std::string names;
  for (const auto& row : *res->m_DATA_VERSION) {
    if (!allTableReload) {
      const PacketDataTableVersion* first = nullptr;
      for (const auto& l : localRows)
        if (l.table_name == row.table_name) {
          first = &l;
          break;
        }
      // Local version 3 against the server's 3 is skipped; 3 against 4 is fetched, and so is 3
      // against 3 when the local file is gone.
      if (first && first->table_version >= row.table_version && LocalDataManager::ExistLocalTableFile(row.table_name))
        continue;
    }
    if (!names.empty()) names += ',';
    names += row.table_name;
    requested_.insert(row.table_name);
  }
  // No download follows, so neither the level comparison nor waitLobbyScene runs.
  if (names.empty()) return;
  // The version list is recorded only once the tables it names are stored, so a lost download never
  // marks a table as current.
  pendingVersions_ = res;
  NetRequestLoadGameTable::Request(
      {this, [this](std::shared_ptr<ResPacketLoadGameTable> r) { WaitNetworkLoadSpecCommonTable(std::move(r)); }},
      "\"" + names + "\"");
}

void GameDataLoadManager::WaitNetworkLoadSpecCommonTable(std::shared_ptr<ResPacketLoadGameTable> res) {
  if (res) ++tableLoadsAnswered;
  if (res) {
    if (const std::string bad = UnusableTable(*res, requested_); !bad.empty()) {
      engine::Debug::LogWarning("table download: the " + bad +
                                " table does not hold its rows; nothing is stored and the tables are fetched again");
      res.reset();
    }
  }
  // Taken before the tables are set and loaded, so that growth in the level count can be seen
  // below.
  const int previous = ServerDataTable::MAX_LEVEL;
  auto* table = ServerDataTable::Instance();
  // After a lost or refused reply res is null here. The local files are still loaded, but no
  // versions are recorded, so the next check finds the same tables outdated.
  table->SetTable(res);
  table->LoadTableFromLocalFile();
  if (res && pendingVersions_ && pendingVersions_->m_DATA_VERSION) {
    // A table the reply did not carry is not stored: it keeps its local version (or none).
    auto local = LocalDataManager::GetTableVersion();
    auto stored = std::make_shared<ResPacketCheckTableVersion>(*pendingVersions_);
    std::vector<PacketDataTableVersion> rows;
    for (const auto& row : *stored->m_DATA_VERSION) {
      const std::string& n = row.table_name;
      const bool missing = (n == "coin" && !res->m_SPEC_COIN) || (n == "option" && !res->m_SPEC_OPTION) ||
                           (n == "game" && !res->m_SPEC_GAME) || (n == "map" && !res->m_SPEC_MAP);
      // If coin and map were requested and only coin came, coin gets the server's row while map
      // keeps its old local row, or has none, and is asked for again next time.
      if (!missing || !requested_.count(n)) {
        rows.push_back(row);
        continue;
      }
      if (local && local->m_DATA_VERSION)
        for (const auto& l : *local->m_DATA_VERSION)
          if (l.table_name == n) {
            rows.push_back(l);
            break;
          }
    }
    stored->m_DATA_VERSION = std::move(rows);
    LocalDataManager::SaveTableVersion(stored);
  }
  pendingVersions_.reset();
  requested_.clear();

  waitOpenPopupNewLevel = false;
  auto* player = PlayerDataManager::Instance();
  // When MAX_LEVEL goes from 500 to 520, a player who had cleared everything at 500 moves on to
  // 501 and gets the popup. Others get it only from 20 levels below the old end: level 480 does,
  // 479 does not.
  if (player->AllLevelCleared && player->CurrentLevelNo < ServerDataTable::MAX_LEVEL) {
    player->AllLevelCleared = false;
    player->CurrentLevelNo += 1;
    player->SaveCurrentLevel();
    waitOpenPopupNewLevel = true;
  } else if (previous < ServerDataTable::MAX_LEVEL && player->CurrentLevelNo >= previous - 20) {
    waitOpenPopupNewLevel = true;
  }
  StartCoroutine(waitLobbyScene());
}

engine::Routine GameDataLoadManager::waitLobbyScene() {
  auto scene = [] { return hooks.currentSceneType ? hooks.currentSceneType() : -1; };
  co_await engine::WaitUntil([scene] { return scene() == SceneTypeLobby; });
  co_await engine::NextFrame{};
  // Ending here leaves waitOpenPopupNewLevel set, so the announcement stays due.
  if (hooks.isLoadingScene && hooks.isLoadingScene()) co_return;
  if (hooks.onEventRecvLevelData) hooks.onEventRecvLevelData();
  if (!waitOpenPopupNewLevel) co_return;
  // Cleared before the popup opens, so a second waitLobbyScene started by another reply does not
  // announce the same levels again.
  waitOpenPopupNewLevel = false;
  if (hooks.takeRefreshLobby && hooks.takeRefreshLobby() && hooks.rebuildLobby) hooks.rebuildLobby();
  auto text = [](const std::string& key) {
    return hooks.getLangValue ? hooks.getLangValue(key) : TextSheets::BuiltInText(key);
  };
  ++announcementsOpened;
  if (hooks.openInfoPopup) {
    // The popup may be closed long after this coroutine has ended, so the callback holds a Ref and
    // checks it instead of keeping a bare pointer.
    engine::Ref<GameDataLoadManager> self(this);
    hooks.openInfoPopup(text("POPUP_UPDATED_LEVEL_TITLE"), text("POPUP_UPDATED_LEVEL_DESC"), [self] {
      if (auto* m = self.get()) m->OnEventCloseNewLevelPopup();
    });
  }
}

// Rebuilds only while the lobby shows and was built with fewer level balls than there are levels
// now, such as 500 against 520.
void GameDataLoadManager::OnEventCloseNewLevelPopup() {
  const int scene = hooks.currentSceneType ? hooks.currentSceneType() : -1;
  if (scene == SceneTypeLobby && LobbyLoadedLevelBallCount < ServerDataTable::MAX_LEVEL && hooks.rebuildLobby)
    hooks.rebuildLobby();
}

}  // namespace zoble

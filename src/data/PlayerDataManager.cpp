/*
 * Holds the player's progress, coins, boosters, sound and payment state in memory and mirrors it
 * in the persistent store. LoadPlayerData has to run before the saving methods, because they
 * overwrite stored values with whatever the fields hold. Some savers call store::Save themselves,
 * while SaveCurrentLevel, SavePayInfo and the session dates only set values. Optional hooks carry
 * changes on to sound, screen texts and earning reports, and each is tested before it is called.
 * Dates are kept as local-clock text that FormatDateText writes and ParseDateText reads.
 */
#include "data/PlayerDataManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

#include "data/RecordJson.h"
#include "data/ServerDataTable.h"
#include "data/Store.h"
#include "engine/Log.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "foundation/Utils.h"

namespace zoble {

namespace {

// Names both the store keys and the backup fields; with another prefix, stored counts would no
// longer be found and would load as the default 1.
std::string BoosterKey(int type) { return "Booster_" + std::to_string(type); }

// Reads "LvS"/"LvP": a JSON array of integers, item i for level i + 1. Anything else leaves the map empty.
void ReadLevelArray(const std::string& key, std::map<int, int>& out) {
  const std::string text = store::GetString(key, "[0]");
  try {
    const json j = json::parse(text);
    // A stored null returns without a warning and leaves out untouched, which is why
    // LoadPlayerData clears both maps before calling.
    if (j.is_null()) return;
    if (!j.is_array()) throw std::runtime_error("not an array");
    // Collected apart and moved over only when each item has passed, so a bad last item cannot
    // leave half a table. "[120,80]" gives level 1 the value 120 and level 2 the value 80.
    std::map<int, int> read;
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number_integer()) throw std::runtime_error("not an integer");
      read[static_cast<int>(i) + 1] = recordjson::CheckedInt(j[i], key.c_str());
    }
    out = std::move(read);
  } catch (const std::exception&) {
    engine::Debug::LogWarning("stored " + key + " is unreadable; that table starts empty");
  }
}

std::string RandomDeviceId() {
  std::random_device rd;
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
  char buf[40];
  const uint64_t a = gen(), b = gen();
  // Two 64-bit draws, zero-padded to 16 hex digits each, always make 32 characters, which fit the
  // buffer with the terminator.
  std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  return buf;
}

}  // namespace

PlayerDataManager::DateTime PlayerDataManager::LocalNow() { return engine::WallClock::LocalNow(); }

std::string PlayerDataManager::FormatDateText(DateTime local) {
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(local.time_since_epoch()).count();
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);  // the value is already on the local clock
  char buf[32];
  // Gives 19 characters for a four-digit year, the exact length ParseDateText demands, so the two
  // formats must change together. Fractions of a second are already gone.
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::optional<PlayerDataManager::DateTime> PlayerDataManager::ParseDateText(const std::string& text) {
  int y, mo, d, h, mi, s;
  char tail;
  // The trailing %c is a trap: if it matches, sscanf returns 7 and the text is refused for having
  // something after the seconds.
  if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return std::nullopt;
  // %d skips blanks and accepts fewer digits, so "2024-1-05  09:07:03" with two spaces has 19
  // characters and six matches; only the separator positions expose it.
  if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || y < 1970) return std::nullopt;
  using namespace std::chrono;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Catches days the month lacks, such as 2023-02-30, which pass the plain 1 to 31 test. A second
  // of 60 is allowed and rolls into the next minute.
  if (!ymd.ok()) return std::nullopt;
  return sys_days(ymd) + hours(h) + minutes(mi) + seconds(s);
}

void PlayerDataManager::Start() { LoadPlayerData(); }

void PlayerDataManager::LoadPlayerData() {
  const DateTime now = LocalNow();
  // The current time is only the default. The first start stores it, and later starts read it back
  // and write the same value again.
  firstGameLaunchTick = store::GetInt("FirstGameLaunchTick_2", Utils::ConvertToTimestamp(now));
  store::SetInt("FirstGameLaunchTick_2", firstGameLaunchTick);

  coin_ = store::GetInt("CCC", 0);
  // A type with no stored count starts with one booster, not zero.
  for (int i = 0; i < 8; ++i) BoosterCount[i] = store::GetInt(BoosterKey(i), 1);
  IsOnSoundBGM = store::GetInt("SoundBGM", 1) == 1;
  IsOnSoundEffect = store::GetInt("SoundEffect", 1) == 1;

  IsFirstPlayer = store::GetInt("FirstPlay", 1) == 1;
  // Only the stored flag drops to 0; IsFirstPlayer stays true in memory for the rest of this run.
  if (IsFirstPlayer) store::SetInt("FirstPlay", 0);

  // The install time is written once, on the first start, so the days since install count from it.
  if (!store::HasKey("WDate"))
    store::SetInt("WDate", static_cast<int>(Utils::ConvertToTimestamp(engine::WallClock::UtcNow())));
  PayCount = store::GetInt("P_Count", 0);
  PayTotalDollar = store::GetFloat("P_Total", 0);
  LastPayUnixTimeStamp = store::GetInt("P_Date", 0);
  EnabledDoubleShopCoin = store::GetInt("P_DoubleShop", 0) != 0;
  StepPackageIndex = store::GetInt("StepP_Index", 0);

  dicPlayedLevelScore.clear();
  dicPlayedLevelStarPoint.clear();
  CurrentLevelNo = store::GetInt("LocalGid", 1);
  AllLevelCleared = store::GetInt("AllClearedLevel", 0) != 0;
  ReadLevelArray("LvS", dicPlayedLevelScore);
  ReadLevelArray("LvP", dicPlayedLevelStarPoint);

  const std::string lastLogin = store::GetString("LastLoginDateTime", "");
  lastLoginDateTime = now;
  if (lastLogin.empty()) {
    IsFirstAppInstall = true;
  } else {
    IsFirstAppInstall = false;
    IsFirstSession = false;
    // An unreadable date counts as absent: the start time stands in for it.
    if (auto parsed = ParseDateText(lastLogin)) lastLoginDateTime = *parsed;
  }
  // Must come after the old date has been read, or every start would find itself as the last
  // login.
  store::SetString("LastLoginDateTime", FormatDateText(now));
  store::Save();

  lastLevelStreakFailCount = store::GetInt("lastLevelStreakFailCount", 0);

  if (hooks.applySound) hooks.applySound(IsOnSoundBGM ? 1.0f : 0.0f, !IsOnSoundEffect);
  if (!IsOnSoundEffect && hooks.stopAllEffects) hooks.stopAllEffects();

  // The map tool scene is the one that skips loading the local tables; with the hook unset, -1 is
  // compared instead.
  const int scene = hooks.currentSceneType ? hooks.currentSceneType() : -1;
  if (scene != SceneTypeMapTool) ServerDataTable::Instance()->LoadTableFromLocalFile();

  // Both lists are sized to enablePreBoosterIndexes so that the same position means the same
  // pre-booster in all three.
  markPreBooster.assign(enablePreBoosterIndexes.size(), false);
  runPreBooster.assign(enablePreBoosterIndexes.size(), false);
}

void PlayerDataManager::IncreaseCoin(int incCoin) {
  coin_ += incCoin;
  SaveCoinData();
}

// Nothing is clamped here, unlike the booster counts, so the caller has to check that the balance
// covers the price.
void PlayerDataManager::DecreaseCoin(int decCoin) {
  coin_ -= decCoin;
  SaveCoinData();
}

void PlayerDataManager::SetCoin(int coin) {
  coin_ = coin;
  SaveCoinData();
}

void PlayerDataManager::SaveCoinData() {
  store::SetInt("CCC", coin_);
  store::Save();
}

// gid and holdOnUpdateCoin matter only for coins; the booster branch ignores them. Items outside
// the listed cases are dropped silently.
void PlayerDataManager::RewardServerItem(ServerItemIndex itemIndex, int count, ItemEarnedBy earnedBy, int gid,
                                         bool holdOnUpdateCoin) {
  const int id = static_cast<int>(itemIndex);
  if (id > 21) return;
  switch (itemIndex) {
    case ServerItemIndex::BoosterHammer:
    case ServerItemIndex::BoosterCandyPack:
    case ServerItemIndex::BoosterHBomb:
    case ServerItemIndex::BoosterVBomb:
    case ServerItemIndex::PreBoosterPlusMove:
    case ServerItemIndex::PreBoosterHBomb:
    case ServerItemIndex::PreBoosterSimpleBomb:
      IncreaseBoosterData(itemIndex, count, earnedBy);
      return;
    case ServerItemIndex::Coin: {
      IncreaseCoin(count);
      if (hooks.setHoldOnUpdateCoin) hooks.setHoldOnUpdateCoin(holdOnUpdateCoin);
      // The balance has already grown, so the earlier one is worked out backwards: 100 coins plus
      // 50 reports 100, 50 and 150.
      if (hooks.sendCoinEarned) hooks.sendCoinEarned(gid, coin_ - count, count, coin_, earnedBy);
      return;
    }
    default:
      return;
  }
}

void PlayerDataManager::IncreaseBoosterData(ServerItemIndex itemIndex, int incValue, ItemEarnedBy earnedBy) {
  IncreaseBoosterData(ServerDataTable::GetBoosterTypeFromServerItemIndex(itemIndex), incValue, earnedBy);
}

void PlayerDataManager::IncreaseBoosterData(BoosterType boosterType, int incValue, ItemEarnedBy earnedBy) {
  const int t = static_cast<int>(boosterType);
  if (t < 0 || t >= 8) return;  // no stock for this type
  const int before = BoosterCount[t];
  // Reported before the stock changes, so the last argument is the count the player had until now.
  if (hooks.sendInGameItemEarned) hooks.sendInGameItemEarned(boosterType, earnedBy, incValue, 0, before);
  UpdateBoosterData(boosterType, before + incValue);
}

void PlayerDataManager::UpdateBoosterData(BoosterType boosterType, int count) {
  const int t = static_cast<int>(boosterType);
  if (t < 0 || t >= 8) return;
  // A negative increase can ask for less than nothing: 2 in stock with -5 gives -3, which is
  // stored as 0.
  BoosterCount[t] = std::max(0, count);
  SaveBoosterData();
  if (hooks.currentSceneType && hooks.currentSceneType() == SceneTypeGame && hooks.updateTextBoosterCount)
    hooks.updateTextBoosterCount();
}

void PlayerDataManager::SaveBoosterData() {
  for (int i = 0; i < 8; ++i) store::SetInt(BoosterKey(i), BoosterCount[i]);
  store::Save();
}

void PlayerDataManager::UpdateLevelScore(int gid, int score, int starPoint) {
  // Progress moves only when the current level is cleared; replaying an earlier one can only raise
  // its best score and stars.
  if (gid == CurrentLevelNo) {
    // Tested before AllLevelCleared can change below, so a first clear of the final level still
    // counts when its number is a multiple of ten.
    if (gid % 10 == 0 && !AllLevelCleared) isBonusLevelClear = true;
    CurrentLevelNo = gid + 1;
    if (gid + 1 > ServerDataTable::GetLimitLevel()) AllLevelCleared = true;
    // Pulls the number back after the last level. With a limit of 200, clearing 200 gives 201,
    // sets AllLevelCleared and returns to 200.
    CurrentLevelNo = std::min(ServerDataTable::GetLimitLevel(), CurrentLevelNo);
  }
  // The level's best score and stars are kept; only levels before the current one reach the store.
  if (gid >= 1) {
    // Indexing creates a missing entry as 0, so a first result is compared with 0.
    auto& best = dicPlayedLevelScore[gid];
    best = std::max(best, score);
    auto& stars = dicPlayedLevelStarPoint[gid];
    stars = std::max(stars, starPoint);
  }
  SaveLocalScoreAndStarPoint();
}

void PlayerDataManager::SaveLocalScoreAndStarPoint() {
  // Without this, level 0 would give n = 0 and replace both stored arrays with empty ones.
  if (CurrentLevelNo == 0) return;
  const int n = std::max(0, CurrentLevelNo - 1);
  json scores = json::array(), stars = json::array();
  for (int i = 0; i < n; ++i) {
    auto s = dicPlayedLevelScore.find(i + 1);
    auto p = dicPlayedLevelStarPoint.find(i + 1);
    // Gaps are filled with 0 because position is the only link to the level. At current level 4
    // with just level 2 scored 70, the text is "[0,70,0]".
    scores.push_back(s == dicPlayedLevelScore.end() ? 0 : s->second);
    stars.push_back(p == dicPlayedLevelStarPoint.end() ? 0 : p->second);
  }
  const std::string lvs = scores.dump(), lvp = stars.dump();
  if (!lvs.empty()) store::SetString("LvS", lvs);
  if (!lvp.empty()) store::SetString("LvP", lvp);
  SaveCurrentLevel();
  store::Save();
}

void PlayerDataManager::SaveCurrentLevel() {
  store::SetInt("LocalGid", CurrentLevelNo);
  store::SetInt("AllClearedLevel", AllLevelCleared ? 1 : 0);
}

void PlayerDataManager::SaveOptionSound() {
  store::SetInt("SoundBGM", IsOnSoundBGM ? 1 : 0);
  store::SetInt("SoundEffect", IsOnSoundEffect ? 1 : 0);
  // Saved at once: a switch the player flipped must survive a run that never quits cleanly.
  store::Save();
  if (hooks.applySound) hooks.applySound(IsOnSoundBGM ? 1.0f : 0.0f, !IsOnSoundEffect);
}

void PlayerDataManager::SavePayInfo() {
  store::SetInt("P_Count", PayCount);
  store::SetFloat("P_Total", PayTotalDollar);
  store::SetInt("P_Date", LastPayUnixTimeStamp);
  store::SetInt("P_DoubleShop", EnabledDoubleShopCoin ? 1 : 0);
}

void PlayerDataManager::IncStepPackageIndex() {
  // The index stops at 4: 3 becomes 4, and 4 stays 4.
  StepPackageIndex = std::min(4, StepPackageIndex + 1);
  store::SetInt("StepP_Index", StepPackageIndex);
}

void PlayerDataManager::LoadLastDailyBonusDate() {
  const std::string text = store::GetString("LastDailyBonus", "");
  const auto parsed = ParseDateText(text);
  // Without a readable date, the last bonus counts as received exactly a day ago.
  lastRecvDailyBonusDateTime = parsed ? *parsed : LocalNow() - std::chrono::hours(24);
}

void PlayerDataManager::SetDailyBonusReceived() {
  // One reading of the clock serves both the store and the field, so a later reload yields the
  // same second.
  const DateTime now = LocalNow();
  store::SetString("LastDailyBonus", FormatDateText(now));
  lastRecvDailyBonusDateTime = now;
}

void PlayerDataManager::SetSessionStartDateTimeString() {
  store::SetString("SessionStartDateTime", FormatDateText(LocalNow()));
}

void PlayerDataManager::SetSessionEndDateTimeString() {
  store::SetString("SessionEndDateTime", FormatDateText(LocalNow()));
}

std::string PlayerDataManager::GetSessionStartDateTimeString() { return store::GetString("SessionStartDateTime", ""); }
std::string PlayerDataManager::GetSessionEndDateTimeString() { return store::GetString("SessionEndDateTime", ""); }

// Tries the cached id, then the stored one, then the hook or the engine, and last a random one.
// Storing the result keeps the id the same on later starts even if the platform's answer changes.
std::string PlayerDataManager::GetDeviceID() {
  if (!deviceID.empty()) return deviceID;
  std::string id = store::GetString(KEY_DEVICE_ID, "");
  if (id.empty()) {
    id = hooks.deviceUniqueIdentifier ? hooks.deviceUniqueIdentifier() : engine::SystemInfo::deviceUniqueIdentifier();
    if (id.empty()) id = RandomDeviceId();
    store::SetString(KEY_DEVICE_ID, id);
  }
  deviceID = id;
  return deviceID;
}

int PlayerDataManager::GetPreBoosterIndex(BoosterType type) {
  switch (type) {
    case BoosterType::PreHBomb: return 1;
    case BoosterType::PreSimpleBomb: return 2;
    // Covers every other type, so a result of 0 does not prove that the type is a pre-booster.
    default: return 0;
  }
}

// The loop does not stop at a match, so the last of several equal entries wins. Despite its name,
// needException throws nothing; it turns "not found" from -1 into 0.
int PlayerDataManager::GetBoosterUiIndexesFromBoosterType(BoosterType type, bool needException) const {
  int found = -1;
  for (size_t i = 0; i < enableBoosterIndexes.size(); ++i)
    if (enableBoosterIndexes[i] == type) found = static_cast<int>(i);
  if (found == -1 && needException) return 0;
  return found;
}

std::string PlayerDataManager::GetRewardCountValue(ServerItemIndex, int count) { return "x " + std::to_string(count); }

void PlayerDataManager::CheatGetMoreBooster() {
  // Changes memory only; the new counts reach the store with the next SaveBoosterData.
  for (int& c : BoosterCount) ++c;
  if (hooks.updateTextBoosterCount) hooks.updateTextBoosterCount();
}

std::string PlayerDataManager::GetJsonSaveDataForBackup() const {
  try {
    ordered_json j = ordered_json::object();
    // Read from the store and not through GetDeviceID, so making a backup never creates an id.
    // Level and boosters come from memory.
    j["Device"] = store::GetString(KEY_DEVICE_ID, "");
    j["LocalGid"] = CurrentLevelNo;
    for (int i = 0; i < 8; ++i) j[BoosterKey(i)] = BoosterCount[i];
    // dump throws on text that is not valid UTF-8, and the catch below turns that into an empty
    // backup.
    return j.dump();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace zoble

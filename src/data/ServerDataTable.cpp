/*
 * Fills the coin, option, level and board tables from a server response or from local files, loads
 * a language table, and answers lookups on them. A load runs in order: InitTable clears the list
 * of loaded names, SetTable takes the server's rows, then LoadTableFromLocalFile saves what
 * arrived and reads files for the rest. Each table's name in listLoadedTable is what tells that
 * last step which side to take. Option rows stay as text in a map, from which ReadOptionValues
 * fills the typed fields. Level and board rows are not kept here but handed on to MapData.
 */
#include "data/ServerDataTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "data/GlobalSetting.h"
#include "data/LocalDataManager.h"
#include "data/Packets.h"
#include "engine/Log.h"
#include "leveldata/MapData.h"

namespace zoble {

namespace {

// A whole decimal integer (an optional sign, digits, nothing else); 0 for anything else.
int ParseIntOrZero(const std::string& s, bool* ok = nullptr) {
  // Since 0 is also a valid value, a caller that must tell "0" from unreadable text has to pass
  // `ok`.
  int v = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  // std::from_chars takes a minus sign but not a plus, so a leading plus is stepped over first.
  if (b != e && *b == '+') ++b;
  const auto [p, ec] = std::from_chars(b, e, v);
  // The test p == e rejects trailing characters: "12a" parses 12 but stops at the 'a', so the
  // result is 0. A number too large for int sets ec and also gives 0.
  const bool good = ec == std::errc() && p == e && b != e;
  if (ok) *ok = good;
  return good ? v : 0;
}

// The cast to unsigned char is required, because std::isspace is undefined for negative char
// values. Text made up only of spaces gives an empty string.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // An empty `from` matches at every position, so the loop below could keep inserting without end.
  if (from.empty()) return;
  // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
  // again.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// A level or board file holds a plain array, or the array wrapped under `member`. A wrapped text
// that cannot be read leaves the catalogue as it was.
template <class T>
std::vector<T> ReadCatalogueText(const std::string& text, const char* member, bool& wrappedFailed) {
  // The closing quote is left out, so this is only a prefix test: for "game" the text must begin
  // with {"game, without leading spaces. Other text is parsed as a plain array, and its exceptions
  // go out to the caller.
  const std::string wrapped = std::string("{\"") + member;
  wrappedFailed = false;
  if (text.size() > 10 && text.compare(0, wrapped.size(), wrapped) == 0) {
    try {
      const json j = json::parse(text);
      return recordjson::ReadArray<T>(j.at(member));
    } catch (const std::exception&) {
      // The flag is needed because an empty vector alone could also mean a readable catalogue with
      // no rows.
      wrappedFailed = true;
      return {};
    }
  }
  return recordjson::ReadArray<T>(json::parse(text));
}

}  // namespace

const char* BoosterTypeName(BoosterType type) {
  switch (type) {
    case BoosterType::Hammer: return "Hammer";
    case BoosterType::CandyPack: return "CandyPack";
    case BoosterType::Shuffle: return "Shuffle";
    case BoosterType::HBomb: return "HBomb";
    case BoosterType::VBomb: return "VBomb";
    case BoosterType::PrePlusMove: return "PrePlusMove";
    case BoosterType::PreHBomb: return "PreHBomb";
    case BoosterType::PreSimpleBomb: return "PreSimpleBomb";
    case BoosterType::Max: return "Max";
    case BoosterType::Move5: return "Move5";
    case BoosterType::Move1: return "Move1";
    case BoosterType::NONE: return "NONE";
  }
  // Reached only by a value outside the enumerators listed above, such as one cast from an
  // integer.
  return "NONE";
}

// An option missing from the table leaves its field alone, so after a reload the field holds the
// earlier value, not the built-in default.
void LiteDailyBonusTable::SetTableFromOptionTable(const ServerDataTable& t) {
  t.SetOptionValue("DailyBonusCoinMin", coinValueMin);
  t.SetOptionValue("DailyBonusCoinMax", coinValueMax);
  t.SetOptionValue("DailyBonusHammerMin", boosterHammerValueMin);
  t.SetOptionValue("DailyBonusHammerMax", boosterHammerValueMax);
  t.SetOptionValue("DailyBonusCandyPackMin", boosterCandyPackValueMin);
  t.SetOptionValue("DailyBonusCandyPackMax", boosterCandyPackValueMax);
  t.SetOptionValue("DailyBonusPriorityCoin", priorityCoin);
  t.SetOptionValue("DailyBonusPriorityHammer", prioriyBoosterHammer);
  t.SetOptionValue("DailyBonusPriorityCandyPack", priorityBoosterCandyPack);
}

void ServerDataTable::Awake() {
  MonoSingleton<ServerDataTable>::Awake();
  InstallCatalogueHooks();
}

void ServerDataTable::InstallCatalogueHooks() {
  // The lambda captures nothing and calls a static method, so the hook does not depend on the
  // lifetime of a ServerDataTable object.
  MapData::hooks.loadGameLevelDataFromLocalFile = [] { return LoadGameLevelDataFromLocalFile(); };
}

void ServerDataTable::InitTable() { listLoadedTable.clear(); }

void ServerDataTable::SetTable(const std::shared_ptr<ResPacketLoadGameTable>& res) {
  if (!res) return;
  // Kept so that LoadTableFromLocalFile can write the coin and option rows to disk later. The
  // level and board loaders below save their rows at once.
  serverTable = res;
  LoadTableSpecCoin(res->m_SPEC_COIN);
  LoadTableSpecOption(res->m_SPEC_OPTION);
  LoadTableSpecGameLevelData(res->m_SPEC_GAME);
  LoadTableSpecGameMapData(res->m_SPEC_MAP);
}

// For coins and options, a name already in the list means the rows came from the server and are
// saved; otherwise the local file is read. Level and board rows need only the second half, as
// their loaders have already saved them.
void ServerDataTable::LoadTableFromLocalFile() {
  if (Contains(listLoadedTable, LocalDataManager::FILE_NAME_TABLE_SPEC_COIN)) {
    if (serverTable && serverTable->m_SPEC_COIN)
      LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_SPEC_COIN,
                                 recordjson::WriteArray(*serverTable->m_SPEC_COIN));
  } else {
    LocalDataManager::LoadTableText(LocalDataManager::FILE_NAME_TABLE_SPEC_COIN, [this](const std::string& text) {
      LoadTableSpecCoin(recordjson::ReadArray<PacketDataSpecCoin>(json::parse(text)));
    });
  }
  if (Contains(listLoadedTable, LocalDataManager::FILE_NAME_TABLE_OPTION)) {
    if (serverTable && serverTable->m_SPEC_OPTION)
      LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_OPTION,
                                 recordjson::WriteArray(*serverTable->m_SPEC_OPTION));
  } else {
    LoadTableSpecOption();
  }
  if (!Contains(listLoadedTable, LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA)) LoadGameLevelDataFromLocalFile();
  if (!Contains(listLoadedTable, LocalDataManager::FILE_NAME_TABLE_MAP_DATA)) LoadGameMapDataFromLocalFile();
  // The names stay listed after the response is dropped, so until InitTable runs again a second
  // call neither saves nor rereads coins and options.
  serverTable.reset();
}

// An absent table returns before anything is cleared or marked as loaded, so the old rows stay and
// the local file can still supply them.
void ServerDataTable::LoadTableSpecCoin(const std::optional<std::vector<PacketDataSpecCoin>>& lists) {
  if (!lists) return;
  m_dicTableCoin.clear();
  listTableCoinOrder.clear();
  for (const auto& row : *lists) {
    // With a repeated lid the first row wins. The order list grows only on a real insert, so it
    // holds each lid once.
    if (m_dicTableCoin.emplace(row.lid, row).second) listTableCoinOrder.push_back(row.lid);
  }
  listLoadedTable.push_back(LocalDataManager::FILE_NAME_TABLE_SPEC_COIN);
}

void ServerDataTable::LoadTableSpecOption() {
  LocalDataManager::LoadTableText(LocalDataManager::FILE_NAME_TABLE_OPTION, [this](const std::string& text) {
    // The whole text is parsed before the overload is called, so unreadable text throws while the
    // current options are still intact.
    LoadTableSpecOption(recordjson::ReadArray<PacketDataOption>(json::parse(text)));
  });
}

void ServerDataTable::LoadTableSpecOption(const std::optional<std::vector<PacketDataOption>>& lists) {
  if (!lists) return;
  m_dicTableOption.clear();
  // This list is parsed from the options, so it must be dropped with them; IsEnableLocalPush
  // rebuilds it on its next call.
  listEnabledLocalPushIndex.reset();
  for (const auto& row : *lists) m_dicTableOption.emplace(row.option_id, row.option_value);
  listLoadedTable.push_back(LocalDataManager::FILE_NAME_TABLE_OPTION);
  ReadOptionValues();
}

void ServerDataTable::ReadOptionValues() {
  // A level count that is not a positive number would stop progress from saving: keep the one we have.
  if (auto it = m_dicTableOption.find("MAX_LEVEL"); it != m_dicTableOption.end()) {
    bool ok = false;
    const int v = ParseIntOrZero(it->second, &ok);
    // With the limit at 10000, "500" is taken, while "10001", "0", "-3" and "abc" each log a
    // warning and keep the current count.
    if (ok && v > MaxLevelLimit)
      engine::Debug::LogWarning("option MAX_LEVEL " + std::to_string(v) + " is above the " +
                                std::to_string(MaxLevelLimit) + " levels the lobby serves; kept " +
                                std::to_string(MAX_LEVEL));
    else if (ok && v > 0)
      MAX_LEVEL = v;
    else
      engine::Debug::LogWarning("option MAX_LEVEL \"" + it->second + "\" is not a positive number; kept " +
                                std::to_string(MAX_LEVEL));
  }
  SetOptionValue("SESSION_TIME_MINUTE", SessionTimeMinute);
  SetOptionValue("CP_ENABLE", EnableQuorvaneCrossPromotion);
  // Option numbers start at 1 and slots at 0, so TUTORIAL_LV_1 fills slot 0 and TUTORIAL_LV_7
  // fills slot 6.
  for (int n = 1; n <= 7; ++n) SetOptionValue("TUTORIAL_LV_" + std::to_string(n), TutorialOpenLevel[n - 1]);
  SetOptionValue("Interstitial_GameClear_Count", InterstitalGameClearCount);
  dailyBonusTable.SetTableFromOptionTable(*this);
}

void ServerDataTable::LoadTableSpecGameLevelData(const std::optional<std::vector<PacketGameLevelData>>& lists) {
  if (!lists) return;
  MapData::ReceiveServerGameData(*lists);
  LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA, recordjson::WriteArray(*lists));
  listLoadedTable.push_back(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA);
}

void ServerDataTable::LoadTableSpecGameMapData(const std::optional<std::vector<PacketGameMapData>>& lists) {
  if (!lists) return;
  MapData::ReceiveServerMapData(*lists);
  LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_MAP_DATA, recordjson::WriteArray(*lists));
  listLoadedTable.push_back(LocalDataManager::FILE_NAME_TABLE_MAP_DATA);
}

// Static so that the MapData hook can call it without an instance. It does not add to
// listLoadedTable, so LoadTableFromLocalFile reads the file again on each call until server rows
// arrive.
bool ServerDataTable::LoadGameLevelDataFromLocalFile() {
  return LocalDataManager::LoadTableText(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA, [](const std::string& text) {
    bool wrappedFailed = false;
    auto rows = ReadCatalogueText<PacketGameLevelData>(text, "game", wrappedFailed);
    if (!wrappedFailed) MapData::ReceiveServerGameData(std::move(rows));
  });
}

bool ServerDataTable::LoadGameMapDataFromLocalFile() {
  return LocalDataManager::LoadTableText(LocalDataManager::FILE_NAME_TABLE_MAP_DATA, [](const std::string& text) {
    bool wrappedFailed = false;
    auto rows = ReadCatalogueText<PacketGameMapData>(text, "map", wrappedFailed);
    // Rows are handed over only after a good read; otherwise the empty result would be passed on
    // as if it were the board table.
    if (!wrappedFailed) MapData::ReceiveServerMapData(std::move(rows));
  });
}

// A missing key leaves the target as it was, which is how built-in defaults survive. A key that is
// present but not a whole number writes 0.
void ServerDataTable::SetOptionValue(const std::string& key, int& target) const {
  if (auto it = m_dicTableOption.find(key); it != m_dicTableOption.end()) target = ParseIntOrZero(it->second);
}

void ServerDataTable::SetOptionValue(const std::string& key, bool& target) const {
  // Only the exact text "1" is true; "true" or "1 " gives false.
  if (auto it = m_dicTableOption.find(key); it != m_dicTableOption.end()) target = it->second == "1";
}

void ServerDataTable::SetOptionValue(const std::string& key, std::string& target) const {
  if (auto it = m_dicTableOption.find(key); it != m_dicTableOption.end()) target = it->second;
}

// Returns the zero-based slot, or -1 if no tutorial opens at this level. If two slots hold the
// same level, the lower one is returned.
int ServerDataTable::GetTutorialIndex(int level) const {
  for (int i = 0; i < 7; ++i)
    if (TutorialOpenLevel[i] == level) return i;
  return -1;
}

// Parses the comma-separated option on first use and keeps the result until the options are loaded
// again. Without the option the list is empty and every index is disabled.
bool ServerDataTable::IsEnableLocalPush(int index) {
  if (!listEnabledLocalPushIndex) {
    std::vector<int> list;
    if (auto it = m_dicTableOption.find("LOCAL_PUSH_ENABLE_INDEX"); it != m_dicTableOption.end()) {
      const std::string& v = it->second;
      size_t start = 0;
      while (true) {
        const size_t end = v.find(',', start);
        // For "1,3" the first pass takes "1" up to the comma at position 1, and the second starts
        // at 2, finds no comma and takes the rest.
        list.push_back(ParseIntOrZero(v.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
    listEnabledLocalPushIndex = std::move(list);
  }
  return std::find(listEnabledLocalPushIndex->begin(), listEnabledLocalPushIndex->end(), index) !=
         listEnabledLocalPushIndex->end();
}

// Must stay the mirror of GetBoosterTypeFromServerItemIndex: a pair added to one switch belongs in
// the other too. Types without a case here, such as Shuffle and Move5, give None.
int ServerDataTable::GetBoosterItemIndex(BoosterType t) const {
  switch (t) {
    case BoosterType::Hammer: return static_cast<int>(ServerItemIndex::BoosterHammer);
    case BoosterType::CandyPack: return static_cast<int>(ServerItemIndex::BoosterCandyPack);
    case BoosterType::HBomb: return static_cast<int>(ServerItemIndex::BoosterHBomb);
    case BoosterType::VBomb: return static_cast<int>(ServerItemIndex::BoosterVBomb);
    case BoosterType::PrePlusMove: return static_cast<int>(ServerItemIndex::PreBoosterPlusMove);
    case BoosterType::PreHBomb: return static_cast<int>(ServerItemIndex::PreBoosterHBomb);
    case BoosterType::PreSimpleBomb: return static_cast<int>(ServerItemIndex::PreBoosterSimpleBomb);
    default: return static_cast<int>(ServerItemIndex::None);
  }
}

BoosterType ServerDataTable::GetBoosterTypeFromServerItemIndex(ServerItemIndex id) {
  switch (id) {
    case ServerItemIndex::BoosterHammer: return BoosterType::Hammer;
    case ServerItemIndex::BoosterCandyPack: return BoosterType::CandyPack;
    case ServerItemIndex::BoosterHBomb: return BoosterType::HBomb;
    case ServerItemIndex::BoosterVBomb: return BoosterType::VBomb;
    case ServerItemIndex::PreBoosterPlusMove: return BoosterType::PrePlusMove;
    case ServerItemIndex::PreBoosterHBomb: return BoosterType::PreHBomb;
    case ServerItemIndex::PreBoosterSimpleBomb: return BoosterType::PreSimpleBomb;
    default: return BoosterType::NONE;
  }
}

std::string ServerDataTable::GetLangCode(const std::string& lang) {
  if (lang == "French") return "FR";
  if (lang == "German") return "GE";
  if (lang == "Italian") return "IT";
  if (lang == "Japanese") return "JP";
  if (lang == "Korean") return "KR";
  if (lang == "Portuguese") return "PO";
  if (lang == "Spanish") return "SP";
  if (lang == "ChineseSimplified") return "CH";
  // Names are compared exactly, case included, so "french" also ends up here.
  return "EN";
}

std::string ServerDataTable::GetLangCode() { return GetLangCode(GlobalSetting::GetSystemLanguage()); }

void ServerDataTable::LoadLangTableFromLocalFile() {
  auto load = [this](const std::string& text) {
    LoadLangTable(recordjson::ReadArray<PacketDataLanguageData>(json::parse(text)));
  };
  // English is tried only when loading the system language's file reports failure.
  if (!LocalDataManager::LoadTableText(LocalDataManager::GetLangFileName(GlobalSetting::GetSystemLanguage()), load))
    LocalDataManager::LoadTableText("LangEN.txt", load);
}

void ServerDataTable::LoadLangTable(const std::vector<PacketDataLanguageData>& res) {
  // Each load replaces the whole table, so keys found only in the previous language do not remain.
  // Within one load, the first row for a key wins.
  m_dicTableLang.clear();
  for (const auto& row : res) {
    if (row.lang_key.empty()) continue;
    m_dicTableLang.emplace(row.lang_key, row);
  }
}

std::string ServerDataTable::GetLangValue(const std::string& key) const {
  auto it = m_dicTableLang.find(key);
  if (it == m_dicTableLang.end()) return {};
  std::string v = Trim(it->second.lang_value);
  // Turns the two characters backslash and n into a real line break. Doing this after the trim
  // keeps breaks written at either end of the text.
  ReplaceAll(v, "\\n", "\n");
  return v;
}

std::string ServerDataTable::GetLangValueParam(const std::string& key, int level, int point, int star, int count,
                                               int episode, int stage, const std::string& name,
                                               const std::string& user_name, const std::string& item_name,
                                               const std::string& time, int sale, int coin, int token) const {
  std::string text = GetLangValue(key);
  if (text.empty()) return text;
  // The order must match listLangConvertFormatType, since both are read by the same index. The
  // empty string at index 9 holds the place of [CURRENCY]; without it [TIME] and the tokens after
  // it would take the wrong values.
  const std::string values[] = {std::to_string(level), std::to_string(point), std::to_string(star),
                                std::to_string(count), std::to_string(episode), std::to_string(stage),
                                name, user_name, item_name, "", time, std::to_string(sale),
                                std::to_string(coin), std::to_string(token)};
  // The token list is a public vector that can change size, so the loop is also bounded by the 14
  // values above.
  for (size_t i = 0; i < listLangConvertFormatType.size() && i < 14; ++i) {
    const std::string& token_ = listLangConvertFormatType[i];
    if (token_ == "[CURRENCY]") continue;  // left in the text for the shop to fill
    if (text.find(token_) != std::string::npos) ReplaceAll(text, token_, values[i]);
  }
  return text;
}

}  // namespace zoble

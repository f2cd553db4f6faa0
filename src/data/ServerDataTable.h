#pragma once
// The game tables from the game server for the whole run: coin-shop rows, the option table with the
// typed values read from it (every one with a built-in default), the level and board tables handed to
// the level catalogue, the server language table, and the booster / server item mapping.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/GameEnums.h"
#include "data/TableRecords.h"
#include "foundation/MonoSingleton.h"

namespace zoble {

class ResPacketLoadGameTable;
class ServerDataTable;

/// The daily-bonus weights and ranges, read from the option table.
struct LiteDailyBonusTable {
  int coinValueMin = 0;
  int coinValueMax = 0;
  int boosterHammerValueMin = 0;
  int boosterHammerValueMax = 0;
  int boosterCandyPackValueMin = 0;
  int boosterCandyPackValueMax = 0;
  int priorityCoin = 0;
  int prioriyBoosterHammer = 0;
  int priorityBoosterCandyPack = 0;
  void SetTableFromOptionTable(const ServerDataTable& table);
};

class ServerDataTable : public MonoSingleton<ServerDataTable> {
 public:
  static constexpr int PRICE_COIN_CONTINUE_GAME = 9;
  /// The built-in level count, kept whenever the option is missing, malformed or not positive.
  static constexpr int DefaultMaxLevel = 40;
  /// The most levels the lobby serves; a larger `MAX_LEVEL` option is not taken.
  static constexpr int MaxLevelLimit = 10000;
  static inline int MAX_LEVEL = DefaultMaxLevel;
  static inline std::string UpdateURL;

  std::map<int, PacketDataSpecCoin> m_dicTableCoin;
  /// Coin rows in the order they were loaded (the shop shows them in this order).
  std::vector<int> listTableCoinOrder;
  std::map<std::string, std::string> m_dicTableOption;
  std::map<std::string, PacketDataLanguageData> m_dicTableLang;
  bool EnableQuorvaneCrossPromotion = false;
  bool EnableIOSInAppRating = true;
  int InterstitalGameClearCount = 5;
  std::string faqCsUrl = DefaultFaqUrl;
  std::vector<std::string> listLoadedTable;
  std::shared_ptr<ResPacketLoadGameTable> serverTable;
  int SessionTimeMinute = 10;
  bool EnableAndroidAppQuitCrossPromotionPopup = false;
  int TutorialOpenLevel[7] = {0, 0, 0, 0, 0, 0, 0};
  LiteDailyBonusTable dailyBonusTable;
  std::vector<std::string> listLangConvertFormatType = {"[LEVEL]", "[POINT]", "[STAR]",  "[COUNT]", "[EPISODE]",
                                                        "[STAGE]", "[NAME]",  "[USER_NAME]", "[ITEM_NAME]",
                                                        "[CURRENCY]", "[TIME]", "[SALE]", "[COIN]", "[TOKEN]"};
  std::optional<std::vector<int>> listEnabledLocalPushIndex;

  /// The help-centre page (a setting).
  static constexpr const char* DefaultFaqUrl = "https://help.zoble.example/faq";

  // Table loading.
  void InitTable();
  void SetTable(const std::shared_ptr<ResPacketLoadGameTable>& res);
  void LoadTableFromLocalFile();
  void LoadTableSpecCoin(const std::optional<std::vector<PacketDataSpecCoin>>& lists);
  void LoadTableSpecOption();
  void LoadTableSpecOption(const std::optional<std::vector<PacketDataOption>>& lists);
  void LoadTableSpecGameLevelData(const std::optional<std::vector<PacketGameLevelData>>& lists);
  void LoadTableSpecGameMapData(const std::optional<std::vector<PacketGameMapData>>& lists);
  static bool LoadGameLevelDataFromLocalFile();
  static bool LoadGameMapDataFromLocalFile();

  // Option values.
  void SetOptionValue(const std::string& key, int& target) const;
  void SetOptionValue(const std::string& key, bool& target) const;
  void SetOptionValue(const std::string& key, std::string& target) const;
  static int GetLimitLevel() { return MAX_LEVEL; }
  static bool IsLockedLevel(int gid) { return gid > MAX_LEVEL; }
  int GetTutorialIndex(int level) const;
  bool IsEnableLocalPush(int index);

  // Items.
  int GetBoosterItemIndex(BoosterType boosterType) const;
  static BoosterType GetBoosterTypeFromServerItemIndex(ServerItemIndex itemIndex);

  // Server language table.
  /// Two-letter file code of a language name: French "FR", German "GE", Italian "IT", Japanese "JP",
  /// Korean "KR", Portuguese "PO", Spanish "SP", Chinese (simplified) "CH", others "EN".
  static std::string GetLangCode(const std::string& systemLanguage);
  static std::string GetLangCode();
  void LoadLangTableFromLocalFile();
  void LoadLangTable(const std::vector<PacketDataLanguageData>& res);
  std::string GetLangValue(const std::string& key) const;
  std::string GetLangValueParam(const std::string& key, int level, int point, int star, int count, int episode,
                                int stage, const std::string& name, const std::string& user_name,
                                const std::string& item_name, const std::string& time, int sale, int coin,
                                int token) const;

  /// Points the level catalogue's loader hook at this table's level-file reader (done on creation).
  static void InstallCatalogueHooks();

 protected:
  void Awake() override;

 private:
  void ReadOptionValues();
};

}  // namespace zoble

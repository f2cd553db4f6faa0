#pragma once
// The table records exchanged with the game server and kept in the local table files.
#include <optional>
#include <string>
#include <vector>

#include "data/PacketGameLevelData.h"
#include "data/PacketGameMapData.h"
#include "data/RecordJson.h"

namespace zoble {

/// One table's version in the version list.
struct PacketDataTableVersion {
  int seq = 0;
  std::string table_name;  ///< "coin", "item", "option", "game" or "map"
  int table_version = 0;
};

/// One coin-shop row.
struct PacketDataSpecCoin {
  int coin = 0;
  int lid = 0;
  int mark = 0;
  float price = 0;  ///< list price in US dollars
  float rate = 0;   ///< bonus percentage shown; 0 none
  int view = 0;     ///< shown when not 0
  int secret_sale_add = 0;
  int coin_shop_add = 0;
};

/// One option: key and text value.
struct PacketDataOption {
  std::string option_id;
  std::string option_value;
};

/// One row of the in-game item store's built-in price table (never sent or stored).
struct PacketDataSpecItemData {
  int iid = 0;
  int normal_cnt = 0;
  int normal_price = 0;
  int mark = 0;
  int sale_rate = 0;
  PacketDataSpecItemData() = default;
  PacketDataSpecItemData(int iid_, int normalCnt, int normalPrice, int saleRate, int mark_)
      : iid(iid_), normal_cnt(normalCnt), normal_price(normalPrice), mark(mark_), sale_rate(saleRate) {}
};

/// One row of a language file.
struct PacketDataLanguageData {
  std::string lang_key;
  std::string lang_value;
};

/// Base of payloads that report a result of their own.
struct PacketDataBase {
  static constexpr const char* ResultSuccess = "success";
  int error = 0;
  std::string result;
  bool IsError() const { return result != ResultSuccess; }
};

/// A language table payload.
struct PacketDataLanguage : PacketDataBase {
  std::optional<std::vector<PacketDataLanguageData>> mobile_lang;
};

void to_json(ordered_json& j, const PacketDataTableVersion& r);
void from_json(const json& j, PacketDataTableVersion& r);
void to_json(ordered_json& j, const PacketDataSpecCoin& r);
void from_json(const json& j, PacketDataSpecCoin& r);
void to_json(ordered_json& j, const PacketDataOption& r);
void from_json(const json& j, PacketDataOption& r);
void to_json(ordered_json& j, const PacketDataLanguageData& r);
void from_json(const json& j, PacketDataLanguageData& r);
void to_json(ordered_json& j, const PacketDataLanguage& r);
void from_json(const json& j, PacketDataLanguage& r);
void to_json(ordered_json& j, const PacketGameLevelData& r);
void from_json(const json& j, PacketGameLevelData& r);
void to_json(ordered_json& j, const PacketGameMapData& r);
void from_json(const json& j, PacketGameMapData& r);

}  // namespace zoble

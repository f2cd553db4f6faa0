#pragma once
// Request and reply records of the game-server commands. A request is written as JSON in field
// order (the envelope first), and that JSON becomes the posted form; a reply is read from JSON.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/RecordJson.h"
#include "data/TableRecords.h"

namespace zoble {

class MapData;
class MapBoardData;

/// The envelope every request carries.
class ReqPacketBase {
 public:
  ReqPacketBase();  ///< fills the envelope from the device, the build and the login
  virtual ~ReqPacketBase() = default;

  std::string device;
  std::string device_id;
  std::string userversion;
  std::string signed_key;
  std::string access_token;
  int order = 0;
  int zip = 0;

  /// The record as JSON, envelope first, every field in declaration order.
  ordered_json ToJson() const;

 protected:
  virtual void WriteFields(ordered_json& j) const {}
};

class ReqPacketLoadGameTable : public ReqPacketBase {
 public:
  ReqPacketLoadGameTable(int patch_, std::string dataInfo) : data_info(std::move(dataInfo)), patch(patch_) {}
  std::string data_info;
  int patch = 0;

 protected:
  void WriteFields(ordered_json& j) const override;
};

class ReqPacketLevelClearRateLog : public ReqPacketBase {
 public:
  explicit ReqPacketLevelClearRateLog(int gid_) : gid(gid_) {}
  int gid = 0;

 protected:
  void WriteFields(ordered_json& j) const override;
};

class ReqPacketLanguage : public ReqPacketBase {
 public:
  std::string lang = "EN";

 protected:
  void WriteFields(ordered_json& j) const override;
};

class ReqPacketLoadGameData : public ReqPacketBase {
 public:
  std::string ab_test = "a";

 protected:
  void WriteFields(ordered_json& j) const override;
};

class ReqPacketReloadGameData : public ReqPacketBase {
 public:
  explicit ReqPacketReloadGameData(int gid_) : gid(gid_) {}
  std::string ab_test = "a";
  int gid = 0;

 protected:
  void WriteFields(ordered_json& j) const override;
};

class ReqPacketLoadMapData : public ReqPacketLoadGameData {};

class ReqPacketReloadMapData : public ReqPacketReloadGameData {
 public:
  using ReqPacketReloadGameData::ReqPacketReloadGameData;
};

class ReqPacketSaveGameData : public ReqPacketBase {
 public:
  ReqPacketSaveGameData() = default;
  /// Filled from a level exactly as its level record is.
  explicit ReqPacketSaveGameData(const MapData& mapData);
  explicit ReqPacketSaveGameData(const PacketGameLevelData& record);
  std::string ab_test = "a";
  std::string collect_data;
  int game_mode = 0;
  int gid = 0;
  int map_count = 0;
  std::string map_mode;
  int move_count = 0;
  int res_level = 0;
  int res_star = 0;
  int star_point_1 = 0;
  int star_point_2 = 0;
  int star_point_3 = 0;
  std::string type;

 protected:
  void WriteFields(ordered_json& j) const override;
};

class ReqPacketSaveMapData : public ReqPacketBase {
 public:
  ReqPacketSaveMapData() = default;
  /// Filled from a board exactly as its board record is.
  ReqPacketSaveMapData(int gid, int mid, int goalTarget, const MapBoardData& board);
  explicit ReqPacketSaveMapData(const PacketGameMapData& record);
  std::string ab_test = "a";
  std::string board_data;
  std::string drop;
  std::string drop_block_prob;
  int gid = 0;
  std::string map_param;
  int mid = 0;
  std::string moving;
  std::string road;
  std::string rotation;

 protected:
  void WriteFields(ordered_json& j) const override;
};

class ReqPacketClearAllMapData : public ReqPacketBase {
 public:
  explicit ReqPacketClearAllMapData(int gid_) : gid(gid_) {}
  std::string ab_test = "a";
  int del = 1;
  int gid = 0;
  int mid = 999999;

 protected:
  void WriteFields(ordered_json& j) const override;
};

/// Implemented by replies that report a result of their own.
class IPacketBaseError {
 public:
  virtual ~IPacketBaseError() = default;
  virtual bool IsError() const = 0;
};

/// Base of every reply.
class ResPacketBase {
 public:
  virtual ~ResPacketBase() = default;
  int crypt_fail = 0;
  int network_result = 0;
  int order = 0;
  std::string originalJson;  ///< the reply text as received (filled locally)

  /// Fills the fields from a JSON object; throws nlohmann::json::exception on a wrong member type.
  void FromJson(const json& j);
  /// The record as JSON (envelope first).
  ordered_json ToJson() const;

 protected:
  virtual void ReadFields(const json& j) {}
  virtual void WriteFields(ordered_json& j) const {}
};

class ResPacketCheckTableVersion : public ResPacketBase {
 public:
  std::optional<std::vector<PacketDataTableVersion>> m_DATA_VERSION;

 protected:
  void ReadFields(const json& j) override;
  void WriteFields(ordered_json& j) const override;
};

class ResPacketLoadGameTable : public ResPacketBase {
 public:
  std::optional<std::vector<PacketDataSpecCoin>> m_SPEC_COIN;
  std::optional<std::vector<PacketGameLevelData>> m_SPEC_GAME;
  std::optional<std::vector<PacketGameMapData>> m_SPEC_MAP;
  std::optional<std::vector<PacketDataOption>> m_SPEC_OPTION;

 protected:
  void ReadFields(const json& j) override;
  void WriteFields(ordered_json& j) const override;
};

class ResPacketLanguage : public ResPacketBase, public IPacketBaseError {
 public:
  std::optional<PacketDataLanguage> m_SPEC_LANG;
  bool IsError() const override { return !m_SPEC_LANG || m_SPEC_LANG->IsError(); }

 protected:
  void ReadFields(const json& j) override;
};

class ResPacketLoadGameData : public ResPacketBase {
 public:
  std::optional<std::vector<PacketGameLevelData>> game;

 protected:
  void ReadFields(const json& j) override;
};

class ResPacketLoadMapData : public ResPacketBase {
 public:
  std::optional<std::vector<PacketGameMapData>> map;

 protected:
  void ReadFields(const json& j) override;
};

class ResPacketSaveGameData : public ResPacketBase {
 public:
  std::string mid;

 protected:
  void ReadFields(const json& j) override;
};

class ResPacketSaveMapData : public ResPacketSaveGameData {};

/// Where the envelope's values come from. Set by the subsystems that own them; unset ones are empty.
struct NetCommonData {
  /// The store name of the configured market ("android" for the build's market).
  static std::string GetStoreMarket();
  /// The store name of a market: "android", "ios", "amazon", "onestore", else "android".
  static std::string GetStoreMarket(int storeMarket);
  /// Never read.
  static inline std::string CurrentGameToken;
  /// The social-network access token sent as `access_token`; set by the social login. Unset: empty.
  static inline std::function<std::string()> accessToken;
};

}  // namespace zoble

/*
 * Converts the server's request and reply records to and from JSON. A request fills its shared
 * envelope when constructed; ToJson writes that envelope and then calls the derived WriteFields. A
 * reply runs the other way, with FromJson reading the envelope before the derived ReadFields. A
 * new packet therefore supplies only its own fields, under keys that must agree wherever a record
 * is both written and read back.
 */
#include "data/Packets.h"

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"

namespace zoble {

using recordjson::Read;

std::string NetCommonData::GetStoreMarket() { return GetStoreMarket(static_cast<int>(GlobalSetting::storeMarket)); }

std::string NetCommonData::GetStoreMarket(int storeMarket) {
  switch (static_cast<StoreMarket>(storeMarket)) {
    case StoreMarket::GooglePlay: return "android";
    case StoreMarket::AppStore: return "ios";
    case StoreMarket::AmazonStore: return "amazon";
    case StoreMarket::OneStore: return "onestore";
    // Any number outside the four named stores ends up here too, since the cast from int checks
    // nothing.
    default: return "android";
  }
}

// The values are captured now, not when the request is sent: one built before the login keeps its
// empty token. The first call to GetDeviceID may also create and store the id. The accessToken
// test is needed because calling an empty std::function throws.
ReqPacketBase::ReqPacketBase()
    : device(NetCommonData::GetStoreMarket()),
      device_id(PlayerDataManager::GetDeviceID()),
      userversion(std::to_string(GlobalSetting::ConfigData.AppVersionNumber)),
      access_token(NetCommonData::accessToken ? NetCommonData::accessToken() : std::string()) {}

ordered_json ReqPacketBase::ToJson() const {
  ordered_json j = ordered_json::object();
  j["device"] = device;
  j["device_id"] = device_id;
  j["userversion"] = userversion;
  j["signed_key"] = signed_key;
  j["access_token"] = access_token;
  j["order"] = order;
  j["zip"] = zip;
  // Runs last so derived fields follow the envelope; a derived key with an envelope name would
  // overwrite that value in place.
  WriteFields(j);
  return j;
}

void ReqPacketLoadGameTable::WriteFields(ordered_json& j) const {
  j["data_info"] = data_info;
  j["patch"] = patch;
}
void ReqPacketLevelClearRateLog::WriteFields(ordered_json& j) const { j["gid"] = gid; }
void ReqPacketLanguage::WriteFields(ordered_json& j) const { j["lang"] = lang; }
void ReqPacketLoadGameData::WriteFields(ordered_json& j) const { j["ab_test"] = ab_test; }
void ReqPacketReloadGameData::WriteFields(ordered_json& j) const {
  j["ab_test"] = ab_test;
  j["gid"] = gid;
}

// Goes through a temporary level record so that the catalogue and the request share one mapping
// from MapData.
ReqPacketSaveGameData::ReqPacketSaveGameData(const MapData& mapData)
    : ReqPacketSaveGameData(PacketGameLevelData(mapData)) {}

// An empty test group becomes "a". The record's arrival_time has no counterpart here, and type is
// not in the record, so it stays empty until set.
ReqPacketSaveGameData::ReqPacketSaveGameData(const PacketGameLevelData& r)
    : ab_test(r.ab_test.empty() ? "a" : r.ab_test),
      collect_data(r.collect_data),
      game_mode(r.game_mode),
      gid(r.gid),
      map_count(r.map_count),
      map_mode(r.map_mode),
      move_count(r.move_count),
      res_level(r.res_level),
      res_star(r.res_star),
      star_point_1(r.star_point_1),
      star_point_2(r.star_point_2),
      star_point_3(r.star_point_3) {}

void ReqPacketSaveGameData::WriteFields(ordered_json& j) const {
  j["ab_test"] = ab_test;
  j["collect_data"] = collect_data;
  j["game_mode"] = game_mode;
  j["gid"] = gid;
  j["map_count"] = map_count;
  j["map_mode"] = map_mode;
  j["move_count"] = move_count;
  j["res_level"] = res_level;
  j["res_star"] = res_star;
  j["star_point_1"] = star_point_1;
  j["star_point_2"] = star_point_2;
  j["star_point_3"] = star_point_3;
  j["type"] = type;
}

// The goal arrives as a plain int and is cast unchecked, so it must be a valid GoalTarget value.
// ab_test keeps its default "a", as board records have no such field.
ReqPacketSaveMapData::ReqPacketSaveMapData(int gid_, int mid_, int goalTarget, const MapBoardData& board)
    : ReqPacketSaveMapData(PacketGameMapData(gid_, mid_, static_cast<GoalTarget>(goalTarget), board)) {}

ReqPacketSaveMapData::ReqPacketSaveMapData(const PacketGameMapData& r)
    : board_data(r.board_data),
      drop(r.drop),
      drop_block_prob(r.drop_block_prob),
      gid(r.gid),
      map_param(r.map_param),
      mid(r.mid),
      moving(r.moving),
      road(r.road),
      rotation(r.rotation) {}

void ReqPacketSaveMapData::WriteFields(ordered_json& j) const {
  j["ab_test"] = ab_test;
  j["board_data"] = board_data;
  j["drop"] = drop;
  j["drop_block_prob"] = drop_block_prob;
  j["gid"] = gid;
  j["map_param"] = map_param;
  j["mid"] = mid;
  j["moving"] = moving;
  j["road"] = road;
  j["rotation"] = rotation;
}

void ReqPacketClearAllMapData::WriteFields(ordered_json& j) const {
  j["ab_test"] = ab_test;
  j["del"] = del;
  j["gid"] = gid;
  j["mid"] = mid;
}

void ResPacketBase::FromJson(const json& j) {
  // Thrown by hand so that a valid JSON text of the wrong shape, such as an array, counts as a
  // failed load; LoadTableText relies on such throws to try the packaged copy.
  if (!j.is_object()) throw json::type_error::create(302, "a reply must be a JSON object", &j);
  Read(j, "crypt_fail", crypt_fail);
  Read(j, "network_result", network_result);
  Read(j, "order", order);
  // A throw in here leaves the fields read so far changed, so read into a fresh record and publish
  // it afterwards, as GetTableVersion does.
  ReadFields(j);
}

ordered_json ResPacketBase::ToJson() const {
  ordered_json j = ordered_json::object();
  j["crypt_fail"] = crypt_fail;
  j["network_result"] = network_result;
  j["order"] = order;
  j["originalJson"] = originalJson;
  WriteFields(j);
  return j;
}

// SaveTableVersion and GetTableVersion use this pair for the local version file, so renaming the
// key would orphan the rows in files already saved.
void ResPacketCheckTableVersion::ReadFields(const json& j) { Read(j, "m_DATA_VERSION", m_DATA_VERSION); }
void ResPacketCheckTableVersion::WriteFields(ordered_json& j) const {
  recordjson::Write(j, "m_DATA_VERSION", m_DATA_VERSION);
}

void ResPacketLoadGameTable::ReadFields(const json& j) {
  Read(j, "m_SPEC_COIN", m_SPEC_COIN);
  Read(j, "m_SPEC_GAME", m_SPEC_GAME);
  Read(j, "m_SPEC_MAP", m_SPEC_MAP);
  Read(j, "m_SPEC_OPTION", m_SPEC_OPTION);
}
void ResPacketLoadGameTable::WriteFields(ordered_json& j) const {
  recordjson::Write(j, "m_SPEC_COIN", m_SPEC_COIN);
  recordjson::Write(j, "m_SPEC_GAME", m_SPEC_GAME);
  recordjson::Write(j, "m_SPEC_MAP", m_SPEC_MAP);
  recordjson::Write(j, "m_SPEC_OPTION", m_SPEC_OPTION);
}

void ResPacketLanguage::ReadFields(const json& j) {
  auto it = j.find("m_SPEC_LANG");
  // Leaves m_SPEC_LANG as it was; on a fresh reply it is unset, which IsError reports as an error.
  if (it == j.end() || it->is_null()) return;
  PacketDataLanguage lang;
  // Filled in a local first, so a throw does not leave a half-read language table in the reply.
  from_json(*it, lang);
  m_SPEC_LANG = std::move(lang);
}
void ResPacketLoadGameData::ReadFields(const json& j) { Read(j, "game", game); }
void ResPacketLoadMapData::ReadFields(const json& j) { Read(j, "map", map); }
void ResPacketSaveGameData::ReadFields(const json& j) {
  // Servers send the board number as text or as a number; both read as text.
  auto it = j.find("mid");
  if (it == j.end() || it->is_null()) return;
  // The number 3 and the text "3" both give "3" without quotes; a boolean, array or object throws
  // from get.
  mid = it->is_number() ? it->dump() : it->get<std::string>();
}

}  // namespace zoble

/*
 * Converts the table records to and from JSON through pairs of to_json and from_json, which the
 * JSON library finds by argument-dependent lookup, so they must stay in the records' namespace.
 * Writing fills an ordered_json, which keeps insertion order, so the order of the assignments is
 * the order of keys in the output. Reading looks values up by key and does not depend on order.
 * Both halves of a pair must spell a key the same way, or a written value is not found again.
 */
#include "data/TableRecords.h"

namespace zoble {

using recordjson::Read;

void to_json(ordered_json& j, const PacketDataTableVersion& r) {
  j["seq"] = r.seq;
  j["table_name"] = r.table_name;
  j["table_version"] = r.table_version;
}
void from_json(const json& j, PacketDataTableVersion& r) {
  Read(j, "seq", r.seq);
  Read(j, "table_name", r.table_name);
  Read(j, "table_version", r.table_version);
}

void to_json(ordered_json& j, const PacketDataSpecCoin& r) {
  j["coin"] = r.coin;
  j["lid"] = r.lid;
  j["mark"] = r.mark;
  // A float stored directly would be widened to double, and 0.99f would then be written as
  // 0.9900000095367432; both float fields therefore go through FloatAsRead.
  j["price"] = recordjson::FloatAsRead(r.price);
  j["rate"] = recordjson::FloatAsRead(r.rate);
  j["view"] = r.view;
  j["secret_sale_add"] = r.secret_sale_add;
  j["coin_shop_add"] = r.coin_shop_add;
}
void from_json(const json& j, PacketDataSpecCoin& r) {
  Read(j, "coin", r.coin);
  Read(j, "lid", r.lid);
  Read(j, "mark", r.mark);
  Read(j, "price", r.price);
  Read(j, "rate", r.rate);
  Read(j, "view", r.view);
  Read(j, "secret_sale_add", r.secret_sale_add);
  Read(j, "coin_shop_add", r.coin_shop_add);
}

void to_json(ordered_json& j, const PacketDataOption& r) {
  j["option_id"] = r.option_id;
  j["option_value"] = r.option_value;
}
void from_json(const json& j, PacketDataOption& r) {
  Read(j, "option_id", r.option_id);
  Read(j, "option_value", r.option_value);
}

void to_json(ordered_json& j, const PacketDataLanguageData& r) {
  j["lang_key"] = r.lang_key;
  j["lang_value"] = r.lang_value;
}
void from_json(const json& j, PacketDataLanguageData& r) {
  Read(j, "lang_key", r.lang_key);
  Read(j, "lang_value", r.lang_value);
}

// The inherited error and result are written here because PacketDataBase has no conversion of its
// own. mobile_lang is optional, so an absent list and an empty one are distinct states, and it
// goes through Write instead of a plain assignment.
void to_json(ordered_json& j, const PacketDataLanguage& r) {
  j["error"] = r.error;
  j["result"] = r.result;
  recordjson::Write(j, "mobile_lang", r.mobile_lang);
}
// IsError looks only at result, so the error number read here does not by itself mark the payload
// as failed.
void from_json(const json& j, PacketDataLanguage& r) {
  Read(j, "error", r.error);
  Read(j, "result", r.result);
  Read(j, "mobile_lang", r.mobile_lang);
}

// The record has its own header, but its conversions are declared in TableRecords.h, which code
// that serializes it must include. A new field needs a line both here and in from_json.
void to_json(ordered_json& j, const PacketGameLevelData& r) {
  j["ab_test"] = r.ab_test;
  j["arrival_time"] = r.arrival_time;
  j["collect_data"] = r.collect_data;
  j["game_mode"] = r.game_mode;
  j["gid"] = r.gid;
  j["map_count"] = r.map_count;
  j["map_mode"] = r.map_mode;
  j["move_count"] = r.move_count;
  j["res_level"] = r.res_level;
  j["res_star"] = r.res_star;
  j["star_point_1"] = r.star_point_1;
  j["star_point_2"] = r.star_point_2;
  j["star_point_3"] = r.star_point_3;
}
void from_json(const json& j, PacketGameLevelData& r) {
  Read(j, "ab_test", r.ab_test);
  Read(j, "arrival_time", r.arrival_time);
  Read(j, "collect_data", r.collect_data);
  Read(j, "game_mode", r.game_mode);
  Read(j, "gid", r.gid);
  Read(j, "map_count", r.map_count);
  Read(j, "map_mode", r.map_mode);
  Read(j, "move_count", r.move_count);
  Read(j, "res_level", r.res_level);
  Read(j, "res_star", r.res_star);
  Read(j, "star_point_1", r.star_point_1);
  Read(j, "star_point_2", r.star_point_2);
  Read(j, "star_point_3", r.star_point_3);
}

void to_json(ordered_json& j, const PacketGameMapData& r) {
  j["board_data"] = r.board_data;
  j["drop"] = r.drop;
  j["drop_block_prob"] = r.drop_block_prob;
  j["gid"] = r.gid;
  j["map_param"] = r.map_param;
  j["mid"] = r.mid;
  j["moving"] = r.moving;
  j["road"] = r.road;
  j["rotation"] = r.rotation;
}
void from_json(const json& j, PacketGameMapData& r) {
  Read(j, "board_data", r.board_data);
  Read(j, "drop", r.drop);
  Read(j, "drop_block_prob", r.drop_block_prob);
  Read(j, "gid", r.gid);
  Read(j, "map_param", r.map_param);
  Read(j, "mid", r.mid);
  Read(j, "moving", r.moving);
  Read(j, "road", r.road);
  Read(j, "rotation", r.rotation);
}

}  // namespace zoble

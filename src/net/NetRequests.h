#pragma once
// The senders of the game-server commands. Each builds its request record, makes the command and
// pushes it; commands without a completion are fire-and-forget.
#include <string>

#include "data/Packets.h"
#include "net/WebCommand.h"

namespace zoble {

struct NetRequestBase {};

struct NetRequestLoadGameTable : NetRequestBase {
  static constexpr const char* subUrl = "game_data";
  /// The version check: patch 1, data_info empty.
  static void RequestCheckTableVersion(NetCompletion<ResPacketCheckTableVersion> completion);
  /// The download of the listed tables: patch 0, data_info the quoted list.
  static void Request(NetCompletion<ResPacketLoadGameTable> completion, const std::string& tableInfoListValue);
};

struct NetRequestLevelClearRateLog : NetRequestBase {
  static void RequestLevelStart(int gid);  ///< "game_start"
  static void RequestLevelClear(int gid);  ///< "game_end"
};

struct NetRequestResume : NetRequestBase {
  static constexpr const char* subUrl = "resume";
  static void Request();
};

struct NetRequestLanguage : NetRequestBase {
  static constexpr const char* subUrl = "m_json_lang.php";
  static void Request(const std::string& langCode, NetCompletion<ResPacketLanguage> completion);
};

struct NetRequestLoadGameData : NetRequestBase {
  static constexpr const char* subUrl = "load_game";
  static void Request(NetCompletion<ResPacketLoadGameData> completion);
  static void Request(int reloadGid, NetCompletion<ResPacketLoadGameData> completion);
};

struct NetRequestLoadMapData : NetRequestBase {
  static constexpr const char* subUrl = "load_map";
  static void Request(NetCompletion<ResPacketLoadMapData> completion);
  static void Request(int reloadGid, NetCompletion<ResPacketLoadMapData> completion);
};

struct NetRequestSaveGameData : NetRequestBase {
  static constexpr const char* subUrl = "save_game";
  static void Request(std::shared_ptr<ReqPacketSaveGameData> req, NetCompletion<ResPacketSaveGameData> completion);
};

struct NetRequestSaveMapData : NetRequestBase {
  static constexpr const char* subUrl = "save_map";
  static void Request(std::shared_ptr<ReqPacketSaveMapData> req, NetCompletion<ResPacketSaveMapData> completion);
  static void RequestClearAllMap(std::shared_ptr<ReqPacketClearAllMapData> req,
                                 NetCompletion<ResPacketSaveMapData> completion);
};

}  // namespace zoble

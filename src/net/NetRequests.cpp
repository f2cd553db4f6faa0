/*
 * Turns each game or editor request into a typed command and hands it to NetworkManager. A sender
 * builds the request record, SendGame or SendEditor picks the base address and the retry flag, and
 * Push posts the result. The reply comes back later through the completion, from a waiting routine
 * of NetworkManager, so nothing here blocks or returns a result.
 */
#include "net/NetRequests.h"

#include "net/NetworkManager.h"

namespace zoble {

namespace {

// IsConnecting is raised before the push because an offline push calls StopNetwork, which lowers
// it again; raised afterwards, it would stay true with nothing on its way.
template <class TRes>
void Push(const std::shared_ptr<WebCommand<TRes>>& cmd) {
  auto* nm = NetworkManager::Instance();
  nm->IsConnecting = true;
  nm->PushWebCommand(cmd);
}

// The command, and so its address, is built before Push asks for the manager; NetAddresses falls
// back to the settings' address when no manager exists yet.
template <class TRes>
void SendGame(const char* subUrl, std::shared_ptr<ReqPacketBase> req, NetCompletion<TRes> completion) {
  Push(WebCommand<TRes>::MakeForm(subUrl, std::move(req), std::move(completion), false, false, false));
}

// Editor commands go to MapToolURL with a query suffix, and their reply is read as plain text
// whatever the request's zip says.
template <class TRes>
void SendEditor(const char* subUrl, std::shared_ptr<ReqPacketBase> req, NetCompletion<TRes> completion,
                bool retry) {
  Push(WebCommand<TRes>::MakeFormForMapTool(subUrl, std::move(req), std::move(completion), retry));
}

}  // namespace

void NetRequestLoadGameTable::RequestCheckTableVersion(NetCompletion<ResPacketCheckTableVersion> completion) {
  SendGame(subUrl, std::make_shared<ReqPacketLoadGameTable>(1, ""), std::move(completion));
}

void NetRequestLoadGameTable::Request(NetCompletion<ResPacketLoadGameTable> completion,
                                      const std::string& tableInfoListValue) {
  SendGame(subUrl, std::make_shared<ReqPacketLoadGameTable>(0, tableInfoListValue), std::move(completion));
}

void NetRequestLevelClearRateLog::RequestLevelStart(int gid) {
  // The reply type is spelled out because the empty completion gives the compiler nothing to
  // deduce it from; with no function in it, Complete returns at once.
  SendGame<ResPacketBase>("game_start", std::make_shared<ReqPacketLevelClearRateLog>(gid), {});
}

void NetRequestLevelClearRateLog::RequestLevelClear(int gid) {
  SendGame<ResPacketBase>("game_end", std::make_shared<ReqPacketLevelClearRateLog>(gid), {});
}

void NetRequestResume::Request() { SendGame<ResPacketBase>(subUrl, std::make_shared<ReqPacketBase>(), {}); }

void NetRequestLanguage::Request(const std::string& langCode, NetCompletion<ResPacketLanguage> completion) {
  auto req = std::make_shared<ReqPacketLanguage>();
  req->lang = langCode;
  SendGame(subUrl, std::move(req), std::move(completion));
}

void NetRequestLoadGameData::Request(NetCompletion<ResPacketLoadGameData> completion) {
  // A full load is marked for retry; reloading a single gid is not.
  SendEditor(subUrl, std::make_shared<ReqPacketLoadGameData>(), std::move(completion), true);
}

void NetRequestLoadGameData::Request(int reloadGid, NetCompletion<ResPacketLoadGameData> completion) {
  SendEditor(subUrl, std::make_shared<ReqPacketReloadGameData>(reloadGid), std::move(completion), false);
}

void NetRequestLoadMapData::Request(NetCompletion<ResPacketLoadMapData> completion) {
  SendEditor(subUrl, std::make_shared<ReqPacketLoadMapData>(), std::move(completion), true);
}

void NetRequestLoadMapData::Request(int reloadGid, NetCompletion<ResPacketLoadMapData> completion) {
  SendEditor(subUrl, std::make_shared<ReqPacketReloadMapData>(reloadGid), std::move(completion), false);
}

void NetRequestSaveGameData::Request(std::shared_ptr<ReqPacketSaveGameData> req,
                                     NetCompletion<ResPacketSaveGameData> completion) {
  SendEditor(subUrl, std::move(req), std::move(completion), false);
}

void NetRequestSaveMapData::Request(std::shared_ptr<ReqPacketSaveMapData> req,
                                    NetCompletion<ResPacketSaveMapData> completion) {
  SendEditor(subUrl, std::move(req), std::move(completion), false);
}

void NetRequestSaveMapData::RequestClearAllMap(std::shared_ptr<ReqPacketClearAllMapData> req,
                                               NetCompletion<ResPacketSaveMapData> completion) {
  SendEditor(subUrl, std::move(req), std::move(completion), false);
}

}  // namespace zoble

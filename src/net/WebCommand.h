/*
 * Holds a command from creation to reply. A Make function fills in the request, completion,
 * address and key; Pack turns the request into RequestString just before posting; a SetResponse
 * call stores the reply and runs UnPack, which fills res; Complete then hands res to the
 * completion. IsRetComressed must be settled before the reply arrives, since it chooses which
 * stored body UnPack reads. The base class hides the reply type so that NetworkManager can hold
 * commands of different types, and NetCompletion ties a callback to its owner's lifetime.
 */
#pragma once
// One game-server command: the request record, the address, the reply body and the reply record.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "data/Packets.h"
#include "engine/Object.h"

namespace zoble {

class WebCommandBase {
 public:
  static inline int GenKey = 0;
  // Guards GenKey. Both sit in the non-template base, so commands of all reply types share one
  // number sequence.
  static inline std::mutex GenKeyLock;
  static constexpr float DefaultTimeout = 10;

  virtual ~WebCommandBase() = default;

  std::string AES128Key;
  // Stays -1 until MakeKey gives a number; the first one given is 1.
  int CommandKey = -1;
  bool IgnoreNetworkOfflineCheck = false;
  bool IgnoreNetworkOrder = false;
  bool IsGameEndPacket = false;
  bool IsGameStartPacket = false;
  bool IsGameUseItemPacket = false;
  // Taken from the request's zip by MakeForm and MakeCommand; picks bytes or text in UnPack.
  bool IsRetComressed = false;
  bool IsRetry = false;
  std::shared_ptr<ReqPacketBase> reqBase;
  // True posts RequestString as a raw JSON body, false posts FormFields.
  bool requestBodyJson = false;
  std::string RequestString;
  std::vector<uint8_t> ResponseByteData;
  std::string ResponseStringData;
  float TimeOut = DefaultTimeout;
  std::string URL;

  virtual void Pack() {}
  virtual void UnPack(bool compressed) {}
  virtual void Complete() {}
  /// Drops the reply record: the transfer finished but its reply is nothing usable.
  virtual void SetUnusable() {}
  /// Whether the reply was read into a record.
  virtual bool HasReply() const { return false; }

  // For plain replies: with IsRetComressed set, UnPack would look in ResponseByteData and ignore
  // this text.
  void SetResponseStringData(const std::string& s) {
    ResponseStringData = s;
    UnPack(IsRetComressed);
  }
  void SetResponseByteData(const std::vector<uint8_t>& b) {
    ResponseByteData = b;
    UnPack(IsRetComressed);
  }
  void MakeParam(const std::string& url) {
    URL = url;
    TimeOut = DefaultTimeout;
    MakeKey();
  }
  void MakeKey() {
    // Incrementing and copying under one lock keeps two threads from getting the same key.
    std::lock_guard<std::mutex> lock(GenKeyLock);
    GenKey += 1;
    CommandKey = GenKey;
  }
  /// The text's 16-bit code units as bytes, low byte first.
  static std::vector<uint8_t> GetBytes(const std::string& utf8);
  /// The posted form: every member of the request JSON that holds a value, in order, as text.
  std::vector<std::pair<std::string, std::string>> FormFields() const;
};

/// Where a command's completion belongs: run it only while `owner` is alive (when one was given).
template <class TRes>
struct NetCompletion {
  std::function<void(std::shared_ptr<TRes>)> fn;
  engine::Ref<engine::Object> owner;
  // Needed to tell "no owner given" from "owner died", since owner.get() is null in both. A null
  // pointer passed as the owner counts as dead, so the function never runs.
  bool hasOwner = false;

  NetCompletion() = default;
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, std::shared_ptr<TRes>>>>
  NetCompletion(F f) : fn(std::move(f)) {}  // NOLINT: a plain function owned by nothing
  template <class F>
  NetCompletion(engine::Object* owner_, F f) : fn(std::move(f)), owner(owner_), hasOwner(true) {}

  explicit operator bool() const { return static_cast<bool>(fn); }
  /// Whether the completion may run: it has a function and its owner (if any) still lives.
  bool Alive() const { return fn && (!hasOwner || owner.get() != nullptr); }
};

template <class TRes>
class WebCommand : public WebCommandBase {
 public:
  using NetReqCompleteHandler = NetCompletion<TRes>;

  NetReqCompleteHandler OnComplete;
  std::shared_ptr<ReqPacketBase> req;
  std::shared_ptr<TRes> res;
  std::string SubUrl;

  /// A form command to the game's (or with testMapTool the editor's) base address + subUrl.
  static std::shared_ptr<WebCommand> MakeForm(const std::string& subUrl, std::shared_ptr<ReqPacketBase> request,
                                              NetReqCompleteHandler onComplete, bool testMapTool = false,
                                              bool tryRetry = false, bool ignoreNetworkOrder = false);
  /// A form command of the level editor: MapToolURL + subUrl + "?is_mobile=m", never compressed.
  static std::shared_ptr<WebCommand> MakeFormForMapTool(const std::string& subUrl,
                                                        std::shared_ptr<ReqPacketBase> request,
                                                        NetReqCompleteHandler onComplete, bool tryRetry = false);
  /// A raw-JSON command to URL + subUrl.
  static std::shared_ptr<WebCommand> MakeCommand(const std::string& subUrl, std::shared_ptr<ReqPacketBase> request,
                                                 NetReqCompleteHandler onComplete, bool tryRetry = false);

  // Runs at push time, so changes made to req after the command was built still go out. A record
  // that fails to serialise leaves an empty string, and the command is posted without content.
  void Pack() override {
    reqBase = req;
    try {
      RequestString = req ? req->ToJson().dump() : std::string();
    } catch (const std::exception&) {
      RequestString.clear();
    }
  }

  void UnPack(bool compressed) override;

  void Complete() override {
    // The owner is checked here, at the last moment, because it may have died during the transfer.
    if (!OnComplete.Alive()) return;
    if (res) {
      // An error reply is dropped silently when crypt_fail is 0 or less; with crypt_fail at 1 it
      // still reaches the completion, as does a null res.
      if (auto* e = dynamic_cast<const IPacketBaseError*>(res.get()); e && e->IsError() && res->crypt_fail <= 0) return;
    }
    OnComplete.fn(res);
  }

  void SetUnusable() override { res.reset(); }
  bool HasReply() const override { return res != nullptr; }
};

/// Base addresses of the commands.
struct NetAddresses {
  static std::string GameURL();
  static std::string MapToolURL();
};

bool GunzipToString(const std::vector<uint8_t>& bytes, std::string& out);
std::string TrimText(const std::string& s);

template <class TRes>
void WebCommand<TRes>::UnPack(bool compressed) {
  // Cleared first, so every early return below leaves no record and HasReply is false.
  res.reset();
  try {
    std::string text;
    if (compressed) {
      if (ResponseByteData.empty()) return;
      if (!GunzipToString(ResponseByteData, text)) return;
      // Stored as text too, so originalJson below gets the unzipped JSON.
      ResponseStringData = text;
    } else {
      if (ResponseStringData.empty()) return;
      text = TrimText(ResponseStringData);
      if (text.empty()) return;
    }
    auto record = std::make_shared<TRes>();
    record->FromJson(json::parse(text));
    record->originalJson = ResponseStringData;
    // Assigned only once parsing and FromJson have both succeeded, so a half-filled record is
    // never seen.
    res = std::move(record);
  } catch (const std::exception&) {
    res.reset();
  }
}

template <class TRes>
std::shared_ptr<WebCommand<TRes>> WebCommand<TRes>::MakeForm(const std::string& subUrl,
                                                             std::shared_ptr<ReqPacketBase> request,
                                                             NetReqCompleteHandler onComplete, bool testMapTool,
                                                             bool tryRetry, bool ignoreNetworkOrder) {
  auto cmd = std::make_shared<WebCommand<TRes>>();
  cmd->SubUrl = subUrl;
  cmd->OnComplete = std::move(onComplete);
  cmd->req = std::move(request);
  cmd->IsRetry = tryRetry;
  cmd->requestBodyJson = false;
  // A null request, or a zip other than 1, means a plain reply.
  cmd->IsRetComressed = cmd->req && cmd->req->zip == 1;
  cmd->IgnoreNetworkOrder = ignoreNetworkOrder;
  // The parts are joined without a separator, so the base address must end in a slash.
  cmd->MakeParam((testMapTool ? NetAddresses::MapToolURL() : NetAddresses::GameURL()) + subUrl);
  cmd->AES128Key = "";
  return cmd;
}

template <class TRes>
std::shared_ptr<WebCommand<TRes>> WebCommand<TRes>::MakeFormForMapTool(const std::string& subUrl,
                                                                       std::shared_ptr<ReqPacketBase> request,
                                                                       NetReqCompleteHandler onComplete,
                                                                       bool tryRetry) {
  auto cmd = std::make_shared<WebCommand<TRes>>();
  cmd->SubUrl = subUrl;
  cmd->OnComplete = std::move(onComplete);
  cmd->req = std::move(request);
  cmd->IsRetry = tryRetry;
  cmd->requestBodyJson = false;
  cmd->IsRetComressed = false;
  // The suffix starts the query, so subUrl must not carry one of its own.
  cmd->MakeParam(NetAddresses::MapToolURL() + subUrl + "?is_mobile=m");
  cmd->AES128Key = "";
  return cmd;
}

// Unlike MakeForm it has no editor variant: the address is the game's base address in every case.
template <class TRes>
std::shared_ptr<WebCommand<TRes>> WebCommand<TRes>::MakeCommand(const std::string& subUrl,
                                                                std::shared_ptr<ReqPacketBase> request,
                                                                NetReqCompleteHandler onComplete, bool tryRetry) {
  auto cmd = std::make_shared<WebCommand<TRes>>();
  cmd->SubUrl = subUrl;
  cmd->OnComplete = std::move(onComplete);
  cmd->req = std::move(request);
  cmd->IsRetry = tryRetry;
  cmd->requestBodyJson = true;
  cmd->IsRetComressed = cmd->req && cmd->req->zip == 1;
  cmd->MakeParam(NetAddresses::GameURL() + subUrl);
  return cmd;
}

}  // namespace zoble

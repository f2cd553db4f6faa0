#pragma once
// Sends game-server commands and waits for their replies, frame by frame. Each posted command has a
// waiting routine of its own; the HTTP transfers are moved on once per frame. A transport failure,
// or a command pushed while the network is offline, ends every pending command without completion.
#include <map>
#include <memory>
#include <string>

#include "foundation/MonoSingleton.h"
#include "net/HttpClient.h"
#include "net/WebCommand.h"

namespace zoble {

class NetworkManager : public MonoSingleton<NetworkManager> {
 public:
  enum class URLList { Dev = 0, Release = 1 };

  std::string strURLLists[2];
  URLList ConnectURL = URLList::Dev;
  std::string URL;
  std::string MapToolURL;
  std::string packetKey;
  bool EncryptOn = false;
  bool IsCustomizeTimeOut = false;
  float CustomizeTimeOut = 30;
  bool IsConnecting = false;

  std::string GetPacketKey() const { return EncryptOn ? packetKey : std::string(); }

  /// Posts a command, or drops it (and every pending one) while the network is offline.
  void PushWebCommand(const std::shared_ptr<WebCommandBase>& cmd);
  void StartNetwork(const std::shared_ptr<WebCommandBase>& cmd);
  void StopNetwork(const std::string& errMsg = {}, const std::shared_ptr<WebCommandBase>& cmd = nullptr,
                   bool showErrorPopup = false);
  void POST(const std::shared_ptr<WebCommandBase>& cmd);

  /// Changes both base addresses (game and editor); false when the address is not allowed.
  bool SetBaseURL(const std::string& url);
  /// Starts a plain HTTP transfer, stepped every frame (a page or a file, not a game command); the
  /// request reports its state once its transfer has ended. Dropped at once (state Aborted) while offline;
  /// a failed game command does not end it.
  void SendRequest(const std::shared_ptr<net::HttpRequest>& request);
  /// Commands waiting for their reply.
  int PendingCount() const { return http_.Pending(); }

  /// The registered instance, or nullptr (never creates one).
  static NetworkManager* InstanceOrNull();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForRequest(int id);
  net::HttpClient http_;
  // Pages and files on a client of their own: a failed game command ends the commands, not a download
  // from another service.
  net::HttpClient plain_;
  int nextWaitId_ = 0;
  std::map<int, std::pair<std::shared_ptr<net::HttpRequest>, std::shared_ptr<WebCommandBase>>> waiting_;
};

}  // namespace zoble

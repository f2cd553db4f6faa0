/*
 * Carries commands from push to completion: PushWebCommand packs, POST sends and records the pair
 * in waiting_, and one WaitForRequest routine per id unpacks the reply and runs the completion.
 * Update has to run each frame, since it moves both HTTP clients on. waiting_ is the shared state:
 * an entry means the command is pending, and StopNetwork empties it to end them all. Pages and
 * files go through plain_, which StopNetwork leaves alone.
 */
#include "net/NetworkManager.h"

#include "data/GlobalSetting.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "net/IRVManager.h"

namespace zoble {

namespace {
engine::Ref<NetworkManager>& Current() {
  static engine::Ref<NetworkManager> ref;
  return ref;
}
}  // namespace

NetworkManager* NetworkManager::InstanceOrNull() { return Current().get(); }

void NetworkManager::Awake() {
  MonoSingleton<NetworkManager>::Awake();
  Current() = this;
  strURLLists[0] = strURLLists[1] = ZobleGameSettings::GameServerURL();
  URL = strURLLists[static_cast<int>(ConnectURL)];
  MapToolURL = strURLLists[0];
}

void NetworkManager::OnDestroy() {
  http_.AbortAll();
  plain_.AbortAll();
  // A duplicate being destroyed must not unregister the instance that is current.
  if (Current().get() == this) Current().reset();
}

bool NetworkManager::SetBaseURL(const std::string& url) {
  // A refused address leaves all the stored addresses as they were.
  if (!ZobleGameSettings::IsAllowedServerURL(url)) {
    engine::Debug::LogError("game-server address refused: it must be https, or http on this machine");
    return false;
  }
  strURLLists[0] = strURLLists[1] = url;
  URL = MapToolURL = url;
  return true;
}

void NetworkManager::Update() {
  // A replayed input script is placed by frame: its replies must be too, or how long a frame takes
  // to draw would decide which frame a reply lands in, and so what the script's next input meets.
  if (engine::Engine::Current().options().fixedStep) {
    http_.Settle();
    plain_.Settle();
    return;
  }
  http_.Step();
  plain_.Step();
}

void NetworkManager::SendRequest(const std::shared_ptr<net::HttpRequest>& request) {
  if (!request) return;
  if (IRVManager::Instance()->CurrentNetStatus() == NetStatus::Offline) {
    request->state = net::HttpState::Aborted;
    request->error = "offline";
    return;
  }
  plain_.Send(request);
}

void NetworkManager::PushWebCommand(const std::shared_ptr<WebCommandBase>& cmd) {
  if (!cmd) return;
  if (IRVManager::Instance()->CurrentNetStatus() == NetStatus::Offline) {
    StopNetwork("offline", cmd, false);
    return;
  }
  cmd->Pack();
  POST(cmd);
}

void NetworkManager::StartNetwork(const std::shared_ptr<WebCommandBase>& cmd) {
  IsConnecting = true;
  PushWebCommand(cmd);
}

// All three arguments are ignored. Clearing waiting_ releases the commands, so their completions
// do not run.
void NetworkManager::StopNetwork(const std::string&, const std::shared_ptr<WebCommandBase>&, bool) {
  IsConnecting = false;
  StopAllCoroutines();
  waiting_.clear();
  http_.AbortAll();
}

void NetworkManager::POST(const std::shared_ptr<WebCommandBase>& cmd) {
  auto request = std::make_shared<net::HttpRequest>();
  request->url = cmd->URL;
  request->method = "POST";
  if (cmd->requestBodyJson) {
    request->rawBody = true;
    request->body = cmd->RequestString;
    request->headers.push_back("Content-Type: application/json");
  } else {
    request->form = cmd->FormFields();
  }
  // Only the part up to and including the first slash after the host is checked. With a
  // five-letter scheme and a four-letter host, "://" is at 5, the search starts at 8 and finds the
  // slash at 12, and the first 13 characters are tested.
  if (!ZobleGameSettings::IsAllowedServerURL(cmd->URL.substr(0, cmd->URL.find('/', cmd->URL.find("://") + 3) + 1))) {
    engine::Debug::LogError("a game-server command to a refused address was dropped");
    StopNetwork();
    return;
  }
  http_.Send(request);
  const int id = ++nextWaitId_;
  // The entry must exist before the routine starts, as a missing id reads as a stopped command.
  waiting_[id] = {request, cmd};
  StartCoroutine(WaitForRequest(id));
}

engine::Routine NetworkManager::WaitForRequest(int id) {
  co_await engine::WaitUntil([this, id] {
    auto it = waiting_.find(id);
    return it == waiting_.end() || it->second.first->done();
  });
  auto it = waiting_.find(id);
  if (it == waiting_.end()) co_return;
  // Copies keep both objects alive after the entry is erased.
  const auto request = it->second.first;
  const auto cmd = it->second.second;
  waiting_.erase(it);
  // Here the transfer itself broke; an error page counts as finished and is caught by the status
  // test below.
  if (request->state != net::HttpState::Finished) {
    engine::Debug::LogWarning("game-server command " + std::to_string(cmd->CommandKey) + " failed: " + request->error);
    if (auto* irv = IRVManager::InstanceOrNull()) irv->ReportTransportFailure();
    StopNetwork();
    co_return;
  }
  if (cmd->IsRetComressed)
    cmd->SetResponseByteData(request->response);
  else
    cmd->SetResponseStringData(request->ResponseText());
  // An error page is not a reply: the completion gets nothing usable. Each failed command leaves one
  // warning that names how it failed, never what it carried.
  const std::string what = "game-server command " + std::to_string(cmd->CommandKey);
  // The body was already unpacked above, so a 404 page that happens to parse has its record
  // dropped here.
  if (request->status < 200 || request->status > 299) {
    cmd->SetUnusable();
    engine::Debug::LogWarning(what + " failed: status " + std::to_string(request->status));
  } else if (!cmd->HasReply()) {
    engine::Debug::LogWarning(what + (request->response.empty() ? " failed: empty reply"
                                                                : " failed: unreadable reply of " +
                                                                      std::to_string(request->response.size()) + " bytes"));
  }
  // Runs after a bad status or an unreadable reply too, with a null record, so completions must
  // accept null.
  cmd->Complete();
}

}  // namespace zoble

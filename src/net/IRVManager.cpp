/*
 * Tracks whether the game server can be reached and retries the store's start-up once it can.
 * NetReachability sends one "ping" probe at a time from Update, turns the answer into a status and
 * calls its handlers on a change. IRVManager finds or adds that checker in Awake and subscribes in
 * Start. A forced status suspends probing until it is lifted.
 */
#include "net/IRVManager.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <cstring>

#include "data/GlobalSetting.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "net/NetworkManager.h"

namespace zoble {

const char* NetStatusName(NetStatus s) {
  switch (s) {
    case NetStatus::Offline: return "Offline";
    case NetStatus::PendingVerification: return "PendingVerification";
    case NetStatus::Error: return "Error";
    case NetStatus::Mismatch: return "Mismatch";
    case NetStatus::NetVerified: return "NetVerified";
  }
  return "Offline";
}

namespace {

bool ForcedOffline() {
  const char* v = std::getenv("ZOBLE_NET");
  return v && std::strcmp(v, "offline") == 0;
}

std::string ServerBase() {
  auto* nm = NetworkManager::InstanceOrNull();
  return nm ? nm->URL : ZobleGameSettings::GameServerURL();
}

}  // namespace

// Looks for an interface that is up, running, not loopback and has an IPv4 or IPv6 address.
// Entries without an address are legal in this list, hence the null test.
bool NetReachability::HostHasNetwork() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING) || (a->ifa_flags & IFF_LOOPBACK))
      continue;
    if (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) {
      up = true;
      break;
    }
  }
  freeifaddrs(list);
  return up;
}

// Lifting the force leaves the last status in place; the zeroed nextCheck_ lets the next Update
// check again.
void NetReachability::ForceStatus(std::optional<NetStatus> status) {
  forced_ = status;
  if (status) SetStatus(*status);
  nextCheck_ = 0;
}

void NetReachability::SetStatus(NetStatus s) {
  if (s == status_) return;
  status_ = s;
  // Handlers run on a copy, so one that adds or removes handlers does not disturb the loop.
  // status_ is already new by then, which IRVManager relies on when it reads it back.
  auto handlers = onStatusChanged;
  for (auto& h : handlers)
    if (h) h(s);
}

void NetReachability::OnEnable() {
  // Set at once, before any start step runs, so the first commands see a real answer.
  const bool local = ZobleGameSettings::IsLoopbackURL(ServerBase());
  // Written directly rather than through SetStatus, so no handler hears of this first value. A
  // loopback server counts as reachable without any network interface.
  if (forced_) {
    status_ = *forced_;
  } else if (ForcedOffline() || (!local && !HostHasNetwork())) {
    status_ = NetStatus::Offline;
  } else {
    status_ = NetStatus::PendingVerification;
  }
  nextCheck_ = 0;
}

void NetReachability::StartProbe() {
  probe_ = std::make_shared<net::HttpRequest>();
  // Joined without a separator, so the base address has to end in a slash.
  probe_->url = ServerBase() + "ping";
  probe_->method = "GET";
  probe_->connectTimeoutMs = probeTimeoutMs;
  probe_->timeoutMs = probeTimeoutMs;
  http_.Send(probe_);
}

void NetReachability::Update() {
  http_.Step();
  const float now = engine::Time::unscaledTime();
  if (probe_ && probe_->done()) {
    auto p = std::move(probe_);
    probe_.reset();
    // The result of a probe that was running when the status was forced is dropped.
    if (forced_) return;
    if (p->state != net::HttpState::Finished) {
      // Stored before SetStatus, because the handler logs LastError while it runs. A failed probe
      // means Error if the host has a network or the server is local, else Offline.
      lastError_ = p->error;
      SetStatus(HostHasNetwork() || ZobleGameSettings::IsLoopbackURL(ServerBase()) ? NetStatus::Error
                                                                                   : NetStatus::Offline);
      nextCheck_ = now + retryInterval;
    } else if (p->status == 200 && p->ResponseText().find("pong") != std::string::npos) {
      SetStatus(NetStatus::NetVerified);
      nextCheck_ = now + verifiedInterval;
    } else {
      // Something answered, but not the game server (a captive portal, a proxy page).
      lastError_ = "unexpected answer, HTTP " + std::to_string(p->status);
      SetStatus(NetStatus::Mismatch);
      nextCheck_ = now + retryInterval;
    }
    return;
  }
  if (forced_ || probe_ || now < nextCheck_) return;
  const bool local = ZobleGameSettings::IsLoopbackURL(ServerBase());
  if (ForcedOffline() || (!local && !HostHasNetwork())) {
    SetStatus(NetStatus::Offline);
    nextCheck_ = now + retryInterval;
    return;
  }
  // Only Offline goes back to PendingVerification; a verified or failed status stays as it is
  // during a new probe, so listeners see no flicker.
  if (status_ == NetStatus::Offline) SetStatus(NetStatus::PendingVerification);
  StartProbe();
}

namespace {
engine::Ref<IRVManager>& CurrentIrv() {
  static engine::Ref<IRVManager> ref;
  return ref;
}
}  // namespace

IRVManager* IRVManager::InstanceOrNull() { return CurrentIrv().get(); }

void IRVManager::Awake() {
  MonoSingleton<IRVManager>::Awake();
  CurrentIrv() = this;
  if (!checker) {
    checker = GetComponent<NetReachability>();
    if (!checker) checker = gameObject()->AddComponent<NetReachability>();
  }
}

void IRVManager::Start() {
  if (checker) {
    engine::Ref<IRVManager> self(this);
    // The checker keeps this handler, so it holds a Ref and does nothing once the manager is gone.
    checker->onStatusChanged.push_back([self](NetStatus s) {
      if (auto* m = self.get()) m->netStatusChanged(s);
    });
  }
}

void IRVManager::OnDestroy() {
  // Cleared only if it still points here, so a newer instance keeps its place.
  if (CurrentIrv().get() == this) CurrentIrv().reset();
}

// Without a checker the answer is never NetVerified, so CheckCurrentNetStatus then does nothing.
NetStatus IRVManager::CurrentNetStatus() const {
  if (auto* c = checker.get()) return c->Status();
  return ForcedOffline() ? NetStatus::Offline : NetStatus::PendingVerification;
}

void IRVManager::netStatusChanged(NetStatus status) {
  engine::Debug::Log(std::string("network status: ") + NetStatusName(status));
  if (status == NetStatus::Error && checker) engine::Debug::Log("network error: " + checker->LastError());
  CheckCurrentNetStatus();
}

void IRVManager::CheckCurrentNetStatus() {
  if (CurrentNetStatus() != NetStatus::NetVerified) return;
  if (storeHooks.isInitialized && storeHooks.isInitialized()) return;
  // Restarts only after a reported failure; a start-up that is still running is left alone.
  if (storeHooks.initFailed && storeHooks.initFailed() && storeHooks.restartInitialization)
    storeHooks.restartInitialization();
}

void IRVManager::ReportTransportFailure() {
  if (auto* c = checker.get()) c->RecheckSoon();
}

}  // namespace zoble

#pragma once
// One answer for the whole game to whether the network is usable, from a reachability checker that
// looks at the host's network interfaces and probes the game server, again on a timer and after a
// failure. ZOBLE_NET=offline forces Offline (tests and demos).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "foundation/MonoSingleton.h"
#include "net/HttpClient.h"

namespace zoble {

enum class NetStatus { Offline = 0, PendingVerification = 1, Error = 2, Mismatch = 3, NetVerified = 4 };

const char* NetStatusName(NetStatus status);

/// The reachability checker: sets its status as soon as it is enabled (Offline when no network
/// interface is up, else PendingVerification until its probe answers), then probes the game server.
class NetReachability : public engine::Component {
 public:
  NetStatus Status() const { return status_; }
  const std::string& LastError() const { return lastError_; }
  /// Called with the new status on every change.
  std::vector<std::function<void(NetStatus)>> onStatusChanged;

  /// Seconds between probes while verified, and after a failed probe.
  float verifiedInterval = 60;
  float retryInterval = 5;
  long probeTimeoutMs = 3000;

  /// Probes again at the next frame (a transport failure was seen).
  void RecheckSoon() { nextCheck_ = 0; }
  /// Forces a status for tests (Offline also stops probing until cleared); none clears.
  void ForceStatus(std::optional<NetStatus> status);
  /// Whether a non-loopback network interface is up (the loopback server needs none).
  static bool HostHasNetwork();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void SetStatus(NetStatus s);
  void StartProbe();
  NetStatus status_ = NetStatus::PendingVerification;
  std::optional<NetStatus> forced_;
  std::string lastError_;
  float nextCheck_ = 0;
  std::shared_ptr<net::HttpRequest> probe_;
  net::HttpClient http_;
};

class IRVManager : public MonoSingleton<IRVManager> {
 public:
  /// The reachability checker (created on this object when the scene gives none).
  engine::Ref<NetReachability> checker;

  NetStatus CurrentNetStatus() const;
  /// The checker's change notification: logs the new status, then CheckCurrentNetStatus.
  void netStatusChanged(NetStatus status);
  /// Once verified, retries a failed start of the in-app store.
  void CheckCurrentNetStatus();
  /// A command failed in transport: the checker probes again soon.
  void ReportTransportFailure();

  /// Set by the store subsystem: whether the store is started, whether its start failed, and a restart.
  struct StoreHooks {
    std::function<bool()> isInitialized;
    std::function<bool()> initFailed;
    std::function<void()> restartInitialization;
  };
  static inline StoreHooks storeHooks;

  static IRVManager* InstanceOrNull();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace zoble

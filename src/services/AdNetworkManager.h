#pragma once

namespace zoble {

/// The ad layer. Placeholder: `AdNetworkInit` only marks the network started; no ad is ever shown.
class AdNetworkManager {
 public:
  static AdNetworkManager* Instance();
  void AdNetworkInit() { isInit = true; }
  bool isInit = false;
};

}  // namespace zoble

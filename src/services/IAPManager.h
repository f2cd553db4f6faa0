#pragma once

namespace zoble {

/// The in-app store. Placeholder: the store never starts, so shops that need it are not offered.
class IAPManager {
 public:
  static IAPManager* Instance();
  bool IsStoreInitialized = false;
  bool IsStoreInitFailed = false;
};

}  // namespace zoble

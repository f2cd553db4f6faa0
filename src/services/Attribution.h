#pragma once

#include <functional>
#include <string>

namespace zoble {

/// The attribution service: started once with the developer key, the customer id and the app id.
/// Placeholder: it keeps what it was given; no events leave the process and the advertising id
/// is never answered (it stays empty, as before any platform answer).
class Attribution {
 public:
  static void SetDeveloperKey(const std::string& key);
  static void SetCustomerUserId(const std::string& id);
  static void SetAppId(const std::string& appId);
  static void Start(const std::string& key);
  /// Asks the platform for the advertising id; `onAnswer` would receive it on a later frame.
  static void RequestAdvertisingId(std::function<void(const std::string&)> onAnswer);

  static bool IsStarted();
  static const std::string& CustomerUserId();
  static const std::string& AppId();
};

}  // namespace zoble

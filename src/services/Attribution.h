#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zoble {

/// The attribution service: started once with the developer key, the customer id and the app id.
/// Stand-in: it keeps what it was given; events are appended to the attribution sink of the
/// persistent folder and leave the process no further; the advertising id is never answered (it
/// stays empty, as before any platform answer).
class Attribution {
 public:
  static void SetDeveloperKey(const std::string& key);
  static void SetCustomerUserId(const std::string& id);
  static void SetAppId(const std::string& appId);
  static void Start(const std::string& key);
  /// Asks the platform for the advertising id; `onAnswer` would receive it on a later frame.
  static void RequestAdvertisingId(std::function<void(const std::string&)> onAnswer);

  /// An attribution event with its text parameters: appended to the attribution sink, and kept in
  /// `SentEvents` for tests.
  static void SendEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values);
  struct Event {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
  };
  static std::vector<Event>& SentEvents();

  static bool IsStarted();
  static const std::string& CustomerUserId();
  static const std::string& AppId();
};

}  // namespace zoble

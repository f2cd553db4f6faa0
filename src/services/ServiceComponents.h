#pragma once

#include <string>

#include "engine/GameObject.h"

namespace zoble {

/// The social-network manager, expected as an object of the first scene. Placeholder: it never starts an
/// SDK and nobody is logged in.
class FacebookManager : public engine::Component {
 public:
  bool IsLogin() const { return false; }
  static inline std::string fbAccessToken;
};

/// The crash reporter, expected as an object of the first scene. Placeholder: it counts the messages of
/// type Error and Exception that reach the log, and sends nothing.
class CrashReporter : public engine::Component {
 public:
  int errorsSeen = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int hook_ = 0;
};

}  // namespace zoble

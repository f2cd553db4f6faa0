#pragma once

#include <string>

#include "engine/GameObject.h"
#include "services/FacebookManager.h"

namespace zoble {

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

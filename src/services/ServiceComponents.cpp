/*
 * Counts errors and exceptions through a log hook added in Awake and removed in OnDestroy, testing
 * its Ref before each count.
 */
#include "services/ServiceComponents.h"

#include "engine/Log.h"

namespace zoble {

using namespace zoble::engine;

void CrashReporter::Awake() {
  Ref<CrashReporter> self(this);
  hook_ = Debug::AddHook([self](const LogMessage& m) {
    if (self && (m.type == LogType::Error || m.type == LogType::Exception)) ++self->errorsSeen;
  });
}

void CrashReporter::OnDestroy() { Debug::RemoveHook(hook_); }

}  // namespace zoble

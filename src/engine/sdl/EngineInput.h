#pragma once
// The seam to the engine's own input state (pointer, touches, keys).
#include <string>

#include "engine/ui/EventSystem.h"

namespace zoble::engine {

struct EngineInput {
  static void Pointer(const PointerSample& s);
  static void Key(const std::string& name, bool down);
};

}  // namespace zoble::engine

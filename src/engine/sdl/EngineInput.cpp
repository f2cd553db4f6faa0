#include "engine/sdl/EngineInput.h"

namespace zoble::engine {

// The engine's input state is fed here once it exists; until then only the UI receives pointer events.
void EngineInput::Pointer(const PointerSample&) {}
void EngineInput::Key(const std::string&, bool) {}

}  // namespace zoble::engine

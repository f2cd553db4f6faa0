#include "engine/render/DrawHelpers.h"
#include "engine/render/SceneRenderer.h"

namespace zoble::engine {

// Cameras and their renderers are drawn here once the engine's drawing components exist.
void DrawWorld(SceneRenderer&, Engine&) {}
bool IsCameraLive(Camera*) { return false; }

}  // namespace zoble::engine

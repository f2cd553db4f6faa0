#pragma once
// The play objects of the level scene, built for headless runs: a camera, the board, the play
// controller and the input and animation assistants.

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace zoble::playtest {

/// Builds the objects under one root and returns it.
engine::GameObject* BuildPlayScene();
/// Screen pixels of a world point, through the scene's camera.
engine::Vector2 PlayWorldToScreen(engine::Vector3 world);

enum class PointerPhase { Down, Move, Up };
/// Queues a pointer event through the engine's input path (applied in the next frame's input step).
void InjectPointer(PointerPhase phase, engine::Vector2 at);

}  // namespace zoble::playtest

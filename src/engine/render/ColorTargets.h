#pragma once
// The colour of whatever draws an object: its UI graphic, else its sprite renderer (for colour tweens).
#include "engine/Math.h"

namespace zoble::engine {
class GameObject;
/// The colour of the object's graphic or sprite; false when it has neither.
bool GetTargetColour(GameObject* go, Color& out);
/// Sets the colour of the object's graphic or sprite; false when it has neither.
bool SetTargetColour(GameObject* go, Color c);
}  // namespace zoble::engine

#pragma once

#include <functional>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace zoble {

/// Tweens `t`'s local scale to `target` over `duration` after `delay`, with the OutBack curve.
void ScaleTo(engine::Transform* t, engine::Vector3 target, float duration, float delay,
             std::function<void()> onComplete = nullptr);
/// Sets the size of a UI object's rectangle.
void SetObjectSize(engine::GameObject* obj, float width, float height);

}  // namespace zoble

namespace zoble {

/// Whether the object carries a tween animation component that can be restarted.
bool HasRestartableAnimation(engine::GameObject* obj);
/// Restarts that animation from its beginning.
void RestartAnimation(engine::GameObject* obj);

}  // namespace zoble

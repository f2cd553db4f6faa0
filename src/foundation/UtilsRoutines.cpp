// The helpers of Utils that need the engine: packaged resources, scene objects and frames.
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "foundation/Utils.h"

namespace zoble {

std::string Utils::GetResourcesStringFile(std::string_view fileName) {
  // An empty name would otherwise leave the path of the assets folder itself.
  if (fileName.empty()) return {};
  std::ifstream in(engine::AssetsDir() + "/" + std::string(fileName), std::ios::binary);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Utils::EnableAllSpriteRenderer(engine::GameObject* obj) {
  if (obj == nullptr) return;
  for (auto* r : obj->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->enabled(true);
}

void Utils::DisableAllSpriteRenderer(engine::GameObject* obj) {
  if (obj == nullptr) return;
  for (auto* r : obj->GetComponentsInChildren<engine::SpriteRenderer>(false)) r->enabled(false);
}

// The condition is taken by value, so the routine keeps its own copy across frames.
engine::Routine Utils::WaitFor(std::function<bool()> condition, float delay) {
  float accumulated = 0;
  // With a delay of 0.5 and frames of 0.2 the sum runs 0.2, 0.4, 0.6, so three tests in a row must
  // hold. A single failed test starts the count again from zero.
  while (accumulated <= delay) {
    if (condition && condition())
      accumulated += engine::Time::unscaledDeltaTime();
    else
      accumulated = 0;
    co_await engine::NextFrame{};
  }
}

engine::Routine Utils::LookAtTarget(engine::GameObject* obj, float flyingTime) {
  // The object may be destroyed while the routine waits, so it is held through a Ref and tested
  // again after each frame.
  engine::Ref<engine::GameObject> ref(obj);
  if (!ref) co_return;
  // A pooled object handed out again meanwhile belongs to someone else: leave it alone.
  const int generation = ref->spawnGeneration();
  float elapsed = 0;
  engine::Vector3 last = ref->transform()->position();
  while (elapsed < flyingTime) {
    co_await engine::NextFrame{};
    if (!ref || ref->spawnGeneration() != generation) co_return;
    const float dt = engine::Time::deltaTime();
    elapsed += dt;
    engine::Transform* t = ref->transform();
    const engine::Vector3 now = t->position();
    // A frame without elapsed time, as when time is stopped, has no velocity and would divide by
    // zero.
    if (dt > 0) {
      const engine::Vector3 velocity = (now - last) / dt;
      // The point one second ahead, seen from the object itself, gives the turn still needed. With
      // x before y, atan2 measures from the up axis: a local (1, 0) gives 90 degrees, so the
      // object turns by -90. An object that has not moved gives (0, 0), hence no turn.
      const engine::Vector3 local = t->InverseTransformPoint(now + velocity);
      const float angle = std::atan2(local.x, local.y) * 57.29578f;
      t->Rotate(engine::Vector3(0, 0, -angle));
    }
    last = now;
  }
}

}  // namespace zoble

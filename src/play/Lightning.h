#pragma once
// The flickering line a teleport draws between two cells: a line renderer through a few bend points
// that jump about while both ends stand, fading out once an end is gone.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace zoble {

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

class Lightning : public engine::Component {
public:
    engine::Ref<engine::Transform> start, end;  ///< the two ends followed
    int bend = 2;                               ///< number of bend points
    std::vector<engine::Vector3> bendPoint;     ///< current random offsets
    engine::Color color = engine::Color::white();
    float frequency = 20;   ///< new bends per second
    float lastTime = -100;  ///< time of the last new bends
    std::string sortingLayer = "GameEffect";
    int sortingOrder = 45;
    engine::Vector3 a, b;  ///< the ends' last positions
    float distance = 0;
    bool destroing = false;  ///< fading out
    engine::Ref<engine::LineRenderer> line;

    /// A new lightning from the "Lightning" template under the board's cell group, between two ends.
    static Lightning* CreateLightning(int bend, engine::Transform* start, engine::Transform* end, engine::Color color);
    /// Starts the fade-out.
    void Remove();

protected:
    void Start() override;
    void Update() override;

private:
    void FadeOut();
    engine::Routine FadeOutRoutine();
};

}  // namespace zoble

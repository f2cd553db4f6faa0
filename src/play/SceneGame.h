#pragma once
// Root of the level scene ("Game"): starts the level when the scene is shown and tears it down
// when the scene is left.

#include <string>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "ui/SceneClass.h"

namespace zoble {

class SceneGame : public SceneClass {
public:
    /// The level's "GamePlaying" pool object, made when the scene is shown.
    engine::Ref<engine::GameObject> ObjPoolGamePlaying;
    /// Character-effect pool objects of the level, destroyed with the scene when present.
    engine::Ref<engine::GameObject> ObjPoolGameCharacterEffectGretel, ObjPoolGameCharacterEffectWitch;

    engine::Routine OnSceneShow() override;
    void OnSceneHideStart() override;
    void OnSceneHideEnd() override;
};

}  // namespace zoble

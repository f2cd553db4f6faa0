/*
 * Builds the smallest scene a level can be played in and gives tests a way into its input and its
 * camera. Tests turn board positions into screen points through the main camera, then queue
 * pointer events at those points, which the assistants' side of the scene sees on the next frame.
 */
#include "support/play/PlaySceneSetup.h"

#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/SpawnString.h"
#include "board/combination/CombinationTemplates.h"
#include "content/board/BoardContent.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "play/AnimationAssistant.h"
#include "play/ControlAssistant.h"
#include "play/GameMain.h"

namespace zoble::playtest {

using namespace zoble::engine;

GameObject* BuildPlayScene() {
    // Content, combination templates and effect pools come before the first component, so that
    // what the components look up as they start is already there.
    content::RegisterBoardContent();
    RegisterCombinationTemplates();
    for (const char* pool : {poolname::Blocks, poolname::GameEffect, poolname::GamePlaying}) boardfx::CreatePool(pool);
    GameObject* root = GameObject::Create("Game");
    GameObject* cam = GameObject::Create("Main Camera", root->transform());
    Camera* c = cam->AddComponent<Camera>();
    c->orthographicSize(400);
    cam->transform()->position(Vector3(0, 0, -10));
    GameObject::Create("BoardManager", root->transform())->AddComponent<BoardManager>();
    GameObject::Create("GameMain", root->transform())->AddComponent<GameMain>();
    GameObject* assist = GameObject::Create("Assistants", root->transform());
    assist->AddComponent<AnimationAssistant>();
    ControlAssistant* control = assist->AddComponent<ControlAssistant>();
    // The control assistant gets the same camera that the main camera object carries.
    control->controlCamera = c;
    return root;
}

Vector2 PlayWorldToScreen(Vector3 world) {
    Camera* c = Camera::main();
    // Without a main camera the result is a default vector, so build the scene first.
    if (!c) return {};
    const Vector3 s = c->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void InjectPointer(PointerPhase phase, Vector2 at) {
    switch (phase) {
        case PointerPhase::Down: Input::InjectPointerDown(at); break;
        case PointerPhase::Move: Input::InjectPointerMove(at); break;
        case PointerPhase::Up: Input::InjectPointerUp(at); break;
    }
}

}  // namespace zoble::playtest

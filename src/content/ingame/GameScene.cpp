#include "content/ingame/GameScene.h"

#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/SpawnString.h"
#include "board/combination/CombinationTemplates.h"
#include "content/board/BoardContent.h"
#include "content/ingame/InGamePanel.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/ui/Canvas.h"
#include "play/RotationCheckGameCamera.h"
#include "play/AnimationAssistant.h"
#include "play/AnimationController.h"
#include "play/ControlAssistant.h"
#include "play/GameMain.h"
#include "ui/EngineGlue.h"
#include "ui/ingame/CPanelGameUI.h"
#include "play/SceneGame.h"

namespace zoble::content {

using namespace zoble::engine;

namespace {

constexpr float kHalfHeight = 640.f;  // the 1280-unit canvas height in world units
// The level's view is drawn this much larger than the canvas: a board of nine 68-unit cells then spans
// 673 of the canvas's 720 pixels and fills the height between the top panel and the booster bar. Boards
// and effects keep their world units; only the camera's view is smaller. (A camera that pans between
// boards keeps this size.)
constexpr float kLevelZoom = 1.1f;

void BuildGameScene() {
  GameObject* root = GameObject::Create("SceneGame");
  root->AddComponent<SceneGame>();
  GameObject* camObj = GameObject::Create("Main Camera", root->transform());
  Camera* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize(kHalfHeight / kLevelZoom);
  cam->backgroundColor(Color(0.2f, 0.11f, 0.45f, 1));
  camObj->transform()->position(Vector3(0, 0, -10));
  auto* fit = camObj->AddComponent<RotationCheckGameCamera>();
  fit->portraitSize = kHalfHeight / kLevelZoom;
  fit->landscapeSize = fit->portraitSize * 3.4f / 5.7f;
  // The backdrop: lavender to deep violet with a few large soft circles, one sprite made once and drawn
  // behind everything, riding with the camera so it always fills the view.
  GameObject* backdrop = GameObject::Create("Background", camObj->transform());
  backdrop->transform()->localPosition(Vector3(0, 0, 20));
  auto* back = backdrop->AddComponent<SpriteRenderer>();
  back->sprite("BG/Level");
  back->size(Vector2(kHalfHeight * 2 * 9 / 16 / kLevelZoom + 40, kHalfHeight * 2 / kLevelZoom + 40));
  back->sortingOrder(-1000);
  GameObject::Create("BoardManager", root->transform())->AddComponent<BoardManager>();
  GameObject::Create("GameMain", root->transform())->AddComponent<GameMain>();
  GameObject* assist = GameObject::Create("Assistants", root->transform());
  assist->AddComponent<AnimationAssistant>();
  // The idle-animation queue lives with the level, so each level starts with its own goal entries.
  assist->AddComponent<AnimationController>();
  assist->AddComponent<ControlAssistant>()->controlCamera = cam;
  CPanelGameUI* panel = BuildInGamePanel(root->transform());

  // The panel draws on a screen canvas; its points reach the board's camera through the screen.
  Ref<Camera> c(cam);
  Ref<Canvas> canvas(panel->GetComponent<Canvas>());
  PanelSpace::panelToMain = [c, canvas](Vector3 p) {
    if (!c || !canvas) return p;
    const Vector2 s = canvas->WorldToScreen(p);
    Vector3 w = c->ScreenToWorldPoint(Vector3(s.x, s.y, 0));
    w.z = 0;
    return w;
  };
  PanelSpace::panelToEffect = PanelSpace::panelToMain;
  PanelSpace::mainToPanel = [c, canvas](Vector3 p) {
    if (!c || !canvas) return p;
    const Vector3 s = c->WorldToScreenPoint(p);
    Vector3 w = canvas->ScreenToWorld(Vector2(s.x, s.y));
    return w;
  };
  PanelSpace::panelToViewport = [c, canvas](Vector3 p) {
    if (!c || !canvas) return p;
    const Vector2 s = canvas->WorldToScreen(p);
    return c->ScreenToViewportPoint(Vector3(s.x, s.y, 0));
  };
  PanelSpace::mainToViewport = [c](Vector3 p) { return c ? c->WorldToViewportPoint(p) : p; };
  PanelSpace::mainCameraPosition = [c] {
    if (!c) return Vector3{};
    Vector3 p = c->transform()->position();
    p.z = 0;
    return p;
  };
}

}  // namespace

void RegisterGameScenes() {
  RegisterUiScene("GamePool", [] {
    RegisterBoardContent();
    RegisterCombinationTemplates();
    for (const char* pool : {poolname::Blocks, poolname::GameEffect})
      if (!boardfx::IsPoolRegistered(pool)) boardfx::CreatePool(pool);
  });
  RegisterUiScene("Game", [] {
    BuildScope scope;
    BuildGameScene();
  });
}

}  // namespace zoble::content

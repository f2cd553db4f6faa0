/*
 * Drives the whole game frame by frame from a test, by injecting pointer events and then watching
 * the game's singletons for the result. The constructor registers the content builders,
 * BootToLobby builds the first scene with them, and the later helpers work on the scene and popup
 * that are then current. The waits and gestures advance time through the one harness in h_, so
 * their costs add up in the same frame count. Helpers that can time out return false instead of
 * failing the test, and the caller has to check them.
 */
#include "support/app/AppFixture.h"

#include "engine/PlayerPrefs.h"

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "board/BoardManager.h"
#include "content/ingame/GameContent.h"
#include "data/PacketGameLevelData.h"
#include "data/PacketGameMapData.h"
#include "data/PlayerDataManager.h"
#include "engine/Camera.h"
#include "leveldata/MapData.h"
#include "lobby/SceneLobby.h"
#include "lobby/UIEpisodeItemList.h"
#include "play/GameMain.h"
#include "support/play/LevelRunner.h"
#include "ui/ingame/CPanelGameUI.h"
#include "content/ui/FirstScene.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/DataHooks.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"

namespace zoble::apptest {

using namespace zoble::engine;

namespace {

}  // namespace

// The content:: qualifier matters: an unqualified RegisterGameContent() here would call this
// function again without end.
void RegisterGameContent() {
  content::RegisterUiContent();
  content::RegisterGameContent();
}

// h_ is constructed before the body runs, so the engine and its data folder already exist when the
// hooks are reset.
AppRun::AppRun(test::HarnessOptions options) : h_(options) {
  DataHooks::Reset();
  RegisterGameContent();
}

bool AppRun::BootToLobby(int maxFrames) {
  // A fresh player meets the daily spin on the first lobby; the roads under test start from a lobby
  // without it (the spin's own tests open it).
  if (PlayerPrefs::GetString("LastDailyBonus", "").empty())
    PlayerPrefs::SetString("LastDailyBonus", PlayerDataManager::FormatDateText(PlayerDataManager::LocalNow()));
  {
    // The scope covers just the build and closes before WaitScene steps the first frame.
    BuildScope scope;
    content::BuildFirstScene();
  }
  return WaitScene(static_cast<int>(SceneType::Lobby), maxFrames);
}

// Both conditions are needed, because the type alone does not tell whether a switch is still
// running. The manager is dereferenced unchecked, so the first scene must have been built. The
// condition is tested before each frame: if it already holds, no frame is stepped.
bool AppRun::WaitScene(int type, int maxFrames) {
  return h_.StepUntil(
      [type] {
        auto* scm = SceneControlManager::Instance();
        return static_cast<int>(scm->CurrentSceneType) == type && !scm->IsLoadingScene;
      },
      maxFrames);
}

bool AppRun::WaitPopup(int type, int maxFrames) {
  return h_.StepUntil([type] { return static_cast<int>(PopupManager::Instance()->CurrentPopupType) == type; },
                      maxFrames);
}

// The centre is the midpoint of two opposite corners: (100, 200) and (300, 260) give (200, 230).
// Without a canvas above the object, its world coordinates are taken as screen coordinates. A null
// object or one without a RectTransform gives a default vector, which a caller cannot tell from a
// real point.
Vector2 AppRun::ScreenOf(GameObject* obj) const {
  auto* rt = obj ? dynamic_cast<RectTransform*>(obj->transform()) : nullptr;
  if (!rt) return {};
  Vector3 c[4];
  rt->GetWorldCorners(c);
  const Vector3 mid = (c[0] + c[2]) * 0.5f;
  Canvas* canvas = obj->GetComponentInParent<Canvas>();
  return canvas ? canvas->rootCanvas()->WorldToScreen(mid) : Vector2(mid.x, mid.y);
}

// The point is taken once, before the press, so the release lands on the same spot even if the
// object moves in between. A frame is stepped after each event so that press and release are seen
// in separate frames.
void AppRun::Tap(GameObject* obj) {
  const Vector2 at = ScreenOf(obj);
  Input::InjectPointerDown(at);
  h_.Step();
  Input::InjectPointerUp(at);
  h_.Step();
}

void AppRun::PutLevel(int gid, const std::vector<std::string>& rows, int moves, const std::string& collect,
                      std::array<int, 3> stars) {
  playtest::LevelPicture p;
  p.rows = rows;
  p.moves = moves;
  p.collect = collect;
  p.stars = stars;
  PacketGameLevelData l;
  l.gid = gid;
  l.map_count = 1;
  l.game_mode = 0;
  l.move_count = moves;
  l.collect_data = collect;
  l.star_point_1 = stars[0];
  l.star_point_2 = stars[1];
  l.star_point_3 = stars[2];
  PacketGameMapData m;
  m.gid = gid;
  m.mid = 1;
  m.board_data = playtest::BoardText(p);
  // The catalogue is replaced as a whole, so every level put in this run is sent again.
  static std::map<int, std::pair<PacketGameLevelData, PacketGameMapData>> put;
  // The map outlives an AppRun because it is static, so its size is compared with the catalogue's.
  // With 60 levels loaded from the tables and none put, the sizes differ and clearing does
  // nothing; after one put both are 1 and the next put adds to it. Putting the same gid again
  // replaces its record.
  if (MapData::dicServerGameData.size() != put.size()) put.clear();  // a new run started from the tables
  put[gid] = {l, m};
  std::vector<PacketGameLevelData> levels;
  std::vector<PacketGameMapData> maps;
  for (auto& [id, rec] : put) {
    levels.push_back(rec.first);
    maps.push_back(rec.second);
  }
  MapData::ReceiveServerGameData(levels);
  MapData::ReceiveServerMapData(maps);
}

// Rows hold 20 levels and count from 1: level 20 gives 19 / 20 + 1 = 1, level 21 gives 20 / 20 + 1
// = 2. Within the row, the ball is recognised by its name, which is the level number as text.
GameObject* AppRun::CurrentBall() {
  auto* lobby = FindObjectOfType<SceneLobby>();
  if (!lobby) return nullptr;
  const int current = PlayerDataManager::Instance()->CurrentLevelNo;
  auto* row = lobby->Row((current - 1) / 20 + 1);
  if (!row) return nullptr;
  for (auto& b : row->listObjLevelBalls)
    if (b && b->name() == std::to_string(current)) return b;
  return nullptr;
}

// Each stage must be reached before the next tap, since a tap goes to a screen point and hits
// whatever is there at that time. The fixed steps give a popup some frames between appearing and
// being tapped.
bool AppRun::StartCurrentLevel() {
  GameObject* ball = CurrentBall();
  if (!ball) return false;
  Tap(ball);
  if (!WaitPopup(static_cast<int>(PopupType::PopupGameStart), 60)) return false;
  h_.Step(30);
  Tap(FindPath("PopupGameStart/Panel/ButtonPlay"));
  if (!WaitScene(static_cast<int>(SceneType::Game), 600)) return false;
  // isPlaying alone is not enough, as the start banner can still be on top; a swipe made then
  // would come too early.
  if (!h_.StepUntil([] { return GameMain::main && GameMain::main->isPlaying &&
                                PopupManager::Instance()->CurrentPopupType != PopupType::PopupGameMessageStart; },
                    600))
    return false;
  if (PopupManager::Instance()->CurrentPopupType == PopupType::PopupLiteTutorial) {
    h_.Step(40);
    Tap(FindPath("PopupLiteTutorial/Panel/ButtonOK"));
  }
  h_.Step(20);
  // Any popup still on top here, such as a tutorial page that did not close, makes the start count
  // as failed.
  return PopupManager::Instance()->CurrentPopupType == PopupType::PopupNone;
}

// The drag takes four frames, one event in each. With d = (80, 0) the pointer goes down on the
// cell's centre, moves to +40, then to +80, and is released at +80. The cell is projected through
// the main camera, so a board and a camera must exist.
void AppRun::SwipeCell(int x, int y, Vector2 d) {
  const Vector3 w = BoardManager::main->GetSlotPosition(x, y);
  const Vector3 s = Camera::main()->WorldToScreenPoint(w);
  const Vector2 from{s.x, s.y};
  Input::InjectPointerDown(from);
  h_.Step();
  Input::InjectPointerMove(from + d * 0.5f);
  h_.Step();
  Input::InjectPointerMove(from + d);
  h_.Step();
  Input::InjectPointerUp(from + d);
  h_.Step();
}

// The condition also acts: before each frame it presses the skip area if that is showing, then
// looks at the popup. The panel may be absent, in which case this is a plain wait.
bool AppRun::WaitPopupSkippingBonus(int type, int maxFrames) {
  return h_.StepUntil(
      [type] {
        if (auto* panel = CPanelGameUI::Instance())
          if (panel->ObjTouchToSkipEndBonusTime && panel->ObjTouchToSkipEndBonusTime->activeInHierarchy())
            panel->OnPressTouchToSkipGameEndBonus();
        return static_cast<int>(PopupManager::Instance()->CurrentPopupType) == type;
      },
      maxFrames);
}

// The engine takes ownership of the renderer, so the raw pointer is used just until
// SetRenderer(nullptr). The picture is copied into lastShot_ before that, and is kept even if
// saving fails. Taking a shot advances the game by one frame.
bool AppRun::Shot(const std::string& path) {
  auto r = std::make_unique<SceneRenderer>(RenderDevice::CreateHeadless(720, 1280));
  SceneRenderer* renderer = r.get();
  h_.engine().SetRenderer(std::move(r));
  h_.Step();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  lastShot_ = renderer->LastFrame();
  const bool ok = renderer->SaveScreenshot(path);
  h_.engine().SetRenderer(nullptr);
  return ok;
}

// The path is split at its first slash: "PopupGameStart/Panel/ButtonPlay" gives the name
// "PopupGameStart" and the rest "Panel/ButtonPlay", which Transform::Find resolves.
GameObject* AppRun::FindPath(const std::string& path) {
  std::stringstream ss(path);
  std::string first;
  std::getline(ss, first, '/');
  std::string rest;
  std::getline(ss, rest);
  for (GameObject* go : Engine::Current().allObjects()) {
    if (!go || go->name() != first || !go->activeInHierarchy()) continue;
    if (rest.empty()) return go;
    // A same-named object without an active match below it does not end the search; the next one
    // is tried.
    if (Transform* t = go->transform()->Find(rest))
      if (t->gameObject()->activeInHierarchy()) return t->gameObject();
  }
  return nullptr;
}

}  // namespace zoble::apptest

#pragma once
// The level editor headless against the local game server on loopback: the server runs in-process
// on a free port with a designers' credential; the editor is started as the program starts it and
// driven through the pointer path.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "GameServer.h"
#include "content/editor/EditorScene.h"
#include "content/ingame/GameContent.h"
#include "data/Packets.h"
#include "editor/MapTool.h"
#include "editor/MapToolSettings.h"
#include "engine/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdl/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "leveldata/MapData.h"
#include "net/HttpClient.h"
#include "net/NetworkManager.h"
#include "support/Harness.h"
#include "ui/DataHooks.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/UIManager.h"

namespace zoble::test {

inline constexpr const char* kDesignerKey = "designers-only-7f3a";

class EditorFixture : public ::testing::Test {
 public:
  void SetUp() override {
    StartServer();
    harness = std::make_unique<Harness>();
    BootEditor();
    ASSERT_TRUE(WaitLoaded());
  }
  void StartServer() {
    tools::GameServer::Options o;
    o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
    o.designerKey = kDesignerKey;
    server = std::make_unique<tools::GameServer>(o);
    ASSERT_GT(server->Start(), 0);
    const std::string url = server->BaseUrl();
    maptool::MapToolSettings::serverURLOverride = [url] { return url; };
    maptool::MapToolSettings::designerKeyOverride = [this] { return designerKey; };
    maptool::MapToolSettings::searchHostOverride = [] { return std::string("https://search.example/"); };
    maptool::MapToolSettings::openPage = [this](const std::string& u) { opened.push_back(u); };
    MapData::ReceiveServerGameData({});
    MapData::main.reset();
  }
  /// Starts the editor as the program does (its catalogue load begins).
  void BootEditor() {
    DataHooks::Reset();
    content::RegisterGameContent();
    content::BootEditorScene();
    ASSERT_TRUE(NetworkManager::Instance()->SetBaseURL(server->BaseUrl()));
  }
  void TearDown() override {
    harness.reset();
    server->Stop();
    maptool::MapToolSettings::serverURLOverride = nullptr;
    maptool::MapToolSettings::designerKeyOverride = nullptr;
    maptool::MapToolSettings::searchHostOverride = nullptr;
    maptool::MapToolSettings::openPage = nullptr;
    MapData::hooks = {};
    MapData::main.reset();
  }

  maptool::MapToolManager* M() { return maptool::MapToolManager::Current(); }

  /// Steps frames (real time passes for the transfers) until cond holds or ~8 s went by.
  bool WaitFor(const std::function<bool()>& cond, int maxFrames = 800) {
    for (int i = 0; i < maxFrames; ++i) {
      if (cond()) return true;
      harness->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return cond();
  }
  /// The editor finished its requests and took the loading cover down.
  bool WaitIdle() {
    return WaitFor([this] {
      return !M()->RequestPending() && NetworkManager::Instance()->PendingCount() == 0 &&
             !UIManager::Instance()->IsModalLoading &&
             !(UIManager::Instance()->modalLoading && UIManager::Instance()->modalLoading->gameObject()->activeInHierarchy());
    });
  }
  bool WaitLoaded() {
    return WaitFor([this] { return M() && MapData::main && MapData::main->gid > 0; }) && WaitIdle();
  }

  /// The active object at a path from a root ("SceneMapTool/MapToolCanvas/..."), or nullptr.
  static engine::GameObject* Find(const std::string& path) {
    const size_t slash = path.find('/');
    for (engine::GameObject* r : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (r && r->name() == path.substr(0, slash)) {
        if (slash == std::string::npos) return r;
        if (engine::Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
      }
    return nullptr;
  }
  static engine::GameObject* UI(const std::string& path) { return Find("SceneMapTool/MapToolCanvas/" + path); }

  engine::Vector2 ScreenOf(engine::GameObject* obj) {
    auto* rt = obj ? dynamic_cast<engine::RectTransform*>(obj->transform()) : nullptr;
    EXPECT_NE(rt, nullptr);
    if (!rt) return {};
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    const engine::Vector3 mid = (c[0] + c[2]) * 0.5f;
    engine::Canvas* canvas = obj->GetComponentInParent<engine::Canvas>();
    return canvas ? canvas->rootCanvas()->WorldToScreen(mid) : engine::Vector2(mid.x, mid.y);
  }
  /// A click (press, release) through the pointer path.
  void Click(engine::GameObject* obj, int button = 0) {
    ASSERT_NE(obj, nullptr);
    const engine::Vector2 at = ScreenOf(obj);
    engine::Input::InjectPointerDown(at, button);
    harness->Step();
    engine::Input::InjectPointerUp(at, button);
    harness->Step();
  }
  void Click(const std::string& uiPath, int button = 0) {
    engine::GameObject* go = UI(uiPath);
    ASSERT_NE(go, nullptr) << uiPath;
    Click(go, button);
  }
  engine::GameObject* Cell(int x, int y) { return UI("Board/" + std::to_string(y) + "x" + std::to_string(x)); }
  void ClickCell(int x, int y, int button = 0) { Click(Cell(x, y), button); }
  /// Opens a tab and picks a palette item by its key (the item's path below the tab).
  void Pick(const std::string& tab, const std::string& item) {
    Click("MainMenu/Toggle" + tab);
    Click("TabArea/Tab" + tab + "/" + item);
  }
  /// Picks an option of a drop list by clicking it open and clicking the row.
  void Choose(engine::Dropdown* d, int index) {
    ASSERT_NE(d, nullptr);
    Click(d->gameObject());
    ASSERT_TRUE(d->IsExpanded());
    engine::GameObject* list = d->listObject();
    ASSERT_NE(list, nullptr);
    engine::Transform* row = nullptr;
    const std::string prefix = "Item " + std::to_string(index) + ":";
    for (engine::Transform* t : list->transform()->children())
      if (t->gameObject()->name().rfind(prefix, 0) == 0) row = t;
    ASSERT_NE(row, nullptr);
    Click(row->gameObject());
  }
  /// Types into an input field and ends the edit with Return.
  void Type(engine::InputField* f, const std::string& text) {
    ASSERT_NE(f, nullptr);
    Click(f->gameObject());
    f->SetTextWithoutNotify("");
    engine::Input::InjectText(text);
    harness->Step();
    harness->PressKey(engine::KeyCode::Return);
  }
  /// Saves through the save button and waits for the chain to end.
  bool Save() {
    Click("TopMenu/ButtonSave");
    return WaitIdle();
  }

  /// Starts the editor as `zoble --editor --headless --input-script` does and plays the script from
  /// the first frame, frames stepped as fast as they go; with `drawn` every frame is drawn off-screen,
  /// as with --screenshot. Returns when the script ended and the editor's requests are done.
  bool PlayScriptFromStart(const std::string& script, bool drawn) {
    HarnessOptions ho;
    ho.fixedStep = true;
    harness = std::make_unique<Harness>(ho);
    if (drawn)
      harness->engine().SetRenderer(
          std::make_unique<engine::SceneRenderer>(engine::RenderDevice::CreateHeadless(720, 1280)));
    std::vector<std::string> errors;
    auto platform = std::make_unique<engine::ScriptedPlatform>(std::make_unique<engine::NullPlatform>(720, 1280),
                                                               engine::ParseInputScript(script, &errors));
    EXPECT_TRUE(errors.empty());
    const engine::ScriptedPlatform* player = platform.get();
    harness->engine().SetPlatform(std::move(platform));
    BootEditor();
    if (!harness->StepUntil([player] { return player->player().finished(); }, 5000)) return false;
    harness->Step(5);
    return WaitIdle();
  }

  /// The level's records as the server holds them.
  struct Stored {
    PacketGameLevelData level;
    std::vector<PacketGameMapData> maps;
  };

  std::unique_ptr<tools::GameServer> server;
  std::unique_ptr<Harness> harness;
  std::string designerKey = kDesignerKey;
  std::vector<std::string> opened;
};

}  // namespace zoble::test

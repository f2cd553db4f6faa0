#include "content/ui/FirstScene.h"

#include "content/sounds/Clips.h"
#include "content/sprites/Sprites.h"
#include "content/ui/AgeGateTemplate.h"
#include "content/ui/BannerTemplates.h"
#include "content/ui/PopupTemplates.h"
#include "content/ui/SettingTemplates.h"
#include "content/ui/UiSprites.h"
#include "data/PlayerDataManager.h"
#include "engine/Engine.h"
#include "engine/Templates.h"
#include "foundation/UiBuild.h"
#include "net/IRVManager.h"
#include "services/AnalyticsUploader.h"
#include "services/AppEventManager.h"
#include "services/LogReporterToParse.h"
#include "services/ServiceComponents.h"
#include "ui/Banner.h"
#include "ui/DataHooks.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"
#include "ui/PopupManager.h"
#include "ui/PopupQXGoogleFamiliesPolicy.h"
#include "ui/SceneClass.h"
#include "ui/SceneControlManager.h"
#include "ui/UIManager.h"
#include "ui/UIModalLoading.h"
#include "ui/UISceneLoading.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;

namespace {

// Drawing order of the first scene's layers (higher is drawn later). The coin layer sits at 1 under the
// popups, or at 13 over them while coins fly in.
constexpr int kPopupLayer = 10;
constexpr int kOverlayEffectLayer = 14;
constexpr int kModalLayer = 20;
constexpr int kSceneCoverLayer = 30;

// Where the coin bar sits (from the top centre of the screen). Outside a level it lies on the lobby's own
// coin bar. A level's panel has no coin bar: there the bar takes the place of the panel's "Goals" label,
// which it covers whole, clear of the moves circle and of the goal icons below.
constexpr Vector2 kCoinBarAtLobby{150, -60};
constexpr Vector2 kCoinBarInLevel{210, -56};

class CoinBarPlacement : public Component {
 protected:
  void Update() override {
    auto* scenes = SceneControlManager::IfAny();
    const bool inLevel = scenes && scenes->CurrentSceneType == SceneType::Game;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    const Vector2 at = inLevel ? kCoinBarInLevel : kCoinBarAtLobby;
    if (rt && (rt->anchoredPosition().x != at.x || rt->anchoredPosition().y != at.y)) rt->anchoredPosition(at);
  }
};

GameObject* BuildCoinLayer(UIManager* shell) {
  GameObject* layer = MakeCanvas("CoinCurrency", 1);
  RectTransform* bar = MakeRect(layer->transform(), "CoinBar", {250, 64});
  bar->anchorMin(Vector2(0.5f, 1));
  bar->anchorMax(Vector2(0.5f, 1));
  bar->anchoredPosition(kCoinBarAtLobby);
  bar->gameObject()->AddComponent<CoinBarPlacement>();
  AddImage(bar->gameObject(), "UI/CoinBar", Color::white(), true);
  RectTransform* icon = MakeRect(bar, "CoinIcon", {60, 60}, {-100, 0});
  AddImage(icon->gameObject(), "UI/Coin");
  Text* count = MakeText(bar, "CoinCount", "0", {150, 50}, {10, 0},
                         {.fontSize = 30, .bold = true, .outline = kMenuOutline});
  count->gameObject()->AddComponent<UpdateCoin>();
  Ref<UIManager> ref(shell);
  Button* plus = MakeButton(bar, "ButtonAddCoin", "UI/CoinPlus", {52, 52}, {100, 0});
  Button* plusRef = plus;
  plus->onClick.AddListener([ref, plusRef] {
    if (ref) ref->OnPopupShopCoin(plusRef);
  });
  shell->CoinCurrencyCamera = layer->GetComponent<Canvas>();
  return layer;
}

// The cover's spinner and caption show while it comes in or stays; while it fades out, over the popup that
// follows a failed purchase for one, only its dimming goes, without a faint "Loading..." on that popup.
class LoadingCaption : public Component {
 public:
  Ref<UIModalLoading> modal;
  std::vector<Ref<GameObject>> parts;

 protected:
  void LateUpdate() override {
    const bool show = !modal || modal->CurFadeState() != FadeState::FadeOut;
    for (auto& p : parts)
      if (p && p->activeSelf() != show) p->SetActive(show);
  }
};

GameObject* BuildModalLoading(UIManager* shell) {
  GameObject* canvas = MakeCanvas("ModalLoadingLayer", kModalLayer);
  RectTransform* cover = MakeStretch(canvas->transform(), "ModalLoading");
  auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
  AddImage(cover->gameObject(), "UI/White", Color(0.08f, 0.05f, 0.16f, 0.72f));
  RectTransform* spinner = MakeRect(cover, "Spinner", {120, 120}, {0, 40});
  AddImage(spinner->gameObject(), "UI/LoadingSpinner");
  Text* caption = Localize(MakeText(cover, "LoadingText", "Loading...", {400, 60}, {0, -70},
                                    {.fontSize = 36, .bold = true, .outline = kMenuOutline}),
                           "COMMON_LOADING");
  auto* modal = cover->gameObject()->AddComponent<UIModalLoading>();
  auto* captionParts = cover->gameObject()->AddComponent<LoadingCaption>();
  captionParts->modal = modal;
  captionParts->parts = {spinner->gameObject(), caption->gameObject()};
  modal->PanelObject = group;
  cover->gameObject()->SetActive(false);
  shell->modalLoading = modal;
  return canvas;
}

UISceneLoading* BuildSceneCover() {
  GameObject* canvas = MakeCanvas("SceneChangeLayer", kSceneCoverLayer);
  RectTransform* coverRect = MakeStretch(canvas->transform(), "SceneChangeCover");
  auto* cover = coverRect->gameObject()->AddComponent<UISceneLoading>();
  RectTransform* panel = MakeStretch(coverRect, "PanelColor");
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  Image* image = AddImage(panel->gameObject(), "UI/White", Color(0, 0, 0, 1));
  cover->PanelsGroupChangeEffect.push_back(group);
  cover->ImageColorFade = image;
  coverRect->gameObject()->SetActive(false);
  return cover;
}

void BuildPopupLayer(PopupManager* popups) {
  GameObject* canvas = MakeCanvas("PopupLayer", kPopupLayer);
  RectTransform* group = MakeStretch(canvas->transform(), "PopupGroup");
  RectTransform* blocker = MakeStretch(group, "BackBlocking");
  Image* dim = AddImage(blocker->gameObject(), "UI/White", Color(0.05f, 0.02f, 0.12f, 0.62f));
  auto* tap = blocker->gameObject()->AddComponent<Button>();
  tap->transition = Selectable::Transition::None;
  tap->targetGraphic(dim);
  Ref<PopupManager> ref(popups);
  tap->onClick.AddListener([ref] {
    if (ref) ref->OnBlockerTapped();
  });
  popups->ParentPopupGroup = group;
  popups->ObjBackBlocking = blocker->gameObject();
  popups->popupCanvasScaler = canvas->GetComponent<CanvasScaler>();
  popups->PrefabPopupList = kPopupListTemplate;
  popups->PrefabCombinationBG = kCombinationBgTemplate;
}

void BuildOverlayEffects() {
  GameObject* canvas = MakeCanvas("OverlayEffectLayer", kOverlayEffectLayer);
  auto* overlay = canvas->AddComponent<UIOverlayEffectManager>();
  RectTransform* layer = MakeStretch(canvas->transform(), "OverlayEffects");
  overlay->layer = layer->gameObject();
  overlay->posParent = layer;
  overlay->PrefabEffectRibbonFireworks = kRibbonFireworksTemplate;
}

}  // namespace

void BuildFirstScene(bool withStartRoot) {
  // Creation order is the order of the managers' creation steps.
  GameObject* shellObj = GameObject::Create("UIManager");
  auto* shell = shellObj->AddComponent<UIManager>();
  shell->PrefabGetCoinEffect1 = kCoinBurstTemplate;
  shell->PrefabGetCoinEffect2 = kCoinFlyTemplate;
  shell->PrefabGetCoinEffect3 = kCoinLandTemplate;
  // Pictures of the server's item ids, from id 1 on.
  shell->SpriteRewardItemType.assign(21, std::string());
  shell->SpriteRewardItemType[0] = "UI/Coin";
  const std::pair<int, const char*> items[] = {{7, "Hammer"},       {8, "CandyPack"}, {16, "Shuffle"},
                                               {17, "HBomb"},       {18, "VBomb"},    {19, "PrePlusMove"},
                                               {20, "PreHBomb"},    {21, "PreSimpleBomb"}};
  for (const auto& [id, name] : items) shell->SpriteRewardItemType[static_cast<size_t>(id - 1)] = std::string("InGame/Booster/") + name;

  GameObject* popupObj = GameObject::Create("PopupManager");
  auto* popups = popupObj->AddComponent<PopupManager>();
  BuildPopupLayer(popups);

  GameObject* bannerObj = GameObject::Create("BannerManager");
  auto* banners = bannerObj->AddComponent<BannerManager>();
  banners->PrefabBannerList = kBannerListTemplate;
  banners->ParentPopupGroup = popups->ParentPopupGroup;

  GameObject* langObj = GameObject::Create("LocalizingStringManager");
  auto* lang = langObj->AddComponent<LocalizingStringManager>();
  lang->FontDefault = "Regular";
  lang->FontJapanese = "CJK";
  lang->FontKorean = "CJK";

  GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
  GameObject::Create("CrashReporter")->AddComponent<CrashReporter>();

  BuildCoinLayer(shell);
  BuildModalLoading(shell);
  BuildOverlayEffects();

  GameObject* scenesObj = GameObject::Create("SceneControlManager");
  auto* scenes = scenesObj->AddComponent<SceneControlManager>();
  scenes->sceneChangeLoading = BuildSceneCover();

  // The reachability manager with its checker, and the player data, whose start step (loading every
  // saved value and the stored tables) must run before the first scene's own start step.
  GameObject* reach = GameObject::Create("IRVManager");
  auto* checker = reach->AddComponent<NetReachability>();
  reach->AddComponent<IRVManager>()->checker = checker;
  DataHooks::InstallPlayerDataHooks();
  GameObject::Create("PlayerDataManager")->AddComponent<PlayerDataManager>();
  AppEventManager::Instance()->Start();
  // What an earlier run could not deliver goes out without waiting for a new event.
  if (!AnalyticsUploader::CollectorURL().empty()) AnalyticsUploader::Instance();
  GameObject::Create("LogReport")->AddComponent<LogReporterToParse>();

  if (withStartRoot) {
    GameObject::Create("SceneFirstLoad")->AddComponent<SceneFirstLoad>();
    // The age gate asks its service at launch and goes away at once unless the player must answer.
    if (Templates::Has(Quorvane::QX::PopupQXGoogleFamiliesPolicy::kTemplate))
      Templates::Instantiate(Quorvane::QX::PopupQXGoogleFamiliesPolicy::kTemplate);
  }
}

void BootFirstScene() {
  RegisterUiContent();
  // Until the lobby's own scene is registered, the start-up switch lands on a plain lobby root, so the
  // first scene still hands over to a current lobby scene.
  if (!HasUiScene(SceneControlManager::kLobbyScene)) {
    RegisterUiScene(SceneControlManager::kLobbyScene, [] {
      GameObject* root = GameObject::Create("SceneLobby");
      EnsureRectTransform(root);
      root->AddComponent<SceneClass>();
      GameObject* canvas = MakeCanvas("LobbyBackground", 0, root->transform());
      AddImage(MakeStretch(canvas->transform(), "Background")->gameObject(), "BG/Lobby");
    });
  }
  BuildScope scope;
  BuildFirstScene();
}

void RegisterUiContent() {
  RegisterBaseSprites();
  RegisterUiSprites();
  RegisterClips();
  RegisterPopupTemplates();
  RegisterBannerTemplates();
  RegisterSettingTemplates();
  RegisterAgeGateTemplate();
  RegisterUiScene(kFirstSceneName, [] { BuildFirstScene(); });
}

}  // namespace zoble::content

/*
 * Takes the player from a chosen level into play. The start popup is given a level id, hides its
 * play button when that level has no board, and on play fills MapData::main before it asks for the
 * game scene. The banner is a panel whose height follows a BannerTimeline stepped in Update; when
 * the timeline ends, OnEventClose closes the popup and runs the close action. The start banner
 * adds goal icons from MapData::main, so the map has to be set before its Start. The tutorial
 * switches on one group and sets two texts.
 */
#include "ui/popups/levelflow/PopupGameStart.h"

#include <memory>

#include "data/PlayerDataManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "services/AdNetworkManager.h"
#include "ui/EngineGlue.h"
#include "data/GlobalSetting.h"
#include "ui/LocalizingStringManager.h"
#include "ui/TextKeys.h"
#include "ui/SceneControlManager.h"
#include "ui/SoundSFX.h"
#include "ui/UISceneLoading.h"
#include "engine/render/SpriteDesc.h"
#include "ui/ingame/CPanelGameUI.h"

namespace zoble {

using namespace zoble::engine;

// ---- PopupGameStart ----

void PopupGameStart::OnCloned(const CloneMap& map) {
  // The base class remaps its own references first. Each reference of this class then goes through
  // the clone map, so that the clone works on its own texts and button; a new reference in the
  // class needs a line here too.
  Popup::OnCloned(map);
  TextLevel = map.Map(TextLevel);
  TextMessage = map.Map(TextMessage);
  ObjButtonPlay = map.Map(ObjButtonPlay);
}

void PopupGameStart::OnEnable() {
  transform()->localScale(Vector3(1, 1, 1));
  Popup::OnEnable();
}

void PopupGameStart::SetPopupLevelStart(int levelId) {
  nStartLevel = levelId;
  SetLevelCaption(TextLevel, levelId);
  if (!MapData::CanBePlayed(levelId)) {
    Debug::LogWarning("Level " + std::to_string(levelId) + " has no board to play; not offered");
    // The text's own key would bring the template's message back when it starts.
    Localize(TextMessage.get(), textkey::kStartLocked);
    // The popup stays open to show the message. OnEventButtonGamePlay tests the level again, so
    // hiding the button is not the only guard.
    if (ObjButtonPlay) ObjButtonPlay->SetActive(false);
  }
}

void PopupGameStart::OnEventButtonGamePlay(bool) {
  // Has to come before OnEventClose, which would otherwise still find the action. The ad request
  // in OnEventClose is made on this path too.
  eventClose = nullptr;
  const int level = nStartLevel;
  OnEventClose();
  if (!MapData::CanBePlayed(level)) return;
  if (auto* pd = PlayerDataManager::Instance()) pd->lastPlayedLevel = level;
  // The map must be in place before the scene is loaded or reloaded: the start banner reads its
  // goals from MapData::main and shows none when it is null.
  MapData::main = std::make_shared<MapData>(level);
  auto* scm = SceneControlManager::Instance();
  if (scm->CurrentSceneType == SceneType::Lobby)
    scm->LoadScene(SceneType::Game, SceneChangeEffect::Color, Color(0, 0, 0, 0));
  else
    scm->ReloadGameScene();
  GameMain::CompleteGameStart();
}

void PopupGameStart::OnEventOK() { Popup::OnEventOK(); }

void PopupGameStart::OnEventClose() {
  Popup::OnEventClose();
  AdNetworkManager::Instance()->ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Start, false);
}

void PopupGameStart::SendAppEventAdWatchingFunnel(int beforeLife, int step) {
  adCompletedStepReached = step;
  const int coin = PlayerDataManager::Instance()->Coin();
  AppEventManager::Instance()->SendAppEventAdWatchingFunnel(
      static_cast<AppEventManager::AdCompletedStepReached>(step), AppEventManager::FunnelSeconds(), beforeLife, coin,
      AppEventManager::AdRewardType::PlayWithItem, 1, AppEventManager::AdAccessedBy::Levelball_from_Lobby);
}

// ---- PopupGameMessage ----

void PopupGameMessage::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  BGRectTransform = map.Map(BGRectTransform);
  ObjectMainView = map.Map(ObjectMainView);
  TextMessage = map.Map(TextMessage);
}

void PopupGameMessage::Start() {
  Popup::Start();
  Application::targetFrameRate(GlobalSetting::FPS);
  // The start height lies half a screen and 300 more below the anchor: a screen height of 1920
  // gives -960 - 300 = -1260.
  fromY = static_cast<float>(-(Screen::height() / 2) - 300);
  SetPanelY(fromY);
  // WaitsForFade is virtual and is asked here, not in a constructor, so the answer of
  // PopupGameMessageStart counts. Later changes to the tween times do not go through this call.
  timeline_ = std::make_unique<BannerTimeline>(WaitsForFade(), tweenValueInTime, tweenValueShowingTime,
                                               tweenValueOutTime, UISceneLoading::FadeOutDefaultTimes);
}

void PopupGameMessage::SetPanelY(float y) {
  if (!ObjectMainView) return;
  ObjectMainView->anchoredPosition(Vector2(ObjectMainView->anchoredPosition().x, y));
}

void PopupGameMessage::Update() {
  // Background insets follow the screen's shape.
  if (BGRectTransform) {
    const bool wide = Screen::width() > Screen::height();
    BGRectTransform->offsetMin(Vector2(wide ? 128.f : -100.f, BGRectTransform->offsetMin().y));
    BGRectTransform->offsetMax(Vector2(wide ? -128.f : 100.f, BGRectTransform->offsetMax().y));
  }
  if (!timeline_) return;
  const bool over = timeline_->Step(Time::deltaTime());
  const auto phase = timeline_->CurrentPhase();
  // The slide lasts many frames; the flag keeps the sound to the first of them.
  if (phase == BannerTimeline::Phase::SlidingIn && !showSoundPlayed_) {
    showSoundPlayed_ = true;
    SoundSFX::Play(SFXIndex::SlidePopupShow);
  }
  if (timeline_->HideSoundDue()) SoundSFX::Play(SFXIndex::SlidePopupHide);
  isShowing = phase == BannerTimeline::Phase::Showing;
  // Position 0 leaves the panel at fromY and 1 brings it to 0. With fromY at -1260, a position of
  // 0.5 gives -630.
  SetPanelY(fromY * (1.f - timeline_->Position01()));
  if (over) {
    tweenIsOver = true;
    auto* scm = SceneControlManager::Instance();
    // Outside the game scene the close action is dropped, so it cannot act on a level the player
    // has left.
    if (!scm || scm->CurrentSceneType != SceneType::Game) eventClose = nullptr;
    OnEventClose();
  }
}

void PopupGameMessage::OnEventClose() {
  // A close while the banner stands still only cuts the wait short. The timeline then runs to its
  // end, and Update calls this method again with tweenIsOver set.
  if (isShowing && !stopShowDelay) {
    stopShowDelay = true;
    if (timeline_) timeline_->RequestClose();
    isShowing = false;
    return;
  }
  if (tweenIsOver && !closed_) {
    // The banner ends by its own clock, so another popup (pause, a store, the game-over question) may
    // be on top by then: it closes itself, not the current popup, and its close action runs once.
    closed_ = true;
    SoundSFX::Play(SFXIndex::PopupHideAfterClick);
    // The action moves to a local so that it can run after CloseSelf without reading a member of
    // the closed popup.
    Action action = std::move(eventClose);
    eventClose = nullptr;
    CloseSelf();
    if (action) action();
  }
  Application::targetFrameRate(GlobalSetting::LOW_FPS);
}

// ---- PopupGameMessageStart ----

void PopupGameMessageStart::OnCloned(const CloneMap& map) {
  PopupGameMessage::OnCloned(map);
  PrefabCollect = map.Map(PrefabCollect);
  ImageChar = map.Map(ImageChar);
  TargetList = map.Map(TargetList);
  TextTreasureCountForDailyBonusLevel = map.Map(TextTreasureCountForDailyBonusLevel);
}

void PopupGameMessageStart::Start() {
  PopupGameMessage::Start();
  if (ImageChar) {
    Ref<RectTransform> c(ImageChar.get());
    // Lifts the picture to y 215 in half a second, after a wait of 1.34 seconds, and overshoots
    // slightly through OutBack. The lambdas test the reference because the picture may be gone
    // while the tween still runs.
    DOTween::To([c] { return c ? c->anchoredPosition().y : 0.f; },
                [c](float v) {
                  if (c) c->anchoredPosition(Vector2(c->anchoredPosition().x, v));
                },
                215.f, 0.5f)
        .SetDelay(1.34f)
        .SetEase(Ease::OutBack)
        .SetLink(this);
  }
  if (!TargetList || !MapData::main) return;
  for (const auto& target : MapData::main->collectBlocks) {
    if (target.blockType.empty() || !PrefabCollect) continue;
    GameObject* copy = Instantiate(PrefabCollect.get(), TargetList.get());
    if (!copy) continue;
    auto* icon = copy->GetComponent<CollectBlockOnlyIcon>();
    if (!icon) {
      // A copy without the icon component could show neither count nor picture, so it is removed
      // from the list again.
      Destroy(copy);
      continue;
    }
    copy->SetActive(true);
    icon->SetCount(target.count);
    const int kind = static_cast<int>(target.GetCollectBlockType());
    // The count is already set by now, so a goal of unknown kind keeps its number and the
    // template's picture. The same holds for a sprite the sheet does not have.
    if (kind == -1) continue;
    const std::string sprite = CPanelGameUI::GetCollectIconNormalBlockName(target.blockType);
    if (SpriteSheet::Instance().Has(sprite)) icon->SetData(kind, sprite);
  }
}

void CollectBlockOnlyIcon::SetCount(int count) {
  if (TextCount) TextCount->text(std::to_string(count));
}

void CollectBlockOnlyIcon::SetData(int, const std::string& sprite) {
  if (!ImageTarget) return;
  ImageTarget->sprite(sprite);
  // The size comes from the sprite, so this has to follow the assignment.
  ImageTarget->SetNativeSize();
}

// ---- PopupLiteTutorial ----

void PopupLiteTutorial::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  for (auto& g : ObjTutorailGroups) g = map.Map(g);
  TextTutorialTitle = map.Map(TextTutorialTitle);
  TextTutorialDesc = map.Map(TextTutorialDesc);
}

void PopupLiteTutorial::SetData(int index) {
  // An index outside the groups switches none on, but the title and description are still looked
  // up for it.
  if (index >= 0 && index < static_cast<int>(ObjTutorailGroups.size()) && ObjTutorailGroups[index])
    ObjTutorailGroups[index]->SetActive(true);
  if (auto* lang = LocalizingStringManager::Instance()) {
    lang->SetLangValue(TextTutorialTitle, textkey::TutorialTitle(index));
    lang->SetLangValue(TextTutorialDesc, textkey::TutorialDesc(index));
  }
}

}  // namespace zoble

/*
 * Turns the level code's requests into calls on the game's singletons, casting plain ints to the
 * enums they take and handing results back as ints, strings or base pointers. Player state is
 * copied into the host's fields by Sync, while changes are written to PlayerDataManager itself and
 * then reflected in those copies. The game panel can be absent, so each panel request tests for it
 * and then does nothing, returns a zero position or falls back to the base class. Install has to
 * run before play asks for anything, since it registers the host and the hooks for the back key.
 */
#include "ui/popups/levelflow/GameFlowHost.h"

#include <algorithm>
#include <cstdlib>

#include "board/BoardManager.h"
#include "board/SpawnStringTypes.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "data/Store.h"
#include "engine/Log.h"
#include "engine/Sound.h"
#include "leveldata/MapData.h"
#include "net/NetRequests.h"
#include "play/GameMain.h"
#include "services/AdNetworkManager.h"
#include "services/AppEventManager.h"
#include "ui/DataHooks.h"
#include "ui/EngineGlue.h"
#include "ui/PopupCommon.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/SoundSFX.h"
#include "ui/UIManager.h"
#include "ui/LocalizingStringManager.h"
#include "ui/TextKeys.h"
#include "ui/ingame/BoosterGuide.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/ingame/InGameUIOrientation.h"
#include "ui/ingame/InGameWidgets.h"
#include "ui/popups/ingame/PopupInGameItemStore.h"
#include "ui/popups/levelflow/PopupGameClearNew.h"
#include "ui/popups/levelflow/PopupGameOver.h"
#include "ui/popups/levelflow/PopupGameStart.h"

namespace zoble {

using namespace zoble::engine;

namespace {
constexpr float kMusicCrossFadeSeconds = 1.f;
}

GameFlowHost& GameFlowHost::Get() {
  // Built on the first call and kept until the program ends, so the pointer that Install hands to
  // PlayHost stays valid.
  static GameFlowHost host;
  return host;
}

void GameFlowHost::Install() {
  PlayHost::Set(&Get());
  // The back key and the settings popup's quit button reach the level through the UI shell's hooks.
  auto& hooks = DataHooks::Get();
  // Both hooks look up GameMain::main when they run and capture nothing, so they can be installed
  // before a level exists. With no level, the exit press does nothing.
  hooks.OnPressButtonExit = [] {
    if (GameMain::main) GameMain::main->OnPressButtonExit();
  };
  // The back key is held off during the bonus time and once the level is out of the game; without
  // a level it is not blocked.
  hooks.LevelBlocksBackKey = [] { return GameMain::main && (GameMain::main->isBonusTime || GameMain::main->outOfGame); };
}

// Takes a snapshot: a later change in the player data does not show in these fields until the next
// Sync. PanelReset and UpdateLevelScore call it themselves.
void GameFlowHost::Sync() {
  auto* pd = PlayerDataManager::Instance();
  currentLevelNo = pd->CurrentLevelNo;
  lastLevelStreakFailCount = pd->lastLevelStreakFailCount;
  isBonusLevelClear = pd->isBonusLevelClear;
  maxLevel = ServerDataTable::MAX_LEVEL;
  for (int t = 0; t < boostertype::Max; ++t) boosterCount[t] = pd->BoosterCount[t];
  runPreBooster = pd->runPreBooster;
  isFirstSession = pd->IsFirstSession;
  // Without a scene manager the two scene types keep the values of the previous Sync.
  if (auto* scm = SceneControlManager::Instance()) {
    currentSceneType = static_cast<int>(scm->CurrentSceneType);
    oldSceneType = static_cast<int>(scm->OldSceneType);
  }
}

void GameFlowHost::StoreLastLevelStreakFailCount(int v) {
  PlayHost::StoreLastLevelStreakFailCount(v);
  // The player data needs the value too, otherwise the next Sync would copy the old count back
  // over it.
  PlayerDataManager::Instance()->lastLevelStreakFailCount = v;
}

// The stock copied by Sync is only for reading: the player data may have changed since (a booster
// used or bought while the start banner shows), so nothing is written back from it.
void GameFlowHost::SaveBoosterData() { PlayerDataManager::Instance()->SaveBoosterData(); }

void GameFlowHost::SpendPreBooster(int boosterType, size_t slot) {
  auto* pd = PlayerDataManager::Instance();
  // The stock is lowered in the player data, not in the host's copy, and stops at zero: 3 becomes
  // 2, 0 stays 0. A type outside the range spends nothing, yet its slot below is still cleared.
  if (boosterType >= 0 && boosterType < boostertype::Max)
    pd->BoosterCount[boosterType] = std::max(0, pd->BoosterCount[boosterType] - 1);
  if (slot < pd->runPreBooster.size()) pd->runPreBooster[slot] = false;
  // Both copies are refreshed at once, so play sees the spent booster without waiting for a Sync.
  // Writing the stock to storage is left to SaveBoosterData.
  for (int t = 0; t < boostertype::Max; ++t) boosterCount[static_cast<size_t>(t)] = pd->BoosterCount[t];
  runPreBooster = pd->runPreBooster;
}

void GameFlowHost::UpdateLevelScore(int levelId, int score, int stars) {
  Record("UpdateLevelScore", {std::to_string(levelId), std::to_string(score), std::to_string(stars)});
  auto* pd = PlayerDataManager::Instance();
  // The best score and stars of a level are kept; a weaker replay does not lower them.
  pd->dicPlayedLevelScore[levelId] = std::max(pd->dicPlayedLevelScore[levelId], score);
  pd->dicPlayedLevelStarPoint[levelId] = std::max(pd->dicPlayedLevelStarPoint[levelId], stars);
  // This call gets the result of the run itself, not the best one: with 5000 stored and a run of
  // 4200, the table above keeps 5000 and 4200 is passed here.
  pd->UpdateLevelScore(levelId, score, stars);
  Sync();
}

void GameFlowHost::ClearBonusLevelClear() {
  PlayHost::ClearBonusLevelClear();
  // Cleared at the source as well, because Sync would otherwise bring the flag back.
  PlayerDataManager::Instance()->isBonusLevelClear = false;
}

int GameFlowHost::GetPreBoosterIndex(int boosterType) const {
  return PlayerDataManager::GetPreBoosterIndex(static_cast<BoosterType>(boosterType));
}

int GameFlowHost::GetTutorialIndex(int levelId) const { return ServerDataTable::Instance()->GetTutorialIndex(levelId); }

// A key that was never stored reads as 0, so callers cannot tell it from a stored 0.
int GameFlowHost::GetKey(const std::string& key) const { return store::GetInt(key, 0); }

void GameFlowHost::SetKey(const std::string& key, int v) { store::SetInt(key, v); }

// Works in three steps: choose how the popup may be closed, open it through the popup manager,
// then fill it according to its class. The filling comes last because it needs the opened
// instance.
int GameFlowHost::OpenPopup(int popupType, Action close, Action ok, Action negative) {
  Record("OpenPopup", {std::to_string(popupType)});
  auto* pm = PopupManager::Instance();
  const auto type = static_cast<PopupType>(popupType);
  // Closing by a tap on the background, the blocker: as each level-flow popup's opener asks.
  bool tapCloses = false, blocker = true, overlap = false, noBackKey = false;
  // A type without a case keeps the defaults: a tap outside does not close it and the blocker
  // stays on. The start message is the one that gives up the blocker, and the bonus reward the one
  // that overlaps and refuses the back key.
  switch (type) {
    case PopupType::PopupGameMessageStart: tapCloses = true; blocker = false; break;
    case PopupType::PopupGameQuit: tapCloses = true; break;
    case PopupType::PopupCommonYesNo: tapCloses = true; break;
    case PopupType::PopupBonusLevelClearReward: overlap = true; noBackKey = true; break;
    default: break;
  }
  // The three actions are moved into the popup manager, so they must not be used after this call.
  Popup* popup = pm->Open(type, tapCloses, std::move(close), std::move(ok), std::move(negative), false, false, false,
                          overlap, noBackKey, blocker);
  if (!popup) return 0;
  GameMain* gm = GameMain::main;
  // The class of the opened popup decides the setup, not the number passed in; a popup that
  // matches no branch is left as it opened.
  if (auto* clear = dynamic_cast<PopupGameClearNew*>(popup)) {
    PopupGameClearNew::accessedBy = AppEventManager::AdAccessedBy::GameStart_Automatic_Popup;
    // A cleared level shows at least one star: a StarPoint of 0 is raised to 1, while 3 stays 3.
    // Without a running level the score is 0 and the star count 1.
    clear->SetPopupLevelSuccess(gm ? gm->score : 0, MapData::main ? MapData::main->gid : 0,
                                std::max(1, gm ? gm->StarPoint : 1));
  } else if (auto* start = dynamic_cast<PopupGameStart*>(popup)) {
    // The level number is read from the player data, since the host's currentLevelNo is only as
    // fresh as the last Sync.
    start->SetPopupLevelStart(PlayerDataManager::Instance()->CurrentLevelNo);
    // The next level's start popup over the cleared one: the finished level's panel (its number, score
    // and moves) and its board would stand behind it as if they were the next level's, so they go and
    // only the backdrop stays; play rebuilds the scene and a close returns to the lobby.
    if (auto* panel = CPanelGameUI::Instance()) panel->gameObject()->SetActive(false);
    if (BoardManager* board = BoardManager::main; board && board->slotGroup) board->slotGroup->SetActive(false);
  } else if (dynamic_cast<PopupGameOver*>(popup) && gm && gm->failReason == GameFailResultReason::ShuffleLimit) {
    // Moves are left, but no arrangement of the pieces makes one: the popup says so.
    for (auto* text : popup->GetComponentsInChildren<LocalizingText>(true)) {
      // Only the title and description keys are exchanged; other texts are skipped by the
      // continue. The search includes inactive children, so hidden texts change too.
      if (text->StringKey == "GAME_OVER_TITLE") text->StringKey = "GAME_OVER_NO_MOVE_TITLE";
      else if (text->StringKey == "GAME_OVER_DESC") text->StringKey = "GAME_OVER_NO_MOVE_DESC";
      else continue;
      // The key alone does not redraw the text, so the refresh has to follow the exchange.
      text->Refresh();
    }
  } else if (auto* tutorial = dynamic_cast<PopupLiteTutorial*>(popup)) {
    // The tutorial is chosen by the level's id; with no map loaded, id 0 is looked up.
    tutorial->SetData(GetTutorialIndex(MapData::main ? MapData::main->gid : 0));
  }
  return popup->GetInstanceID();
}

int GameFlowHost::OpenTextPopup(int popupType, const std::string& titleKey, const std::string& messageKey,
                                Action close, Action ok, Action negative) {
  Record("OpenTextPopup", {titleKey, messageKey});
  auto* texts = LocalizingStringManager::Instance();
  // Without the string manager the popup still opens and shows the raw keys.
  const std::string title = texts ? texts->GetLangValue(titleKey) : titleKey;
  const std::string message = texts ? texts->GetLangValue(messageKey) : messageKey;
  PopupCommon* popup = PopupManager::Instance()->OpenCommonPopup(static_cast<PopupType>(popupType), title, message,
                                                                 std::move(close), std::move(ok), std::move(negative));
  return popup ? popup->GetInstanceID() : 0;
}

void GameFlowHost::CloseAllPopup(bool runCloseActions) { PopupManager::Instance()->CloseAllPopup(runCloseActions); }

bool GameFlowHost::IsOpenPopupNow() const { return PopupManager::Instance()->IsOpenPopupNow(); }

int GameFlowHost::CurrentPopupType() const {
  auto* pm = PopupManager::Instance();
  // The popup pointer is tested first, so a type left over in CurrentPopupType is not reported
  // once no popup is current.
  return pm->CurrentPopup ? static_cast<int>(pm->CurrentPopupType) : -1;
}

void GameFlowHost::PanelReset(int startScore, int moves, std::array<int, 3> stars, int levelId) {
  // The snapshot is renewed before the panel is filled, so each panel reset also brings play's
  // fields up to date, even when there is no panel.
  Sync();
  Record("PanelReset", {std::to_string(moves), std::to_string(levelId)});
  if (auto* p = CPanelGameUI::Instance()) {
    // The panel takes exactly four targets. A map with two collect blocks fills the first two and
    // leaves the others at their defaults; a fifth block would not be passed on.
    std::array<MapDataCollectBlock, 4> targets{};
    if (MapData::main)
      for (size_t i = 0; i < targets.size() && i < MapData::main->collectBlocks.size(); ++i)
        targets[i] = MapData::main->collectBlocks[i];
    p->Reset(startScore, moves, stars, targets, levelId);
  }
}

void GameFlowHost::SetTargetScore(int score) {
  if (auto* p = CPanelGameUI::Instance()) p->SetTargetScore(score);
}

void GameFlowHost::SetMoveCount(int moves) {
  if (auto* p = CPanelGameUI::Instance()) p->SetMoveCount(moves);
}

void GameFlowHost::UpdateCollect(int collectType, int count) {
  if (auto* p = CPanelGameUI::Instance()) p->UpdateCollect(collectType, count);
}

Vector3 GameFlowHost::GetCollectObjectGameCameraPosition(int collectType) const {
  auto* p = CPanelGameUI::Instance();
  // Without a panel the position is the zero vector, which a caller cannot tell from a real one at
  // the origin.
  return p ? p->GetCollectObjectGameCameraPosition(collectType) : Vector3{};
}

Vector3 GameFlowHost::GetBoardPosition() const {
  auto* p = CPanelGameUI::Instance();
  return p ? p->GetBoardPosition() : Vector3{};
}

void GameFlowHost::ShowUITween() {
  if (auto* p = CPanelGameUI::Instance()) p->ShowUITween();
}

void GameFlowHost::HideUITween() {
  if (auto* p = CPanelGameUI::Instance()) p->HideUITween();
}

void GameFlowHost::SetActiveButtonAdBooster(bool on) {
  if (auto* p = CPanelGameUI::Instance()) p->SetActiveButtonAdBooster(on);
}

void GameFlowHost::UpdateTextBoosterCount() {
  if (auto* p = CPanelGameUI::Instance()) p->UpdateTextBoosterCount();
}

void GameFlowHost::ShowTouchToSkip(bool on) {
  if (auto* p = CPanelGameUI::Instance())
    if (p->ObjTouchToSkipEndBonusTime) p->ObjTouchToSkipEndBonusTime->SetActive(on);
}

void GameFlowHost::UpdateStarPoint(int score) {
  if (auto* p = CPanelGameUI::Instance())
    if (p->varPortrait) {
      // The gauge has to take the new score before its stars are read back, or starPoint would lag
      // one update behind. Without a panel or its portrait part, starPoint keeps its last value.
      p->varPortrait->UpdateStarPoint(score);
      starPoint = p->varPortrait->Gauges().StarPoint();
    }
}

void GameFlowHost::ThrowPurchasedItemEffect(int moves, bool isContinue) {
  if (auto* p = CPanelGameUI::Instance()) {
    // Only one path runs: the early return keeps the base version from handling the same moves
    // after the panel has taken them.
    p->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, moves, isContinue);
    return;
  }
  PlayHost::ThrowPurchasedItemEffect(moves, isContinue);
}

void GameFlowHost::ThrowPurchasedItemEffectForDigging(int moves, engine::Vector3 startPos) {
  if (auto* p = CPanelGameUI::Instance()) {
    // Same choice between panel and base as above, but the effect starts at the given position and
    // the continue flag is fixed to false.
    p->ThrowPurchasedItemEffectForDigging(SpawnStringEffectType::SuccessBuyMove, moves, startPos, false);
    return;
  }
  PlayHost::ThrowPurchasedItemEffectForDigging(moves, startPos);
}

// Play names its sounds by their `SFXIndex` names; a name the table does not know plays nothing.
void GameFlowHost::PlaySound(const std::string& sfx, float delay) {
  if (auto index = SoundSFX::IndexOf(sfx)) SoundSFX::Play(*index, false, delay);
}

void GameFlowHost::PlaySoundCapped(const std::string& sfx) {
  if (auto index = SoundSFX::IndexOf(sfx)) SoundSFX::PlayCap(*index, std::string());
}

void GameFlowHost::StopMusic() { Sound::StopMusic(0); }

void GameFlowHost::StopAllEffects() { StopAllSoundEffects(); }

void GameFlowHost::PlayMusic(const std::string& connection) { Sound::PlayMusic(connection, kMusicCrossFadeSeconds); }

int GameFlowHost::PlayLoop(const std::string& sfx) {
  // An unknown name gives handle 0, which StopLoop ignores, so a caller may hand back whatever it
  // got without checking it.
  auto index = SoundSFX::IndexOf(sfx);
  return index ? SoundSFX::Play(*index, true).id : 0;
}

void GameFlowHost::StopLoop(int handle) {
  if (handle != 0) Sound::StopEffect(handle);
}

void GameFlowHost::HideBanner() { AdNetworkManager::Instance()->HideBanner(); }

void GameFlowHost::CountWinForAds() { AdNetworkManager::Instance()->GameClearedCountForAD += 1; }

bool GameFlowHost::ShowInterstitialAdOrRewardAd(int accessedBy, bool force) {
  return AdNetworkManager::Instance()->ShowInterstitialAdOrRewardAd(static_cast<AppEventManager::AdAccessedBy>(accessedBy),
                                                                   force);
}

// Picks the analytics call by the sender's name and reads its arguments from the texts by
// position. The request is recorded before the name is checked, so an unknown sender is recorded
// too and then only logged as a warning.
void GameFlowHost::SendAppEvent(const std::string& sender, std::vector<std::string> values) {
  Record(sender, values);
  auto* ev = AppEventManager::Instance();
  // A missing or non-numeric value reads as 0. For a shuffle event, the values "12" and "1" arrive
  // as 12, true and 0.
  const auto at = [&values](std::size_t i) { return i < values.size() ? std::atoi(values[i].c_str()) : 0; };
  // The figures of earlier plays do not travel in the values but come from this shared box, so it
  // has to be filled before the level start is sent.
  const auto& box = AppEventManager::m_TempBox;
  if (sender == "SendAppEventLevelStart")
    ev->SendAppEventLevelStart(at(0), box.prevGamePlayCount, box.prevGameClearCount, box.prevGameFailCount,
                               box.prevGameStar, box.prevGameBestScore);
  else if (sender == "SendAppEventTimeSpent")
    ev->SendAppEventTimeSpent(at(0), at(1));
  else if (sender == "SendAppEventLevelClear")
    ev->SendAppEventLevelClear(at(0), at(1), at(2), at(3));
  else if (sender == "SendAppEventLevelClearScore")
    ev->SendAppEventLevelClearScore(at(0), at(1), at(2), at(3));
  else if (sender == "SendAppEventLevelFail")
    ev->SendAppEventLevelFail(at(0), at(1), at(2), at(3), at(4));
  else if (sender == "SendAppEventFirstTimeLevelFailed")
    ev->SendAppEventFirstTimeLevelFailed(at(0));
  else if (sender == "SendAppEventLevelResetWithoutUsingMove")
    ev->SendAppEventLevelResetWithoutUsingMove(at(0));
  else if (sender == "SendAppEventMISCUnMatchedMove")
    ev->SendAppEventMISCUnMatchedMove(at(0), at(1));
  else if (sender == "SendAppEventCreateSpecialBlock")
    ev->SendAppEventCreateSpecialBlock(at(0), at(1) != 0);
  else if (sender == "SendAppEventShuffleOccurred")
    ev->SendAppEventShuffleOccurred(at(0), at(1) != 0, at(2));
  else if (sender == "SendAppEventPreBoosterUsed")
    ev->SendAppEventPreBoosterUsed(at(0), at(1));
  else if (sender == "AppsFlyerAppEvent" && !values.empty()) {
    // Here the first value is the event's name rather than a number, and the event goes out
    // without parameters. With no values at all, the request ends in the warning below.
    ev->sent.push_back(values[0]);
    ev->AppsFlyerAppEvent(values[0], {});
  } else
    Debug::LogWarning("analytics: play asked for an unknown sender " + sender);
}

void GameFlowHost::RequestLevelStart(int levelId) { NetRequestLevelClearRateLog::RequestLevelStart(levelId); }

void GameFlowHost::RequestLevelClear(int levelId) { NetRequestLevelClearRateLog::RequestLevelClear(levelId); }

void GameFlowHost::LoadScene(int sceneType) {
  SceneControlManager::Instance()->LoadScene(static_cast<SceneType>(sceneType), SceneChangeEffect::Color,
                                             Color(0, 0, 0, 0));
}

void GameFlowHost::ReloadGameScene() { SceneControlManager::Instance()->ReloadGameScene(); }

void GameFlowHost::CancelBooster() { UIManager::Instance()->CancelBooster(); }

void GameFlowHost::HideCoinCurrentMenuLayer() { UIManager::Instance()->HideCoinCurrentMenuLayer(); }

void GameFlowHost::OpenStorePage() { OpenUrl(UIManager::StoreURL()); }

// -- the booster bar --

namespace {

// Play holds the guide as a plain Component. A null pointer or a component of another class gives
// null here, and the guide methods below then do nothing.
InGameUIBoosterUsingGuide* AsGuide(Component* c) { return dynamic_cast<InGameUIBoosterUsingGuide*>(c); }

// Opens with closing by a background tap switched on and without any callbacks.
Popup* OpenBackClosable(PopupType type) { return PopupManager::Instance()->Open(type, true); }

}  // namespace

bool GameFlowHost::IsOnBoosterBar(Transform* button) const {
  Transform* parent = button ? button->parent() : nullptr;
  // The search starts at the button's parent, so a button without one does not count as being on
  // the bar.
  return parent && parent->gameObject()->GetComponentInParent<InGameUIOrientationVariable>() != nullptr;
}

Component* GameFlowHost::FindBoosterGuide(Transform* button) const {
  if (!IsOnBoosterBar(button)) return nullptr;
  // The landscape bar keeps its guide three levels up, the portrait one two levels up.
  Transform* parent = button->parent();
  Transform* holder = nullptr;
  const char* name = nullptr;
  // A row layout on the button's parent is what tells the landscape bar from the portrait one;
  // removing it from the scene would send the search to the wrong level and name.
  if (parent->gameObject()->GetComponent<UIRowLayout>()) {
    holder = parent->parent() ? parent->parent()->parent() : nullptr;
    name = "ItemGuide_top";
  } else {
    holder = parent->parent();
    name = "ItemGuide";
  }
  if (!holder) return nullptr;
  // The guide is found by the exact object name, so renaming that object, or taking the guide
  // component off it, gives null.
  Transform* g = holder->Find(name);
  return g ? g->gameObject()->GetComponent<InGameUIBoosterUsingGuide>() : nullptr;
}

void GameFlowHost::RegisterBoosterGuide(Component* c, Button* button) {
  if (auto* guide = AsGuide(c)) {
    // The button is registered first and the guide then hidden until ShowBoosterGuide turns it on.
    guide->RegistBoosterButton(button);
    guide->gameObject()->SetActive(false);
  }
}

void GameFlowHost::ShowBoosterGuide(Component* c, int uiIndex, const std::string& textKey, int boosterType) {
  auto* guide = AsGuide(c);
  if (!guide) return;
  guide->gameObject()->SetActive(true);
  // The guide is activated before its parts are set; uiIndex names the one booster part that stays
  // on.
  guide->TurnOnOnlyOneBoosterUI(uiIndex);
  // An empty text key is the signal for a booster that needs no target, and boosterType is not
  // used in that case.
  if (textKey.empty()) {
    // No piece to pick (the shuffle): the guide only says what happens, without the booster's picture.
    if (guide->textGuide) LocalizingStringManager::Instance()->SetLangValue(guide->textGuide, textkey::kGuideShuffle);
    guide->SetIconOff();
    guide->SetBackGroundOff();
    return;
  }
  if (guide->textGuide)
    if (auto* lang = LocalizingStringManager::Instance()) lang->SetLangValue(guide->textGuide, textKey);
  guide->SetIconImage(boosterType);
}

void GameFlowHost::HideBoosterGuide(Component* c, bool restore) {
  auto* guide = AsGuide(c);
  if (!guide) return;
  guide->gameObject()->SetActive(false);
  // Restoring undoes the icon and background that the shuffle guide switched off. ShowBoosterGuide
  // does not turn them on itself, so hiding a shuffle guide without it leaves both off.
  if (!restore) return;
  guide->SetIconOn();
  guide->SetBackGroundOn();
}

std::string GameFlowHost::BoosterItemSprite(int boosterType) const {
  auto* ui = UIManager::Instance();
  if (!ui) return {};
  // The numbers are positions in the UI manager's reward sprites. 7 serves Hammer and each type
  // without a case below.
  int index = 7;
  switch (static_cast<BoosterType>(boosterType)) {
    case BoosterType::CandyPack: index = 8; break;
    case BoosterType::Shuffle: index = 16; break;
    case BoosterType::HBomb: index = 17; break;
    case BoosterType::VBomb: index = 18; break;
    default: break;
  }
  return ui->GetServerRewardItemTypeSprite(index);
}

std::string GameFlowHost::BoosterLockSprite() const {
  auto* ui = UIManager::Instance();
  return ui ? ui->sprLock : std::string();
}

int GameFlowHost::AddCancelBoosterListener(Action cancel) {
  auto* ui = UIManager::Instance();
  return ui ? ui->AddCancelBoosterListener(std::move(cancel)) : 0;
}

void GameFlowHost::RemoveCancelBoosterListener(int id) {
  if (auto* ui = UIManager::Instance()) ui->RemoveCancelBoosterListener(id);
}

void GameFlowHost::SetPlayingBoosterItem(bool on) {
  if (auto* panel = CPanelGameUI::Instance()) panel->isPlayingBoosterItem = on;
}

void GameFlowHost::StopBoosterShake() {
  if (auto* ui = UIManager::Instance()) ui->shakeSelectedBooster = false;
}

void GameFlowHost::OpenBoosterOffer(int boosterType) {
  const auto type = static_cast<BoosterType>(boosterType);
  // A stored value other than 0 under this key, such as the prefix followed by the booster's name,
  // means an earlier purchase and leads straight to the store.
  const bool boughtBefore = store::GetInt(std::string("BuyBoosterV2") + BoosterTypeName(type)) != 0;
  // The store is the starting choice, so a first-time buyer of a type without a pack offer gets it
  // as well.
  PopupType offer = PopupType::PopupInGameItemStore;
  if (!boughtBefore) {
    switch (type) {
      case BoosterType::Hammer: offer = PopupType::PopupBoosterPackHammer; break;
      case BoosterType::CandyPack: offer = PopupType::PopupBoosterPackCandyPack; break;
      case BoosterType::HBomb: offer = PopupType::PopupBoosterPackHBomb; break;
      case BoosterType::VBomb: offer = PopupType::PopupBoosterPackVBomb; break;
      default: break;
    }
  }
  // For a first hammer purchase the hammer pack is tried; if it does not open, the store is opened
  // instead, because ListOf has a hammer list.
  Popup* popup = OpenBackClosable(offer);
  // Without a pack offer to show, the store still sells the booster.
  if (!popup && offer != PopupType::PopupInGameItemStore && PopupInGameItemStore::ListOf(type))
    popup = OpenBackClosable(PopupType::PopupInGameItemStore);
  // The store opens without its rows for this booster, so SetPopup must follow. The cast gives
  // null for a pack offer or a failed open, and both are then left alone.
  if (auto* itemStore = dynamic_cast<PopupInGameItemStore*>(popup)) itemStore->SetPopup(type, false);
}

void GameFlowHost::OpenConnectionLost() { OpenBackClosable(PopupType::PopupConnectionLost); }

void GameFlowHost::OpenPopupShopCoin() { PopupManager::Instance()->OpenPopupShopCoin(); }

bool GameFlowHost::IsOffline() const {
  auto& net = DataHooks::Get().CurrentNetStatus;
  // With no status hook set, the game counts as online.
  return net && net() == NetStatus::Offline;
}

int GameFlowHost::BoosterPrice(int boosterType) const {
  // This is the price of the store's first row, for example 12 for Hammer, and 0 for a type the
  // store does not sell.
  return PopupInGameItemStore::Get1BoosterPrice(static_cast<BoosterType>(boosterType));
}

}  // namespace zoble

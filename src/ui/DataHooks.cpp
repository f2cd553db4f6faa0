/*
 * Connects the data layer and the UI in both directions through tables of functions.
 * GameDataLoadManager and PlayerDataManager receive hooks into scenes, popups, sound and events;
 * DataHooks::Table carries the UI's calls back to the data, network and level code. The first Get
 * builds that table and installs the load hooks with it, while the player data hooks need their
 * own InstallPlayerDataHooks call. The lambdas capture nothing and look up their singletons when
 * called, not when installed.
 */
#include "ui/DataHooks.h"

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "data/Store.h"
#include "net/GameDataLoadManager.h"
#include "net/NetRequests.h"
#include "play/GameMain.h"
#include "services/AppEventManager.h"
#include "engine/GameObject.h"
#include "ui/LocalizingStringManager.h"
#include "ui/MarketVersionChecker.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/UIManager.h"
#include "ui/EngineGlue.h"
#include "ui/ingame/CPanelGameUI.h"
#include "engine/Sound.h"

namespace zoble {

namespace {

// The scene, popup and text calls of the data layer's start-up flow.
void InstallGameDataLoadHooks() {
  auto& h = GameDataLoadManager::hooks;
  h.hideLoading = [] { UIManager::Instance()->HideLoading(); };
  h.requestLobby = [] {
    SceneControlManager::Instance()->LoadScene(SceneType::Lobby, SceneChangeEffect::Color, engine::Color(0, 0, 0, 0));
  };
  // The scene type crosses as a plain int, so the numbers of SceneType are part of the contract
  // with the loader.
  h.currentSceneType = [] { return static_cast<int>(SceneControlManager::Instance()->CurrentSceneType); };
  h.isLoadingScene = [] { return SceneControlManager::Instance()->IsLoadingScene; };
  h.rebuildLobby = [] {
    // Popups and the standing scene go before the load, so the new lobby is not built beside the
    // old one.
    PopupManager::Instance()->CloseAllPopup(false);
    auto* scenes = SceneControlManager::Instance();
    scenes->RemoveCurrentScene();
    scenes->LoadScene(SceneType::Lobby, SceneChangeEffect::None, engine::Color(0, 0, 0, 0));
  };
  h.takeRefreshLobby = [] {
    auto* shell = UIManager::Instance();
    // Reads and clears in one call: after the flag is set, the first caller gets true and the next
    // gets false.
    const bool was = shell->refreshLobby;
    shell->refreshLobby = false;
    return was;
  };
  h.openInfoPopup = [](const std::string& title, const std::string& message, std::function<void()> onClose) {
    // The same action goes in for both of the popup's callbacks, so it runs whichever one fires.
    PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonInfo, title, message, onClose, onClose);
  };
  h.getLangValue = [](const std::string& key) { return LocalizingStringManager::Instance()->GetLangValue(key); };
  h.sendDailyPlayerStatus = [] { AppEventManager::Instance()->SendAppEventDailyPlayerStatus(); };
  h.sendSessionStart = [](int hours, int startedAs) {
    auto* ev = AppEventManager::Instance();
    ev->SendAppEventPlayerSessionStart(hours, static_cast<AppEventManager::SessionStartedAs>(startedAs));
    ev->SendAppEventPlayerADSource();
  };
  h.sendAdSource = [] { AppEventManager::Instance()->SendAppEventPlayerADSource(); };
}

// Null outside a level, so callers test it before reading a field.
GameMain* Level() { return GameMain::main.get(); }

}  // namespace

void DataHooks::InstallPlayerDataHooks() {
  auto& h = PlayerDataManager::hooks;
  h.currentSceneType = [] { return static_cast<int>(SceneControlManager::Instance()->CurrentSceneType); };
  // Only a panel that exists is refreshed: outside a level there is none to make.
  h.updateTextBoosterCount = [] {
    if (auto* panel = engine::FindObjectOfType<CPanelGameUI>()) panel->UpdateTextBoosterCount();
  };
  h.setHoldOnUpdateCoin = [](bool hold) { UIManager::holdOnUpdateCoin = hold; };
  h.applySound = [](float musicVolume, bool effectsOff) {
    engine::Sound::musicVolume(musicVolume);
    // The flag says off, the engine wants a volume: true gives 0 and false gives 1.
    engine::Sound::effectsVolume(effectsOff ? 0.f : 1.f);
  };
  h.stopAllEffects = [] { StopAllSoundEffects(); };
  h.sendCoinEarned = [](int gid, int before, int amount, int after, ItemEarnedBy earnedBy) {
    // The two ItemEarnedBy enums are matched by number alone; a value added or moved in one must
    // be changed in the other too.
    AppEventManager::Instance()->SendAppEventCoinEarned(gid, before, amount, after,
                                                        static_cast<AppEventManager::ItemEarnedBy>(earnedBy));
  };
  h.sendInGameItemEarned = [](BoosterType type, ItemEarnedBy earnedBy, int amount, int price, int before) {
    AppEventManager::Instance()->SendAppEventInGameItemEarned(type, static_cast<AppEventManager::ItemEarnedBy>(earnedBy),
                                                              amount, price, before);
  };
  // This hook belongs to AppEventManager, not to the player data table, yet the same call installs
  // it.
  AppEventManager::currentPopupType = [] { return static_cast<int>(PopupManager::Instance()->CurrentPopupType); };
}

namespace {

// Has a side effect: each call also reinstalls the loader's hooks, so Reset overwrites
// replacements made there as well as in this table.
DataHooks::Table Defaults() {
  InstallGameDataLoadHooks();
  DataHooks::Table t;
  t.GetDeviceID = [] { return PlayerDataManager::GetDeviceID(); };
  t.Coin = [] { return PlayerDataManager::Instance()->Coin(); };
  t.EnabledDoubleShopCoin = [] { return PlayerDataManager::Instance()->EnabledDoubleShopCoin; };
  t.SetSessionStartDateTimeString = [] { PlayerDataManager::SetSessionStartDateTimeString(); };
  t.SetSessionEndDateTimeString = [] { PlayerDataManager::SetSessionEndDateTimeString(); };
  t.SetIsFirstSession = [](bool v) { PlayerDataManager::Instance()->IsFirstSession = v; };
  t.SessionTimeMinute = [] { return static_cast<double>(ServerDataTable::Instance()->SessionTimeMinute); };
  t.LoadConfigData = [] { GlobalSetting::LoadConfigData(); };
  t.LoadLangTableFromLocalFile = [] { ServerDataTable::Instance()->LoadLangTableFromLocalFile(); };
  t.MoveToLobbyScene = [] { GameDataLoadManager::Instance()->MoveToLobbyScene(); };
  t.StartLoadData = [] { GameDataLoadManager::Instance()->StartLoadData(); };
  t.CurrentNetStatus = [] { return IRVManager::Instance()->CurrentNetStatus(); };
  t.RequestResume = [] { NetRequestResume::Request(); };
  t.SaveStore = [] { store::Save(); };
  t.FaqCsUrl = [] { return ServerDataTable::Instance()->faqCsUrl; };
  t.ServerLangValue = [](const std::string& key) { return ServerDataTable::Instance()->GetLangValue(key); };
  t.EnableAndroidAppQuitCrossPromotionPopup = [] {
    return ServerDataTable::Instance()->EnableAndroidAppQuitCrossPromotionPopup;
  };
  t.BundleName = [] { return ZobleGameSettings::BundleName; };
  t.IsGameResultDecided = [] { return Level() != nullptr && Level()->isGameResult; };
  // Leaving the level (its quit flow) belongs to the level; until it reports it, the end bonus blocks.
  t.LevelBlocksBackKey = [] { return Level() != nullptr && Level()->isBonusTime; };
  t.HasLevel = [] { return Level() != nullptr; };
  // An empty body, not an empty entry: calling an unset std::function throws
  // std::bad_function_call.
  t.OnPressButtonExit = [] {};
  t.StartStoreVersionCheck = [] {
    engine::GameObject* go = engine::GameObject::Create("MarketVersionChecker");
    go->AddComponent<MarketVersionChecker>()->Initialize();
  };
  return t;
}

}  // namespace

DataHooks::Table& DataHooks::Get() {
  // Built on the first call and shared after that; callers get a reference, so an entry they
  // replace stays replaced until Reset.
  static Table table = Defaults();
  return table;
}

void DataHooks::Reset() { Get() = Defaults(); }

}  // namespace zoble

#include "ui/DataHooks.h"

#include "ui/SceneControlManager.h"
#include "ui/UIManager.h"

namespace zoble {

namespace {

DataHooks::Table Defaults() {
  DataHooks::Table t;
  t.GetDeviceID = [] { return std::string(); };
  t.Coin = [] { return 0; };
  t.EnabledDoubleShopCoin = [] { return false; };
  t.SetSessionStartDateTimeString = [] {};
  t.SetSessionEndDateTimeString = [] {};
  t.SetIsFirstSession = [](bool) {};
  t.SessionTimeMinute = [] { return 10.0; };
  t.LoadConfigData = [] {};
  t.LoadLangTableFromLocalFile = [] {};
  // Until the data layer's move to the lobby exists: the cover hidden and the lobby requested.
  t.MoveToLobbyScene = [] {
    UIManager::Instance()->HideLoading();
    SceneControlManager::Instance()->LoadScene(SceneType::Lobby, SceneChangeEffect::Color, engine::Color(0, 0, 0, 0));
  };
  t.StartLoadData = [] {};
  t.CurrentNetStatus = [] { return NetStatus::Offline; };
  t.RequestResume = [] {};
  t.SaveStore = [] {};
  t.FaqCsUrl = [] { return std::string(); };
  t.ServerLangValue = [](const std::string&) { return std::string(); };
  t.EnableAndroidAppQuitCrossPromotionPopup = [] { return false; };
  t.BundleName = [] { return std::string("com.zoble.puzzle"); };
  t.IsGameResultDecided = [] { return false; };
  t.LevelBlocksBackKey = [] { return false; };
  t.HasLevel = [] { return false; };
  t.OnPressButtonExit = [] {};
  t.StartStoreVersionCheck = [] {};
  return t;
}

}  // namespace

DataHooks::Table& DataHooks::Get() {
  static Table table = Defaults();
  return table;
}

void DataHooks::Reset() { Get() = Defaults(); }

}  // namespace zoble

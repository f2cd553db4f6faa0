#include "UiFixture.h"

#include "content/ui/PopupTemplates.h"
#include "engine/Time.h"
#include "services/AppEventManager.h"
#include "services/IAPManager.h"
#include "ui/PopupCommon.h"

namespace zoble::uitest {
namespace {

using namespace zoble::engine;
using namespace std::chrono_literals;

class ShellFixture : public UiFixture {
 protected:
  void PressBack() {
    InjectBackKeyRelease();
    h.Step();
  }
};

TEST_F(ShellFixture, BackKeyGoesToTheTopPopupUnlessItOrTheCoverBlocksIt) {
  BootToLobby();
  auto* m = Popups();
  int closes = 0;
  m->Open(PopupType::PopupCommonInfo, true, [&] { ++closes; });
  Popup* top = m->Open(PopupType::PopupCommonYesNo, true, [&] { closes += 10; });

  top->DisableBackKey = true;
  PressBack();
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(m->listOpenedPopupObject.size(), 2u);

  top->DisableBackKey = false;
  Shell()->ShowLoading();
  PressBack();
  EXPECT_EQ(closes, 0);
  Shell()->HideLoading();

  PressBack();
  EXPECT_EQ(closes, 10);
  PressBack();
  EXPECT_EQ(closes, 11);
  EXPECT_FALSE(m->IsOpenPopupNow());
}

TEST_F(ShellFixture, BackKeyWithNoPopupActsOnTheScene) {
  BootToLobby();
  // In the lobby, with no promotion to show, the quit question asks first: the back key again takes it
  // away, No takes it away, Yes quits.
  PressBack();
  h.Step(3);
  EXPECT_FALSE(h.engine().quitRequested());
  EXPECT_EQ(Popups()->CurrentPopupType, PopupType::PopupAppQuit);
  PressBack();
  EXPECT_FALSE(Popups()->IsOpenPopupNow());
  PressBack();
  ASSERT_EQ(Popups()->CurrentPopupType, PopupType::PopupAppQuit);
  Popups()->CurrentPopup->OnEventNegative();
  h.Step(3);
  EXPECT_FALSE(Popups()->IsOpenPopupNow());
  EXPECT_FALSE(h.engine().quitRequested());
  PressBack();
  ASSERT_EQ(Popups()->CurrentPopupType, PopupType::PopupAppQuit);
  Popups()->CurrentPopup->OnEventOK();
  h.Step();
  EXPECT_TRUE(h.engine().quitRequested());

  // During a switch nothing happens.
  const int before = Shell()->backKeyActions;
  Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::Color, Color(0, 0, 0, 1));
  PressBack();
  EXPECT_EQ(Shell()->backKeyActions, before);
  ASSERT_TRUE(h.StepUntil([&] { return !Scenes()->IsLoadingScene; }, 200));

  // In a level: the quit request, except during the end bonus or after the level was left.
  int quitRequests = 0;
  bool blocked = false;
  DataHooks::Get().HasLevel = [] { return true; };
  DataHooks::Get().LevelBlocksBackKey = [&] { return blocked; };
  DataHooks::Get().OnPressButtonExit = [&] { ++quitRequests; };
  PressBack();
  EXPECT_EQ(quitRequests, 1);
  blocked = true;
  PressBack();
  EXPECT_EQ(quitRequests, 1);
  DataHooks::Get().HasLevel = [] { return false; };
  blocked = false;
  PressBack();
  EXPECT_EQ(quitRequests, 1);
}

TEST_F(ShellFixture, CoinGainFliesOneCoinPerTenUpToTenAndCallsBackAtTheEnd) {
  BootToLobby();
  struct Case {
    int gain;
    int coins;
  };
  for (const Case c : {Case{9, 1}, Case{10, 1}, Case{25, 2}, Case{100, 10}, Case{750, 10}}) {
    SCOPED_TRACE(c.gain);
    int called = 0;
    PlayedSounds().clear();
    UIManager::holdOnUpdateCoin = true;
    const float start = Time::time();
    float calledAt = -1;
    Shell()->ShowGetCoinEffect(Popups()->ParentPopupGroup, 10, 20, [&] {
      ++called;
      calledAt = Time::time();
    }, c.gain);
    EXPECT_TRUE(Shell()->isWaitingToUpdateForEffect);
    EXPECT_FALSE(IsInputEnabled());
    EXPECT_EQ(Shell()->CoinLayerDepth(), 13);
    ASSERT_TRUE(h.StepUntil([&] { return called > 0; }, 2000));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(CountClip("TM_ingame_buy_coin_start"), c.coins);
    EXPECT_NEAR(calledAt - start, 0.817f + 0.2f * c.coins + 1.f, 0.05f);
    EXPECT_TRUE(IsInputEnabled());
    EXPECT_EQ(Shell()->CoinLayerDepth(), 1);
    EXPECT_FALSE(UIManager::holdOnUpdateCoin);
    h.Step(40);  // the last landing ends
    EXPECT_EQ(CountClip("TM_ingame_buy_coin_end"), c.coins);
  }
  // Nothing to fly: only the call-back, at once.
  int called = 0;
  Shell()->ShowGetCoinEffect(Popups()->ParentPopupGroup, 0, 0, [&] { ++called; }, 0);
  EXPECT_EQ(called, 1);
}

TEST_F(ShellFixture, ModalCoverFadesIsIdempotentAndCannotStayUpForGood) {
  BootToLobby();
  auto* cover = Shell()->modalLoading.get();
  Shell()->ShowLoading();
  Shell()->ShowLoading();
  EXPECT_TRUE(Shell()->IsModalLoading);
  EXPECT_TRUE(cover->gameObject()->activeSelf());
  h.Step(20);  // 0.4 s
  EXPECT_FLOAT_EQ(cover->Opacity(), 1.f);
  Shell()->HideLoading();
  Shell()->HideLoading();
  h.Step(21);
  EXPECT_FALSE(cover->gameObject()->activeSelf());

  // A wait whose answer is lost: the cover goes after its longest time.
  Shell()->ShowLoading();
  h.Step(static_cast<int>(UIManager::kModalLoadingMaxSeconds * 50) - 5);
  EXPECT_TRUE(Shell()->IsModalLoading);
  h.Step(10);
  EXPECT_FALSE(Shell()->IsModalLoading);
  EXPECT_TRUE(h.Logged(LogType::Warning, "modal loading"));
}

TEST_F(ShellFixture, CoinShopButtonOfflineOpensConnectionLostAndNeverStaysLocked) {
  BootToLobby();
  Button* plus = Shell()->CoinCurrencyCamera->GetComponentInChildren<Button>(true);
  ASSERT_NE(plus, nullptr);
  Shell()->OnPopupShopCoin(plus);
  EXPECT_EQ(Popups()->CurrentPopupType, PopupType::PopupConnectionLost);
  EXPECT_TRUE(plus->interactable());
  Popups()->CloseAllPopup(false);

  // Online with a started store: the shop opens and the button waits for its close action.
  Popups()->m_PopupList->dicPopupList[static_cast<int>(PopupType::PopupShopCoin)] = "PopupCommonInfo";
  DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
  IAPManager::Instance()->IsStoreInitialized = true;
  Shell()->OnPopupShopCoin(plus);
  EXPECT_EQ(Popups()->CurrentPopupType, PopupType::PopupShopCoin);
  EXPECT_EQ(AppEventManager::m_TempBox.adAccessedBy, AppEventManager::AdAccessedBy::Coin_Store_Popup);
  EXPECT_FALSE(plus->interactable());
  // Pressing again while the shop is current does nothing.
  Shell()->OnPopupShopCoin(plus);
  EXPECT_EQ(Popups()->listOpenedPopupObject.size(), 1u);
  // A scene switch closes the shop without its close action; the button comes back anyway.
  Popups()->CloseAllPopup(false);
  h.Step();
  EXPECT_TRUE(plus->interactable());
  IAPManager::Instance()->IsStoreInitialized = false;
}

TEST_F(ShellFixture, BackgroundAndReturnKeepSessionsAndResyncAfterADay) {
  BootToLobby();
  int sessionStarts = 0, sessionEnds = 0, resumes = 0, syncs = 0, saves = 0;
  auto& d = DataHooks::Get();
  d.SetSessionStartDateTimeString = [&] { ++sessionStarts; };
  d.SetSessionEndDateTimeString = [&] { ++sessionEnds; };
  d.RequestResume = [&] { ++resumes; };
  d.StartLoadData = [&] { ++syncs; };
  d.SaveStore = [&] { ++saves; };
  auto* events = AppEventManager::Instance();
  const int sentBefore = events->sessionStartSent;
  h.Step(60);  // the shell's delayed start has run
  const int deletes = LocalPush::DeleteCount();

  // 9 minutes away: a new session start time, resume, notifications cleared, no session event. Going
  // to the background saves (the system may end a game there without a quit).
  EXPECT_EQ(saves, 0);
  h.engine().SetApplicationPaused(true);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(AppEventManager::m_TempBox.remotePushAs, AppEventManager::SessionStartedAs::Resumed);
  EXPECT_EQ(LocalPush::DeleteCount(), deletes + 1);
  WallClock::Advance(9min);
  h.engine().SetApplicationPaused(false);
  EXPECT_EQ(sessionStarts, 1);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(events->sessionStartSent, sentBefore);
  EXPECT_EQ(LocalPush::DeleteCount(), deletes + 2);
  EXPECT_FALSE(Shell()->refreshLobby);

  // 25 hours away in the lobby: session event with the hours, and the tables sync again.
  h.engine().SetApplicationPaused(true);
  WallClock::Advance(25h);
  h.engine().SetApplicationPaused(false);
  EXPECT_EQ(events->sessionStartSent, sentBefore + 1);
  EXPECT_EQ(events->lastSessionStartHours, 25);
  EXPECT_EQ(sessionEnds, 1);
  EXPECT_EQ(syncs, 1);
  EXPECT_TRUE(Shell()->refreshLobby);

  // A return without a going-to-background changes nothing.
  h.engine().SetApplicationPaused(false);
  EXPECT_EQ(resumes, 2);

  // In a level still being played the sync waits.
  Shell()->refreshLobby = false;
  ASSERT_TRUE(h.StepUntil([&] { return !Scenes()->IsLoadingScene; }, 10));
  Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::None, Color(0, 0, 0, 0));
  ASSERT_TRUE(h.StepUntil([&] { return !Scenes()->IsLoadingScene; }, 100));
  h.engine().SetApplicationPaused(true);
  WallClock::Advance(25h);
  h.engine().SetApplicationPaused(false);
  EXPECT_EQ(syncs, 1);
  EXPECT_FALSE(Shell()->refreshLobby);

  // Quitting writes the session end and saves (after the three goings to the background).
  EXPECT_EQ(saves, 3);
  h.engine().Shutdown();
  EXPECT_EQ(saves, 4);
  EXPECT_EQ(sessionEnds, 3);
}

}  // namespace
}  // namespace zoble::uitest

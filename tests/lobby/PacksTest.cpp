// The starter, booster and calendar packs through the real game with the scripted store.
#include <gtest/gtest.h>

#include <chrono>

#include "data/PlayerDataManager.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "services/IAPManager.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/popups/shop/PeriodEventData.h"
#include "ui/popups/shop/PopupPacks.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using namespace std::chrono;
using apptest::AppRun;

// Both sides of the popup checks are compared as plain ints, so a failed check prints the number
// of the popup that is on top.
int Popup() { return static_cast<int>(PopupManager::Instance()->CurrentPopupType); }

TEST(CalendarPack, WindowBoundsOnTheLocalClock) {
  test::HarnessOptions opt;
  opt.utcOffsetSeconds = 9 * 3600;  // local time is what counts
  test::Harness h(opt);
  // Turns a wall time on this UTC+9 device into the UTC instant the clock is set to: 12/20
  // 00:00:00 local becomes 12/19 15:00 UTC. Code that read the UTC date instead would miss the
  // first nine hours of the window and run nine hours past its end.
  const auto local = [](int month, int day, int hh, int mm, int ss) {
    return sys_days(year{2026} / month / day) + hours(hh) + minutes(mm) + seconds(ss) - seconds(9 * 3600);
  };
  struct Case {
    int month, day, hh, mm, ss;
    bool due;
  };
  // The window opens at 12/20 00:00:00, inclusive, and shuts at 12/31 00:00:00, exclusive. The
  // January case is in 2026 too, so it lies before that year's window, not after it.
  const Case cases[] = {{12, 19, 23, 59, 59, false}, {12, 20, 0, 0, 0, true},  {12, 25, 12, 0, 0, true},
                        {12, 30, 23, 59, 0, true},   {12, 31, 0, 0, 0, false}, {1, 5, 0, 0, 0, false}};
  for (const auto& c : cases) {
    WallClock::Set(local(c.month, c.day, c.hh, c.mm, c.ss));
    EXPECT_EQ(PeriodEventData::GetCurrentPeriodEvent() == PeriodEvent::Christmas, c.due)
        << c.month << "/" << c.day << " " << c.hh << ":" << c.mm;
  }
  WallClock::Set(local(12, 25, 0, 0, 0));
  // 12/20 00:00 to 12/31 00:00 is 11 days, because the end is the first moment outside the window.
  EXPECT_EQ(PeriodEventData::GetPeriodEndDateTime(PeriodEvent::Christmas) - PeriodEventData::GetPeriodStartDateTime(PeriodEvent::Christmas),
            days(11));
  // Any other event starts and ends now.
  EXPECT_EQ(PeriodEventData::GetPeriodStartDateTime(PeriodEvent::None), PeriodEventData::GetPeriodEndDateTime(PeriodEvent::None));
}

TEST(CalendarPack, OldPriceInFloatingPointAndNoDivisionByZero) {
  // The old price is the price divided by the share still paid: 9.99 / (1 - 0.60) = 24.975. A
  // discount of 100 would make that share zero, so the price comes back unchanged. SevenDigits
  // keeps seven significant digits and drops trailing zeros, hence "10" and "3.333333".
  EXPECT_EQ(PopupPeriodEventPack::SevenDigits(PopupPeriodEventPack::OldPrice(9.99, 60)), "24.975");
  EXPECT_EQ(PopupPeriodEventPack::SevenDigits(PopupPeriodEventPack::OldPrice(10, 0)), "10");
  EXPECT_EQ(PopupPeriodEventPack::SevenDigits(PopupPeriodEventPack::OldPrice(4.99, 100)), "4.99");
  EXPECT_EQ(PopupPeriodEventPack::SevenDigits(PopupPeriodEventPack::OldPrice(1, 70)), "3.333333");
  // The struck-through price shows cents, halves up.
  const std::pair<double, const char*> cents[] = {{24.975, "24.98"}, {10, "10.00"}, {3.333333, "3.33"},
                                                  {0.005, "0.01"},   {19.994, "19.99"}, {99.999, "100.00"}};
  for (auto [v, text] : cents) EXPECT_EQ(PopupPeriodEventPack::Cents(v), text) << v;
}

// Boots the real game to its lobby with a scripted store for each test, then clears coins, popups
// and recorded events so that tests can check exact totals.
class Packs : public ::testing::Test {
 protected:
  AppRun app;
  // Borrowed: the unique_ptr goes to the caller of the factory. It stays null until the factory
  // has run and must not be used once that owner drops the controller.
  ScriptedStoreController* store = nullptr;

  void SetUp() override {
    // A static outlives the app, so a value left by an earlier test in the same process would
    // carry over.
    UIManager::holdOnUpdateCoin = false;
    // Must be set before the boot, or the game would start without the scripted controller and
    // `store` would stay null.
    IAPManager::controllerFactory = [this] {
      auto c = std::make_unique<ScriptedStoreController>();
      store = c.get();
      // The answer comes four frames after the request, which leaves time to see the loading modal
      // and lets a test step six frames to be past it.
      c->answerFrames = 4;
      return c;
    };
    ASSERT_TRUE(app.BootToLobby());
    app.h().Step(10);
    PopupManager::Instance()->CloseAllPopup(false);
    PlayerDataManager::Instance()->SetCoin(0);
    // Cleared last, so events sent during the boot and the clean-up stay out of the lists the
    // tests compare.
    AppEventManager::Instance()->sent.clear();
  }
  // The factory captures `this`, which dangles once the fixture is gone.
  void TearDown() override { IAPManager::controllerFactory = nullptr; }
  template <class T>
  T* Open(PopupType type) {
    PopupManager::Instance()->Open(type, true);
    app.h().Step(30);
    // Null when the popup on top is of another class, so callers assert on the result before using
    // it.
    return dynamic_cast<T*>(PopupManager::Instance()->CurrentPopup.get());
  }
  // Only starts the purchase; the caller has to step frames until the store's answer arrives.
  void Buy(PackPopup* pack) {
    app.Tap(AppRun::FindPath(pack->gameObject()->name() + "/Panel/ButtonBuy"));
  }
};

TEST_F(Packs, StarterPackGrantsItsFiveRewardsAndEndsInTheDoubleCoinShop) {
  auto* pack = Open<PopupStarterPack>(PopupType::PopupStarterPack);
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->textRatedPrice->text(), "$ 2.99");
  EXPECT_EQ(pack->textRewardCount[0]->text(), "x20");
  EXPECT_NEAR(PopupStarterPack::GetPriceDollar(), 2.99f, 1e-4);
  auto* pd = PlayerDataManager::Instance();
  const int hammers = pd->BoosterCount[0];
  Buy(pack);
  EXPECT_TRUE(UIManager::Instance()->IsModalLoading);
  ASSERT_EQ(store->initiated, std::vector<std::string>{"pack_starter_kvl"});
  // PayCount is the sign that the answer was handled; the coins and boosters are checked right
  // after it, with no further frame.
  ASSERT_TRUE(app.h().StepUntil([&] { return pd->PayCount == 1; }, 20));
  EXPECT_EQ(pd->Coin(), 20);
  EXPECT_EQ(pd->BoosterCount[0], hammers + 1);
  EXPECT_TRUE(pd->EnabledDoubleShopCoin);
  // The five rewards report themselves as they are credited (the coins, then each booster), then
  // the purchase's own events follow.
  const std::vector<std::string> flow = {
      "PURCHASE_FUNNEL_POPUP_SHOWN_M_1", "PURCHASE_FUNNEL_BUTTON_CLICKED_M_1", "COIN_EARNED_M",
      "INGAME_ITEM_EARNED_M", "INGAME_ITEM_EARNED_M", "INGAME_ITEM_EARNED_M", "INGAME_ITEM_EARNED_M",
      "COIN_PURCHASED_M", "PURCHASES_M", "COIN_EARNED_M", "FIRST_TIME_PURCHASE_M", "PURCHASE_FUNNEL_CONFIRMED_M_1",
      "PURCHASE_FUNNEL_CONVERSION_RATE_M_1"};
  // Compares the whole list, so an extra, missing or reordered event fails. COIN_EARNED_M belongs
  // in it twice, once for the credit and once among the purchase's own events.
  EXPECT_EQ(AppEventManager::Instance()->sent, flow);
  EXPECT_EQ(Popup(), static_cast<int>(PopupType::PopupCoinDoubleShop));
}

TEST_F(Packs, HammerPackMarksTheBoosterBoughtAndOpensTheItemStore) {
  auto* pack = Open<PopupBoosterPack>(PopupType::PopupBoosterPackHammer);
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->storeProductType, IAPManager::StoreProductType::BoosterPackHammer);
  EXPECT_EQ(pack->textRatedPrice->text(), "$ 4.80");
  auto* pd = PlayerDataManager::Instance();
  const int hammers = pd->BoosterCount[0];
  const int packHammers = pack->rewardBoosterCount;  // the pack closes itself once bought
  Buy(pack);
  ASSERT_TRUE(app.h().StepUntil([&] { return pd->PayCount == 1; }, 20));
  EXPECT_EQ(pd->BoosterCount[0], hammers + packHammers);
  EXPECT_EQ(pd->Coin(), 20);
  EXPECT_EQ(PlayerPrefs::GetInt("BuyBoosterV2Hammer", 0), 1);
  EXPECT_TRUE(pd->EnabledDoubleShopCoin);
  // The double coin offer is switched on here as well, yet the popup that follows is the item
  // store, unlike after the starter pack.
  EXPECT_EQ(Popup(), static_cast<int>(PopupType::PopupInGameItemStore));
}

TEST_F(Packs, CancelKeepsThePackAndCountsTheStep) {
  // Used up in order: the first purchase is cancelled, the second fails.
  store->outcomes = {ScriptedPurchaseOutcome::Cancel, ScriptedPurchaseOutcome::Failure};
  auto* pack = Open<PopupBoosterPack>(PopupType::PopupBoosterPackVBomb);
  ASSERT_NE(pack, nullptr);
  Buy(pack);
  app.h().Step(6);
  EXPECT_EQ(PlayerDataManager::Instance()->PayCount, 0);
  // A cancel leaves the step at the click, and the same pack object is used for the second try
  // below.
  EXPECT_EQ(pack->purchaseReachedStep, AppEventManager::PurchaseReachedStep::ClickedPurchaseButton);
  EXPECT_EQ(AppEventManager::Instance()->sent.back(), "PURCHASE_FUNNEL_CANCELED_M_1");
  EXPECT_EQ(PlayerPrefs::GetInt("BuyBoosterV2VBomb", 0), 0);
  app.h().Step(30);
  Buy(pack);
  app.h().Step(6);
  EXPECT_EQ(Popup(), static_cast<int>(PopupType::PopupInAppPurchaseFailed));
}

TEST_F(Packs, CalendarPackInItsWindowSoldOnceWithItsCountdown) {
  // Two minutes before the window shuts at 12/31 00:00, which the countdown shows as 02:00.
  WallClock::Set(sys_days(year{2026} / 12 / 30) + hours(23) + minutes(58));
  // A purchase mark left in the prefs would keep the pack from being offered.
  PlayerPrefs::DeleteKey("BuyPackageChristmas");
  ASSERT_TRUE(PeriodEventData::CheckAndOpenPopup());
  app.h().Step(30);
  auto* pack = dynamic_cast<PopupPeriodEventPack*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->TextRemainTime->text(), "02:00");
  EXPECT_EQ(pack->TextDiscountRate->text(), "60% off");
  EXPECT_EQ(pack->TextOldPrice->text(), "USD 24.98") << "a price shows in cents";
  WallClock::Advance(minutes(5));  // past the end while open
  app.h().Step(2);
  // The countdown stops at zero instead of going negative, and the pack stays open past its end.
  EXPECT_EQ(pack->TextRemainTime->text(), "00:00");
  // Back inside the window before buying, so the purchase is not made on an expired offer.
  WallClock::Set(sys_days(year{2026} / 12 / 24));
  auto* pd = PlayerDataManager::Instance();
  Buy(pack);
  ASSERT_TRUE(app.h().StepUntil([&] { return pd->PayCount == 1; }, 20));
  EXPECT_EQ(pd->Coin(), 100);
  EXPECT_FALSE(pd->EnabledDoubleShopCoin);
  EXPECT_TRUE(PeriodEventData::AlreadyBuyPeriodEventPack(PeriodEvent::Christmas));
  EXPECT_EQ(UIManager::Instance()->CoinLayerDepth(), 1);
  // Never again, not even next December.
  WallClock::Set(sys_days(year{2027} / 12 / 24));
  // The date is inside the 2027 window, so only the purchase mark, which does not depend on the
  // year, can refuse the offer.
  EXPECT_FALSE(PeriodEventData::CheckAndOpenPopup());
}

TEST_F(Packs, ClosingTheCalendarPackOffersTheStarterPackToANonPayerFromLevelFifty) {
  WallClock::Set(sys_days(year{2026} / 12 / 22));
  PlayerPrefs::DeleteKey("BuyPackageChristmas");
  auto* pd = PlayerDataManager::Instance();
  pd->CurrentLevelNo = 50;
  ASSERT_TRUE(PeriodEventData::CheckAndOpenPopup());
  app.h().Step(30);
  // No frame is stepped before the next check, so the starter pack has to be open by the time this
  // call returns.
  PopupManager::Instance()->CurrentPopup->OnEventClose();
  EXPECT_EQ(Popup(), static_cast<int>(PopupType::PopupStarterPack));
  // The unbought calendar pack sent its conversion event on the way out.
  EXPECT_EQ(AppEventManager::Instance()->sent.back(), "PURCHASE_FUNNEL_CONVERSION_RATE_M_1");
}

}  // namespace
}  // namespace zoble

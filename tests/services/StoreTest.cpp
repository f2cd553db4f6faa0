/*
 * Drives the purchase manager against a scripted store controller, from start-up through buying to
 * bookkeeping. A factory hands the manager its controller, and both the start and the purchase
 * results arrive on later frames, so the tests step the harness before they check an outcome. A
 * true return from BuyProduct means only that a purchase began; the success or failure action
 * tells how it ended. Effects are then read from the controller's lists, the player's spending
 * total and the attribution events.
 */
#include <gtest/gtest.h>

#include "data/PlayerDataManager.h"
#include "services/AdNetworkManager.h"
#include "services/Attribution.h"
#include "services/IAPManager.h"
#include "support/Harness.h"

namespace zoble {
namespace {

using Type = IAPManager::StoreProductType;
using Outcome = ScriptedPurchaseOutcome;

/// A store started with the scripted controller; `store` is the controller the manager uses.
class StoreFixture : public ::testing::Test {
 protected:
  test::Harness h;
  ScriptedStoreController* store = nullptr;
  // Runs inside the factory, before the manager sees the controller, so a test must set it before
  // calling Start.
  std::function<void(ScriptedStoreController&)> prepare;

  void Start() {
    IAPManager::controllerFactory = [this] {
      auto c = std::make_unique<ScriptedStoreController>();
      store = c.get();
      if (prepare) prepare(*c);
      return c;
    };
    // The first call creates the manager, so the factory has to be in place by now; the two frames
    // let the start complete.
    IAPManager::Instance();
    h.Step(2);
  }
  // The factory is static and captures this fixture, so it must not outlive the test.
  void TearDown() override { IAPManager::controllerFactory = nullptr; }
  IAPManager* Iap() { return IAPManager::Instance(); }
};

// Sets no controller factory, so the table can be checked without a store. Despite its name,
// priceDollar holds cents as text: "599" stands for 5.99.
TEST(StoreCatalogue, TwentyOneProductsWithTheirListPrices) {
  test::Harness h;
  IAPManager* iap = IAPManager::Instance();
  ASSERT_EQ(IAPManager::ProductCount, 21);
  struct Row {
    Type type;
    const char* id;
    const char* cents;
  };
  const Row rows[] = {
      {Type::Coin1, "jewelstore_coin_1_kvl", "599"},          {Type::Coin5, "jewelstore_coin_5_kvl", "4999"},
      {Type::StarterPack, "pack_starter_kvl", "299"},         {Type::BoosterPackBomb, "pack_bomb_kvl", "1200"},
      {Type::BoosterPackHBomb, "pack_column_kvl", "660"},     {Type::BoosterPackVBomb, "pack_row_kvl", "660"},
      {Type::PeriodEventChristmasPack, "christmas_pack_kvl", "999"}, {Type::CoinPackage_5, "vvip_bundle_kvl", "9999"},
      {Type::StepPackage_1, "step_package_1_kvl", "299"},     {Type::StepPackage_5, "step_package_5_kvl", "1999"},
  };
  for (const auto& r : rows) {
    // The enum value is the index into both arrays, so reordering either side would pair a product
    // with the wrong id or price.
    const auto i = static_cast<size_t>(r.type);
    EXPECT_EQ(iap->productIds[i], r.id);
    EXPECT_EQ(iap->priceDollar[i], r.cents);
  }
  EXPECT_EQ(iap->m_SelectedItemIndex, -1);
  // No store service on this machine: nothing is offered and nothing can be bought.
  EXPECT_FALSE(iap->IsStoreInitialized);
  EXPECT_EQ(iap->GetProduct(0), nullptr);
  EXPECT_FALSE(iap->BuyProduct(0, [](const PurchaseEventArgs&) {}, [](PurchaseFailureReason) {}));
  EXPECT_FALSE(static_cast<bool>(iap->actionPurchaseSuccess));
}

// In these cases a blank is added just when the first character is not a digit and the second one
// is: "$0.99" is split, while "US$0.99" and a lone "$" stay as they are.
TEST(StorePriceText, BlankAfterALeadingSignCountedInCodePoints) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The literals are split after the sign because a hex escape takes in every hex digit that
  // follows; joined, the 1 of "1.99" would become part of the last byte.
  const Case cases[] = {
      {"$0.99", "$ 0.99"},  {"US$0.99", "US$0.99"}, {"0,99 \xe2\x82\xac", "0,99 \xe2\x82\xac"},
      {"$", "$"},           {"12.00", "12.00"},     {"", ""},
      // The euro and pound signs are several bytes but one character.
      {"\xe2\x82\xac" "1.99", "\xe2\x82\xac 1.99"}, {"\xc2\xa3" "3", "\xc2\xa3 3"}, {"\xe2\x82\xac", "\xe2\x82\xac"},
  };
  for (const auto& c : cases) EXPECT_EQ(IAPManager::GetPrettyLocalizedPriceString(c.in), c.out) << c.in;
}

TEST_F(StoreFixture, StartsOnALaterFrameAndBuysWithBookkeeping) {
  // Sets the factory here instead of calling Start, which steps the frames itself and would hide
  // the state right after Instance.
  IAPManager::controllerFactory = [this] {
    auto c = std::make_unique<ScriptedStoreController>();
    store = c.get();
    return c;
  };
  IAPManager::Instance();
  EXPECT_FALSE(Iap()->IsStoreInitialized);  // never inside the call
  h.Step(2);
  ASSERT_TRUE(Iap()->IsStoreInitialized);
  EXPECT_EQ(Iap()->m_SelectedItemIndex, 0);
  ASSERT_NE(Iap()->GetProduct(static_cast<int>(Type::BoosterPackHBomb)), nullptr);
  EXPECT_EQ(Iap()->GetProduct(static_cast<int>(Type::BoosterPackHBomb))->localizedPriceString, "$6.60");

  auto* pd = PlayerDataManager::Instance();
  pd->PayTotalDollar = 0;
  // Starts above zero so that the reset made by a paid purchase can be seen.
  AdNetworkManager::Instance()->GameClearedCountForAD = 4;
  Attribution::SentEvents().clear();
  std::vector<std::string> seen;
  ASSERT_TRUE(Iap()->BuyProduct(static_cast<int>(Type::BoosterPackHBomb), [&](const PurchaseEventArgs& e) {
    seen.push_back("success " + e.purchasedProduct.id);
    // The spend is booked after the seller's grant.
    EXPECT_FLOAT_EQ(pd->PayTotalDollar, 0.f);
  }, [&](PurchaseFailureReason) { seen.push_back("fail"); }));
  EXPECT_TRUE(seen.empty());
  ASSERT_EQ(store->initiated, std::vector<std::string>{"pack_column_kvl"});
  h.Step(2);
  ASSERT_EQ(seen, std::vector<std::string>{"success pack_column_kvl"});
  EXPECT_NEAR(pd->PayTotalDollar, 6.60f, 1e-4);
  EXPECT_EQ(AdNetworkManager::Instance()->GameClearedCountForAD, 0);
  ASSERT_EQ(Attribution::SentEvents().size(), 1u);
  const auto& ev = Attribution::SentEvents()[0];
  EXPECT_EQ(ev.name, "af_purchase");
  ASSERT_EQ(ev.values.size(), 5u);
  EXPECT_EQ(ev.values[0], (std::pair<std::string, std::string>{"af_currency", "USD"}));
  // Revenue is sent in dollars without trailing zeros: 660 cents becomes "6.6", while the store's
  // own text is "$6.60".
  EXPECT_EQ(ev.values[1], (std::pair<std::string, std::string>{"af_revenue", "6.6"}));
  EXPECT_EQ(ev.values[3], (std::pair<std::string, std::string>{"af_content_id", "pack_column_kvl"}));
  EXPECT_EQ(store->consumed.size(), 1u);
  // The kept actions are gone after use.
  EXPECT_FALSE(static_cast<bool>(Iap()->actionPurchaseSuccess));
  EXPECT_FALSE(static_cast<bool>(Iap()->actionPurchaseFail));
}

TEST_F(StoreFixture, CancelAndFailureReachOnlyTheFailureActionWithTheirReason) {
  Start();
  store->outcomes = {Outcome::Cancel, Outcome::Failure};
  std::vector<PurchaseFailureReason> reasons;
  int successes = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Iap()->BuyProduct(1, [&](const PurchaseEventArgs&) { ++successes; },
                                  [&](PurchaseFailureReason r) { reasons.push_back(r); }));
    // Each purchase must be answered before the next begins, since a second one in flight is
    // refused.
    h.Step(2);
  }
  EXPECT_EQ(successes, 0);
  ASSERT_EQ(reasons.size(), 2u);
  EXPECT_EQ(reasons[0], PurchaseFailureReason::UserCancelled);
  EXPECT_NE(reasons[1], PurchaseFailureReason::UserCancelled);
  EXPECT_FLOAT_EQ(PlayerDataManager::Instance()->PayTotalDollar, 0.f);
  EXPECT_FALSE(Iap()->m_PurchaseInProgress);
}

TEST_F(StoreFixture, SecondPurchaseIsRefusedWhileOneIsInFlight) {
  Start();
  std::vector<std::string> seen;
  ASSERT_TRUE(Iap()->BuyProduct(0, [&](const PurchaseEventArgs&) { seen.push_back("first"); }, nullptr));
  // The refusal is complete: the call returns false, its action is never kept, and the
  // controller's initiated list gets no second entry.
  EXPECT_FALSE(Iap()->BuyProduct(4, [&](const PurchaseEventArgs&) { seen.push_back("second"); }, nullptr));
  h.Step(2);
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
  EXPECT_EQ(store->initiated, std::vector<std::string>{"jewelstore_coin_1_kvl"});
  EXPECT_NEAR(PlayerDataManager::Instance()->PayTotalDollar, 5.99f, 1e-4);
  // Once answered, the next one goes.
  EXPECT_TRUE(Iap()->BuyProduct(4, [&](const PurchaseEventArgs&) { seen.push_back("second"); }, nullptr));
  h.Step(2);
  EXPECT_EQ(seen.back(), "second");
}

TEST_F(StoreFixture, PurchasePendingAtStartIsNeitherConsumedNorBooked) {
  prepare = [](ScriptedStoreController& c) { c.pendingAtStart = {"vvip_bundle_kvl"}; };
  // The event list is static, so it is emptied before Start; whatever the start itself sends would
  // then show up below.
  Attribution::SentEvents().clear();
  Start();
  ASSERT_TRUE(Iap()->IsStoreInitialized);
  EXPECT_TRUE(store->consumed.empty());
  EXPECT_EQ(store->leftPending.size(), 1u);
  EXPECT_FLOAT_EQ(PlayerDataManager::Instance()->PayTotalDollar, 0.f);
  EXPECT_TRUE(Attribution::SentEvents().empty());
  // A later purchase of its own is still paid and booked at its own price.
  int grants = 0;
  // This product costs 2.99. Had the pending 99.99 bundle been booked along with it, the total
  // would be 102.98.
  ASSERT_TRUE(Iap()->BuyProduct(5, [&](const PurchaseEventArgs&) { ++grants; }, nullptr));
  h.Step(2);
  EXPECT_EQ(grants, 1);
  EXPECT_NEAR(PlayerDataManager::Instance()->PayTotalDollar, 2.99f, 1e-4);
}

// A product the store does not know gives null, while one it knows but cannot sell gives an object
// with availableToPurchase false, so a caller has to check both.
TEST_F(StoreFixture, MissingAndUnavailableProducts) {
  prepare = [](ScriptedStoreController& c) {
    c.missing = {"christmas_pack_kvl"};
    c.unavailable = {"jewelstore_coin_3_kvl"};
  };
  Start();
  EXPECT_EQ(Iap()->GetProduct(static_cast<int>(Type::PeriodEventChristmasPack)), nullptr);
  ASSERT_NE(Iap()->GetProduct(2), nullptr);
  EXPECT_FALSE(Iap()->GetProduct(2)->availableToPurchase);
  EXPECT_EQ(Iap()->GetProduct(-1), nullptr);
  // Valid indices run from 0 to 20, so 21 is the first one past the end.
  EXPECT_EQ(Iap()->GetProduct(21), nullptr);
  EXPECT_FALSE(Iap()->BuyProduct(21, nullptr, nullptr));
}

TEST_F(StoreFixture, FailedStartIsOnlyRecordedAndCanBeRetried) {
  prepare = [](ScriptedStoreController& c) { c.failInitialize = true; };
  Start();
  EXPECT_FALSE(Iap()->IsStoreInitialized);
  EXPECT_TRUE(Iap()->IsStoreInitFailed);
  store->failInitialize = false;
  // The retry works on the same controller: a new one from the factory would pass through prepare,
  // have failInitialize set again and fail once more.
  Iap()->Initialize();
  h.Step(2);
  EXPECT_TRUE(Iap()->IsStoreInitialized);
  EXPECT_FALSE(Iap()->IsStoreInitFailed);
}

}  // namespace
}  // namespace zoble

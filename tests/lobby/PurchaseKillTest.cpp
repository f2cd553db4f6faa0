// Purchases against a game killed at any moment: a child process runs the real purchase flows (coin row,
// bundle row, booster pack) with the scripted store and is killed -9, either by itself right after a
// purchase's grant or by the parent at a random moment. The store it leaves must hold whole purchases
// only: coins, items and the pay record of every purchase it finished, and never a grant without its
// pay record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "data/PlayerDataManager.h"
#include "engine/PlayerPrefs.h"
#include "services/IAPManager.h"
#include "support/app/AppFixture.h"
#include "ui/DataHooks.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/popups/shop/PopupPacks.h"
#include "ui/popups/shop/PopupShopCoin.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

/// What the player owns and the pay record, as the store or the running game holds them.
struct Owned {
  int payCount = 0, coins = 0, payCents = 0, doubleShop = 0, stepIndex = 0, payDateSet = 0;
  std::array<int, 8> boosters{};
  bool operator==(const Owned&) const = default;
};

std::string Describe(const Owned& o) {
  std::string s = "count " + std::to_string(o.payCount) + " coins " + std::to_string(o.coins) + " cents " +
                  std::to_string(o.payCents) + " double " + std::to_string(o.doubleShop) + " step " +
                  std::to_string(o.stepIndex) + " dated " + std::to_string(o.payDateSet) + " boosters";
  for (int b : o.boosters) s += " " + std::to_string(b);
  return s;
}

Owned InGame() {
  auto* pd = PlayerDataManager::Instance();
  Owned o;
  o.payCount = pd->PayCount;
  o.coins = pd->Coin();
  o.payCents = static_cast<int>(std::lround(pd->PayTotalDollar * 100));
  o.doubleShop = pd->EnabledDoubleShopCoin ? 1 : 0;
  o.stepIndex = pd->StepPackageIndex;
  o.payDateSet = pd->LastPayUnixTimeStamp != 0 ? 1 : 0;
  for (int t = 0; t < 8; ++t) o.boosters[static_cast<size_t>(t)] = pd->BoosterCount[t];
  return o;
}

Owned Stored() {
  Owned o;
  o.payCount = PlayerPrefs::GetInt("P_Count", 0);
  o.coins = PlayerPrefs::GetInt("CCC", 0);
  o.payCents = static_cast<int>(std::lround(PlayerPrefs::GetFloat("P_Total", 0) * 100));
  o.doubleShop = PlayerPrefs::GetInt("P_DoubleShop", 0);
  o.stepIndex = PlayerPrefs::GetInt("StepP_Index", 0);
  o.payDateSet = PlayerPrefs::GetInt("P_Date", 0) != 0 ? 1 : 0;
  for (int t = 0; t < 8; ++t) o.boosters[static_cast<size_t>(t)] = PlayerPrefs::GetInt("Booster_" + std::to_string(t), 1);
  return o;
}

enum class Sale { CoinRow, Bundle, Pack };

// The child: boots the game on the folder, then buys forever, cycling through the three sales from
// `first`. After each purchase it reports what the game holds; with `selfKillAfter` > 0 it kills itself
// right after that purchase's grant, before it reports.
[[noreturn]] void BuyUntilKilled(const std::string& dir, int writeFd, Sale first, int selfKillAfter) {
  test::HarnessOptions o;
  o.dataDir = dir;
  {
    UIManager::holdOnUpdateCoin = false;
    IAPManager::controllerFactory = [] { return std::make_unique<ScriptedStoreController>(); };
    AppRun app(o);
    if (!app.BootToLobby()) _exit(2);
    DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
    if (!app.h().StepUntil([] { return IAPManager::Instance()->IsStoreInitialized; }, 20)) _exit(3);
    auto report = [writeFd] {
      const Owned now = InGame();
      if (write(writeFd, &now, sizeof now) != static_cast<ssize_t>(sizeof now)) _exit(4);
    };
    report();
    auto* pm = PopupManager::Instance();
    for (int n = 0;; ++n) {
      const Sale sale = static_cast<Sale>((static_cast<int>(first) + n) % 3);
      pm->CloseAllPopup(false);
      if (!app.h().StepUntil([] { return PurchaseFlow::CanStart() && !UIManager::Instance()->IsModalLoading; }, 600))
        _exit(5);
      GameObject* buy = nullptr;
      if (sale == Sale::Pack) {
        pm->Open(PopupType::PopupBoosterPackHammer, true);
        app.h().Step(20);
        if (auto* pack = dynamic_cast<PackPopup*>(pm->CurrentPopup.get()))
          buy = AppRun::FindPath(pack->gameObject()->name() + "/Panel/ButtonBuy");
      } else {
        pm->OpenPopupShopCoin();
        app.h().Step(30);
        if (auto* shop = dynamic_cast<PopupShopCoin*>(pm->CurrentPopup.get())) {
          if (sale == Sale::CoinRow && shop->listItem[0].ButtonBuy) buy = shop->listItem[0].ButtonBuy->gameObject();
          if (sale == Sale::Bundle && shop->shopCoinPackageBehavior[0] && shop->shopCoinPackageBehavior[0]->ButtonPurchase)
            buy = shop->shopCoinPackageBehavior[0]->ButtonPurchase->gameObject();
        }
      }
      if (!buy) _exit(6);
      const int before = PlayerDataManager::Instance()->PayCount;
      app.Tap(buy);
      if (!app.h().StepUntil([before] { return PlayerDataManager::Instance()->PayCount > before; }, 60)) _exit(7);
      if (n + 1 == selfKillAfter) kill(getpid(), SIGKILL);
      report();
    }
  }
}

TEST(PurchaseKill, AKilledGameKeepsWholePurchasesOnly) {
  test::Harness parent;
  const std::string dir = parent.dataDir();
  std::mt19937 rng(2718);
  constexpr int kTrials = 120;
  int selfKilled = 0, withPurchases = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const Sale first = static_cast<Sale>(trial % 3);
    // Half the trials die right after a chosen purchase's grant; the others at a random moment.
    const int selfKillAfter = trial % 2 == 0 ? 1 + (trial / 2) % 4 : 0;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      BuyUntilKilled(dir, fds[1], first, selfKillAfter);
    }
    close(fds[1]);
    std::vector<Owned> reports;
    Owned r;
    ASSERT_EQ(read(fds[0], &r, sizeof r), static_cast<ssize_t>(sizeof r)) << "the child did not boot";
    reports.push_back(r);
    if (selfKillAfter == 0) {
      usleep(std::uniform_int_distribution<int>(0, 40000)(rng));
      kill(pid, SIGKILL);
    }
    while (read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) reports.push_back(r);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
    if (selfKillAfter) ++selfKilled;

    PlayerPrefs::Reload();
    const Owned stored = Stored();
    const Owned& last = reports.back();
    if (stored.payCount > 0) ++withPurchases;
    if (selfKillAfter) {
      // Died right after the grant of purchase `selfKillAfter`, before reporting it: that purchase is whole
      // in the store.
      EXPECT_EQ(stored.payCount, last.payCount + 1) << Describe(stored) << " | " << Describe(last);
    }
    ASSERT_GE(stored.payCount, last.payCount) << "a finished purchase was lost: " << Describe(stored);
    ASSERT_LE(stored.payCount, last.payCount + 1) << Describe(stored);
    if (stored.payCount == last.payCount) {
      EXPECT_EQ(stored, last) << "stored " << Describe(stored) << " | in game " << Describe(last);
    } else {
      // The purchase after the last report: its grant and its whole pay record are there.
      EXPECT_GT(stored.coins, last.coins) << Describe(stored);
      EXPECT_GT(stored.payCents, last.payCents) << Describe(stored);
      EXPECT_EQ(stored.payDateSet, 1);
      for (size_t t = 0; t < 8; ++t) EXPECT_GE(stored.boosters[t], last.boosters[t]) << t;
    }
    if (HasFailure()) break;
  }
  EXPECT_EQ(selfKilled, kTrials / 2);
  EXPECT_GT(withPurchases, kTrials / 2);
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

// A game in the background may be ended by the system without a quit: what waits for the next save
// (here the step-sale pack's index, written without a save of its own) is saved when the game goes there.
TEST(KilledGame, GoingToTheBackgroundSavesWhatWaitsForASave) {
  test::Harness parent;
  const std::string dir = parent.dataDir();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    test::HarnessOptions o;
    o.dataDir = dir;
    AppRun app(o);
    if (!app.BootToLobby()) _exit(2);
    PlayerDataManager::Instance()->IncStepPackageIndex();
    app.h().Step(5);
    app.h().engine().SetApplicationPaused(true);
    app.h().Step(1);
    const char c = 1;
    if (write(fds[1], &c, 1) != 1) _exit(4);
    for (;;) pause();
  }
  close(fds[1]);
  char c = 0;
  ASSERT_EQ(read(fds[0], &c, 1), 1) << "the child did not reach the background";
  close(fds[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("StepP_Index", 0), 1);
}

}  // namespace
}  // namespace zoble

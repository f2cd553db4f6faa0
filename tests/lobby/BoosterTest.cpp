// The boosters of the in-game bar, used through the real game: the bar's buttons and taps on the board's
// cells are pointer events, the level is a catalogue level started from the lobby.
#include <gtest/gtest.h>

#include "board/BlockInterface.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SpawnStringTypes.h"
#include "data/PlayerDataManager.h"
#include "data/Store.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "net/IRVManager.h"
#include "ui/DataHooks.h"
#include "play/Booster.h"
#include "play/ControlAssistant.h"
#include "play/GameMain.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/ingame/BoosterGuide.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/ingame/InGameUIOrientation.h"
#include "ui/popups/ingame/PopupInGameItemStore.h"
#include "ui/popups/levelflow/PopupBonusLevelClearReward.h"
#include "ui/popups/shop/PopupPacks.h"
#include "services/IAPManager.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;
using BT = BoosterType;

// Seven columns, no line of three, a few moves; the goal is far off so the level stays in play.
const std::vector<std::string> kBoard = {"ROYGBPR", "OYGBPRO", "ROYGBPR", "GBPROYG", "YGRBPOY", "BPROYGB"};

int Popup() { return static_cast<int>(PopupManager::Instance()->CurrentPopupType); }
PlayerDataManager& Pd() { return *PlayerDataManager::Instance(); }

struct BoosterRun {
  AppRun app;

  bool Start(int stock = 2, int coins = 0, const std::vector<std::string>& board = kBoard) {
    if (!app.BootToLobby()) return false;
    AppRun::PutLevel(1, board, 20, "N1:99");
    for (int& c : Pd().BoosterCount) c = stock;
    Pd().SetCoin(coins);
    app.h().Step(5);
    if (!app.StartCurrentLevel()) return false;
    return Settle();
  }
  bool Settle(int frames = 1500) {
    return app.h().StepUntil(
        [] {
          GameMain* gm = GameMain::main;
          return gm && gm->isPlaying && gm->isTurnResultEnd && gm->CanIWait();
        },
        frames);
  }
  GameObject* Button(BT type) {
    auto* panel = CPanelGameUI::Instance();
    auto& body = *panel->varPortrait;
    for (size_t i = 0; i < body.boosterTypes.size(); ++i)
      if (body.boosterTypes[i] == static_cast<int>(type)) return body.boosterUI[i];
    return nullptr;
  }
  Booster* Of(BT type) {
    GameObject* b = Button(type);
    auto* bb = b ? b->GetComponent<ButtonBooster>() : nullptr;
    return bb ? bb->booster.get() : nullptr;
  }
  void Press(BT type) { app.Tap(Button(type)); }
  void TapCell(int x, int y) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(BoardManager::main->GetSlotPosition(x, y));
    Input::InjectPointerDown({s.x, s.y});
    app.h().Step();
    Input::InjectPointerUp({s.x, s.y});
    app.h().Step();
  }
  /// Arms a booster and waits for its quiet-board wait to pass.
  void Arm(BT type) {
    Press(type);
    app.h().Step(12);
  }
  void BackKey() {
    Input::InjectKeyDown(KeyCode::Escape);
    app.h().Step();
    Input::InjectKeyUp(KeyCode::Escape);
    app.h().Step();
  }
  static bool CountersZero() {
    GameMain* gm = GameMain::main;
    return gm && gm->animate == 0 && gm->matching == 0 && gm->rolling == 0 && gm->gravity == 0 &&
           gm->fillingMilkEffectCount == 0 && gm->throwingMoveEffectCount == 0;
  }
};

TEST(Boosters, EachOfTheFiveIsUsedOnceTheStockDropsByOneAndNoMoveIsSpent) {
  BoosterRun r;
  ASSERT_TRUE(r.Start(2));
  const int moves = GameMain::main->MoveCount();
  const struct {
    BT type;
    int x, y;
  } uses[] = {{BT::Hammer, 3, 2}, {BT::HBomb, 2, 4}, {BT::VBomb, 5, 1}, {BT::CandyPack, 3, 3}, {BT::Shuffle, -1, -1}};
  for (const auto& u : uses) {
    SCOPED_TRACE(Booster::TypeName(u.type));
    const int before = Pd().BoosterCount[static_cast<int>(u.type)];
    r.Press(u.type);
    if (u.x >= 0) {
      Booster* b = r.Of(u.type);
      ASSERT_NE(b, nullptr);
      r.app.h().Step(12);
      EXPECT_TRUE(b->onSelect);
      EXPECT_TRUE(b->guide && b->guide->gameObject()->activeSelf());
      r.TapCell(u.x, u.y);
    }
    const int t = static_cast<int>(u.type);
    ASSERT_TRUE(r.app.h().StepUntil([t, before] { return Pd().BoosterCount[t] == before - 1; }, 400));
    r.app.h().Step(30);
    ASSERT_TRUE(r.Settle(3000));
    EXPECT_EQ(Pd().BoosterCount[static_cast<int>(u.type)], before - 1);
    EXPECT_EQ(GameMain::main->MoveCount(), moves);
    EXPECT_FALSE(r.Of(u.type)->onSelect);  // idle again: the next tap is an ordinary one
    EXPECT_TRUE(BoosterRun::CountersZero());
    EXPECT_FALSE(r.Of(u.type)->guide->gameObject()->activeSelf());
  }
  EXPECT_FALSE(BoosterMagicHammer::isMagicHammerUsing);
  EXPECT_EQ(CPanelGameUI::Instance()->currentMoveCount(), moves);
}

// A red piece in a chocolate jail at (2, 4).
const std::vector<std::string> kJailBoard = {"ROYGBPR", "OYJBPRO", "ROYGBPR", "GBPROYG", "YGRBPOY", "BPROYGB"};

TEST(Boosters, DroppedBoostersHitAnObstacleOnceAndKeepThePieceUnderItOrABringDownPiece) {
  const struct {
    BT type;
    bool jail;  ///< on the jailed cell, else on a bring-down piece at (4, 2)
  } cases[] = {{BT::HBomb, true}, {BT::VBomb, true}, {BT::CandyPack, true}, {BT::HBomb, false}, {BT::VBomb, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Booster::TypeName(c.type) + (c.jail ? " on a jail" : " on a bring-down piece"));
    BoosterRun r;
    ASSERT_TRUE(r.Start(1, 0, kJailBoard));
    BoardManager* bm = BoardManager::main;
    const int x = c.jail ? 2 : 4, y = c.jail ? 4 : 2;
    Slot* s = bm->GetSlot(x, y);
    ASSERT_TRUE(s && s->GetChip());
    ASSERT_EQ(s->GetBlock() != nullptr, c.jail);
    Ref<Chip> kept(s->GetChip());
    if (!c.jail) kept->chipType = ChipType::BringDown;
    const int score = GameMain::main->score;
    r.Arm(c.type);
    r.TapCell(x, y);
    const int t = static_cast<int>(c.type);
    ASSERT_TRUE(r.app.h().StepUntil([t] { return Pd().BoosterCount[t] == 0; }, 400));
    ASSERT_TRUE(r.Settle(3000));
    EXPECT_GT(GameMain::main->score, score);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->destroing);
    ASSERT_NE(kept->GetSlot(), nullptr);
    if (c.jail) {
      EXPECT_EQ(bm->GetSlot(x, y)->GetBlock(), nullptr);  // one hit opens a jail
      EXPECT_EQ(kept->GetSlot()->x, x);
    } else {
      EXPECT_EQ(kept->chipType, ChipType::BringDown);
    }
    EXPECT_TRUE(BoosterRun::CountersZero());
  }
}

TEST(Boosters, ASecondPressDisarmsAndKeepsTheStock) {
  BoosterRun r;
  ASSERT_TRUE(r.Start(1));
  r.Arm(BT::Hammer);
  Booster* hammer = r.Of(BT::Hammer);
  ASSERT_TRUE(hammer->onSelect);
  EXPECT_TRUE(BoosterMagicHammer::isMagicHammerUsing);
  r.Press(BT::Hammer);
  r.app.h().Step(5);
  EXPECT_FALSE(hammer->onSelect);
  EXPECT_FALSE(BoosterMagicHammer::isMagicHammerUsing);
  EXPECT_EQ(Pd().BoosterCount[0], 1);
  // A tap on the board now is an ordinary one: nothing is crushed, nothing is taken.
  const int score = GameMain::main->score;
  r.TapCell(3, 3);
  r.app.h().Step(20);
  EXPECT_EQ(GameMain::main->score, score);
  EXPECT_EQ(Pd().BoosterCount[0], 1);
}

TEST(Boosters, TheBackKeyCancelsAnArmedBoosterAndRunsTheCancelOfEveryOne) {
  BoosterRun r;
  ASSERT_TRUE(r.Start(1));
  r.Arm(BT::VBomb);
  ASSERT_TRUE(r.Of(BT::VBomb)->onSelect);
  r.BackKey();
  EXPECT_FALSE(r.Of(BT::VBomb)->onSelect);
  EXPECT_EQ(Pd().BoosterCount[static_cast<int>(BT::VBomb)], 1);
  EXPECT_FALSE(CPanelGameUI::Instance()->isPlayingBoosterItem);
  // The quit popup takes the same key press; closing it plays on.
  if (Popup() == static_cast<int>(PopupType::PopupGameQuit)) {
    r.app.h().Step(60);
    PopupManager::Instance()->CurrentPopup->OnEventClose();
    r.app.h().Step(30);
  }
  // With nothing armed the key still clears the panel's flag.
  CPanelGameUI::Instance()->isPlayingBoosterItem = true;
  r.BackKey();
  EXPECT_FALSE(CPanelGameUI::Instance()->isPlayingBoosterItem);
}

TEST(Boosters, TheHammerAsksTheCellAndStaysArmedAfterARefusal) {
  BoosterRun r;
  ASSERT_TRUE(r.Start(1));
  BoardManager* bm = BoardManager::main;
  // Table: what is in the cell -> may the hammer crush it.
  Slot* s = bm->GetSlot(3, 2);
  ASSERT_TRUE(s && s->GetChip());
  EXPECT_TRUE(BoosterMagicHammer::CheckCanCrush(s));
  const ChipType plain = s->GetChip()->chipType;
  for (ChipType t : {ChipType::BringDown, ChipType::CandyChip}) {
    s->GetChip()->chipType = t;
    EXPECT_FALSE(BoosterMagicHammer::CheckCanCrush(s)) << static_cast<int>(t);
  }
  for (ChipType t : {ChipType::HBomb, ChipType::SimpleBomb, ChipType::RainbowBomb}) {
    s->GetChip()->chipType = t;
    EXPECT_TRUE(BoosterMagicHammer::CheckCanCrush(s)) << static_cast<int>(t);
  }
  s->GetChip()->chipType = plain;
  s->canBeCrush = false;
  EXPECT_FALSE(BoosterMagicHammer::CheckCanCrush(s));
  s->canBeCrush = true;
  EXPECT_FALSE(BoosterMagicHammer::CheckCanCrush(nullptr));

  // Through the input path: a refused cell shows the refusal and keeps the hammer armed.
  Slot* bringDown = bm->GetSlot(1, 1);
  bringDown->GetChip()->chipType = ChipType::BringDown;
  r.Arm(BT::Hammer);
  const int score = GameMain::main->score;
  r.TapCell(1, 1);
  r.app.h().Step(10);
  EXPECT_TRUE(r.Of(BT::Hammer)->onSelect);
  EXPECT_TRUE(GameMain::main->isPlaying);
  EXPECT_EQ(GameMain::main->score, score);
  EXPECT_EQ(Pd().BoosterCount[0], 1);
  // A tap outside every cell leaves it armed too.
  r.app.Tap(AppRun::FindPath("UIGame/Portrait/TopInfo"));
  r.app.h().Step(5);
  EXPECT_TRUE(r.Of(BT::Hammer)->onSelect);
  // An accepted cell is struck.
  r.TapCell(3, 2);
  ASSERT_TRUE(r.app.h().StepUntil([] { return !GameMain::main->isPlaying; }, 100));
  ASSERT_TRUE(r.Settle(3000));
  EXPECT_EQ(Pd().BoosterCount[0], 0);
  EXPECT_GT(GameMain::main->score, score);
}

TEST(Boosters, TheShuffleIsBoughtWithThreeCoinsWhenTheStockIsEmpty) {
  for (int coins : {3, 2}) {
    SCOPED_TRACE(coins);
    BoosterRun r;
    ASSERT_TRUE(r.Start(0, coins));
    r.Press(BT::Shuffle);
    if (coins >= 3) {
      EXPECT_EQ(Pd().Coin(), 0);
      EXPECT_EQ(Pd().BoosterCount[static_cast<int>(BT::Shuffle)], 1);  // for the duration
      EXPECT_EQ(Popup(), -1);
      ASSERT_TRUE(r.app.h().StepUntil([] { return !GameMain::main->isPlaying; }, 200));
      ASSERT_TRUE(r.Settle(3000));
      EXPECT_EQ(Pd().BoosterCount[static_cast<int>(BT::Shuffle)], 0);
      EXPECT_TRUE(BoosterRun::CountersZero());
    } else {
      // Too few coins: the coin shop is asked for, nothing is bought.
      EXPECT_EQ(Pd().Coin(), 2);
      EXPECT_EQ(Pd().BoosterCount[static_cast<int>(BT::Shuffle)], 0);
      EXPECT_FALSE(static_cast<BoosterShuffle*>(r.Of(BT::Shuffle))->usingBooster);
    }
  }
}

TEST(Boosters, AnEmptyBoosterOpensTheStoreThePackOfferOrTheConnectionLostPopup) {
  const struct {
    bool offline;
    int boughtBefore;
    PopupType expected;
  } cases[] = {{false, 1, PopupType::PopupInGameItemStore},
               {false, 0, PopupType::PopupBoosterPackHammer},
               {true, 1, PopupType::PopupConnectionLost}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.expected));
    BoosterRun r;
    ASSERT_TRUE(r.Start(0));
    store::SetInt("BuyBoosterV2Hammer", c.boughtBefore);
    auto saved = DataHooks::Get().CurrentNetStatus;
    const NetStatus status = c.offline ? NetStatus::Offline : NetStatus::NetVerified;
    DataHooks::Get().CurrentNetStatus = [status] { return status; };
    r.Press(BT::Hammer);
    r.app.h().Step(3);
    EXPECT_FALSE(r.Of(BT::Hammer)->onSelect);
    // The pack offer, when this build has one; otherwise the store sells the booster.
    const bool opened = Popup() == static_cast<int>(c.expected) ||
                        (c.expected == PopupType::PopupBoosterPackHammer &&
                         Popup() == static_cast<int>(PopupType::PopupInGameItemStore));
    EXPECT_TRUE(opened) << Popup();
    DataHooks::Get().CurrentNetStatus = saved;
  }
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

std::string BoosterShot(const char* name) { return std::string(ZOBLE_BINARY_DIR) + "/screenshots/" + name; }

TEST(Boosters, TheArmedHammerAndTheCandyPackRingsAreDrawn) {
  BoosterRun r;
  ASSERT_TRUE(r.Start(1));
  r.Arm(BT::Hammer);
  ASSERT_TRUE(r.app.Shot(BoosterShot("booster_armed_hammer.png")));
  r.Press(BT::Hammer);
  r.app.h().Step(5);
  r.Arm(BT::CandyPack);
  r.TapCell(3, 3);
  r.app.h().Step(20);
  ASSERT_TRUE(r.app.Shot(BoosterShot("booster_candypack_drop.png")));
  r.app.h().Step(102);
  ASSERT_TRUE(r.app.Shot(BoosterShot("booster_candypack_rings.png")));
  ASSERT_TRUE(r.app.h().StepUntil([] { return Pd().BoosterCount[1] == 0; }, 400));
  ASSERT_TRUE(r.Settle(3000));
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

/// Opens the item store for a booster through its empty button, online, after a pack was bought before.
PopupInGameItemStore* OpenStore(BoosterRun& r, BT type) {
  store::SetInt("BuyBoosterV2" + Booster::TypeName(type), 1);
  DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
  r.Press(type);
  r.app.h().Step(40);
  return dynamic_cast<PopupInGameItemStore*>(PopupManager::Instance()->CurrentPopup.get());
}

TEST(ItemStore, ShowsTheFourPacksOfTheBoosterWithTheirMarksAndSales) {
  BoosterRun r;
  ASSERT_TRUE(r.Start(0, 0));
  auto saved = DataHooks::Get().CurrentNetStatus;
  PopupInGameItemStore* store = OpenStore(r, BT::Hammer);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->listItems.size(), 4u);
  const struct {
    const char* count;
    const char* cost;
    const char* discount;  ///< empty: no badge
    int mark;              ///< 0: none
  } rows[] = {{"1", "12", "", 2}, {"3", "35", "16%\noff", 0}, {"6", "70", "27%\noff", 1}, {"10", "116", "30%\noff", 0}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ItemsInGameStore* row = store->listItems[i];
    EXPECT_EQ(row->TextCount->text(), rows[i].count);
    EXPECT_EQ(row->TextCost->text(), rows[i].cost);
    const bool sale = *rows[i].discount != 0;
    EXPECT_EQ(row->TextDiscount->gameObject()->activeSelf(), sale);
    if (sale) {
      EXPECT_EQ(row->TextDiscount->text(), rows[i].discount);
    }
    for (int m = 0; m < 2; ++m) EXPECT_EQ(row->ObjsMark[m]->activeSelf(), rows[i].mark == m + 1);
    for (int t = 0; t < 8; ++t) EXPECT_EQ(row->ObjsBoosterIcon[t]->activeSelf(), t == 0);
  }
  EXPECT_EQ(PopupInGameItemStore::Get1BoosterPrice(BT::CandyPack), 39);
  EXPECT_EQ(PopupInGameItemStore::Get1BoosterPrice(BT::HBomb), 19);
  EXPECT_EQ(PopupInGameItemStore::Get1BoosterPrice(BT::Shuffle), 0);
  EXPECT_TRUE(r.app.Shot(BoosterShot("item_store.png")));
  // Opened again for another booster: that booster's rows and title.
  store->OnEventClose();
  r.app.h().Step(30);
  store = OpenStore(r, BT::VBomb);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->listItems.size(), 4u);
  EXPECT_EQ(store->listItems[3]->TextCost->text(), "176");
  EXPECT_TRUE(store->listItems[0]->ObjsBoosterIcon[static_cast<int>(BT::VBomb)]->activeSelf());
  DataHooks::Get().CurrentNetStatus = saved;
}

TEST(ItemStore, ABuyTakesTheCoinsAndTheBoostersArriveWhenTheirFlightLands) {
  for (int coins : {176, 175}) {
    SCOPED_TRACE(coins);
    BoosterRun r;
    ASSERT_TRUE(r.Start(0, coins));
    auto saved = DataHooks::Get().CurrentNetStatus;
    PopupInGameItemStore* store = OpenStore(r, BT::VBomb);
    ASSERT_NE(store, nullptr);
    r.app.Tap(store->listItems[3]->ButtonBuy->gameObject());
    const int v = static_cast<int>(BT::VBomb);
    if (coins == 176) {
      EXPECT_EQ(Pd().Coin(), 0);
      EXPECT_EQ(Pd().BoosterCount[v], 0);  // still in the air
      EXPECT_NE(Popup(), static_cast<int>(PopupType::PopupInGameItemStore));
      ASSERT_TRUE(r.app.h().StepUntil([v] { return Pd().BoosterCount[v] == 10; }, 400));
      r.app.h().Step(60);
      EXPECT_EQ(Pd().BoosterCount[v], 10);
    } else {
      EXPECT_EQ(Pd().Coin(), 175);
      EXPECT_EQ(Pd().BoosterCount[v], 0);
      EXPECT_TRUE(AppRun::FindPath("PopupInGameItemStore") != nullptr);
    }
    DataHooks::Get().CurrentNetStatus = saved;
  }
}

TEST(BonusReward, TheDrawWalksTheWeightsInRowOrder) {
  const auto table = PopupBonusLevelClearReward::DefaultTable();
  int total = 0;
  for (const auto& r : table) total += r.prob;
  EXPECT_EQ(total, 1000);
  const std::pair<int, int> draws[] = {{0, 0},   {634, 0}, {635, 1}, {834, 1}, {835, 2},  {864, 2}, {865, 3},
                                       {866, 4}, {867, 5}, {874, 5}, {875, 6}, {879, 8},  {880, 9}, {919, 9},
                                       {920, 10}, {959, 10}, {960, 11}, {999, 11}};
  for (auto [d, row] : draws) EXPECT_EQ(PopupBonusLevelClearReward::RowOfDraw(table, d), row) << d;
}

TEST(BonusReward, AfterABonusLevelTheFirstBoxIsFreeTheNextCostThreeCoinsAndClosingOpensTheClearPopup) {
  BoosterRun r;
  ASSERT_TRUE(r.app.BootToLobby());
  AppRun::PutLevel(1, {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"}, 5, "N1:3");
  r.app.h().Step(5);
  ASSERT_TRUE(r.app.StartCurrentLevel());
  Pd().isBonusLevelClear = true;  // as the first clear of a tenth level leaves it
  Pd().SetCoin(3);
  r.app.SwipeCell(4, 1, {0, -60});
  ASSERT_TRUE(r.app.WaitPopupSkippingBonus(static_cast<int>(PopupType::PopupBonusLevelClearReward), 3000));
  r.app.h().Step(40);
  auto* popup = dynamic_cast<PopupBonusLevelClearReward*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->ObjCloseButton->activeSelf());
  const int stockBefore = [] {
    int n = 0;
    for (int c : Pd().BoosterCount) n += c;
    return n;
  }();
  const int coinsBefore = Pd().Coin();
  // The first box is free.
  r.app.Tap(AppRun::FindPath("PopupBonusLevelClearReward/Panel/Boxes/1"));
  EXPECT_EQ(Pd().Coin(), coinsBefore);
  EXPECT_EQ(popup->remainRewardBoxCount, 2);
  EXPECT_TRUE(popup->isAnimate);
  // Another box during the draw does nothing.
  r.app.Tap(AppRun::FindPath("PopupBonusLevelClearReward/Panel/Boxes/0"));
  EXPECT_EQ(popup->remainRewardBoxCount, 2);
  ASSERT_TRUE(r.app.h().StepUntil([popup] { return !popup->isAnimate; }, 300));
  int stock = 0;
  for (int c : Pd().BoosterCount) stock += c;
  EXPECT_TRUE(Pd().Coin() > coinsBefore || stock == stockBefore + 1);  // the reward is granted at once
  // The closed boxes show their price now, each its own label.
  for (int i : {0, 2}) EXPECT_TRUE(popup->TextPriceCoin[i]->transform()->parent()->gameObject()->activeSelf());
  EXPECT_FALSE(popup->TextPriceCoin[1]);
  ASSERT_TRUE(r.app.h().StepUntil([popup] { return popup->ObjCloseButton->activeSelf(); }, 100));
  // The second box takes the three coins.
  Pd().SetCoin(3);
  r.app.Tap(AppRun::FindPath("PopupBonusLevelClearReward/Panel/Boxes/2"));
  EXPECT_EQ(Pd().Coin(), 0);
  EXPECT_EQ(popup->remainRewardBoxCount, 1);
  ASSERT_TRUE(r.app.h().StepUntil([popup] { return !popup->isAnimate; }, 300));
  r.app.h().Step(30);
  EXPECT_TRUE(popup->TextPriceCoin[0]->transform()->parent()->gameObject()->activeSelf());
  EXPECT_TRUE(r.app.Shot(BoosterShot("bonus_reward.png")));
  // With too few coins the last box stays closed.
  Pd().SetCoin(2);
  r.app.Tap(AppRun::FindPath("PopupBonusLevelClearReward/Panel/Boxes/0"));
  EXPECT_EQ(popup->remainRewardBoxCount, 1);
  EXPECT_EQ(Pd().Coin(), 2);
  // The coin shop asked for (when this build has one) is closed again; closing the boxes goes on to the
  // level-clear popup.
  if (Popup() != static_cast<int>(PopupType::PopupBonusLevelClearReward)) PopupManager::Instance()->Close();
  r.app.h().Step(5);
  ASSERT_EQ(Popup(), static_cast<int>(PopupType::PopupBonusLevelClearReward));
  r.app.Tap(popup->ObjCloseButton.get());
  EXPECT_TRUE(r.app.WaitPopup(static_cast<int>(PopupType::PopupGameClearNew), 60));
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

bool OpenStartPopup(AppRun& app) {
  GameObject* ball = AppRun::CurrentBall();
  if (!ball) return false;
  app.Tap(ball);
  if (!app.WaitPopup(static_cast<int>(PopupType::PopupGameStart), 60)) return false;
  app.h().Step(40);
  return true;
}

PreBooster* PreAt(int slot) {
  GameObject* b = AppRun::FindPath("PopupGameStart/Panel/PreBoosters/PreBooster" + std::to_string(slot));
  return b ? b->GetComponent<PreBooster>() : nullptr;
}

int CountKind(ChipType t) {
  int n = 0;
  BoardManager* bm = BoardManager::main;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (Slot* s = bm->GetSlot(x, y); s && s->GetChip() && s->GetChip()->chipType == t) ++n;
  return n;
}

TEST(PreBoosters, OnePressBuysAndMarksTheMarkIsKeptAndTheLevelStartsWithTheBombs) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, kBoard, 20, "N1:99");
  for (int& c : Pd().BoosterCount) c = 0;
  Pd().SetCoin(5);
  app.h().Step(5);
  ASSERT_TRUE(OpenStartPopup(app));
  PreBooster* lines = PreAt(1);
  ASSERT_NE(lines, nullptr);
  EXPECT_TRUE(lines->priceObj->activeSelf());  // stock 0: the price shows
  EXPECT_FALSE(lines->buttonNumberObj->activeSelf());
  // One press with stock 0 and enough coins buys one and marks it.
  app.Tap(lines->gameObject());
  EXPECT_EQ(Pd().Coin(), 2);
  EXPECT_EQ(Pd().BoosterCount[static_cast<int>(BT::PreHBomb)], 1);
  EXPECT_TRUE(lines->onSelect);
  EXPECT_TRUE(Pd().markPreBooster[1] && Pd().runPreBooster[1]);
  EXPECT_TRUE(lines->selectEffect->activeSelf());
  EXPECT_TRUE(app.Shot(BoosterShot("pre_boosters.png")));
  // A second press unmarks and keeps the bought stock; a third marks again without paying.
  app.Tap(lines->gameObject());
  EXPECT_FALSE(lines->onSelect);
  EXPECT_FALSE(Pd().markPreBooster[1]);
  EXPECT_EQ(Pd().BoosterCount[static_cast<int>(BT::PreHBomb)], 1);
  app.Tap(lines->gameObject());
  EXPECT_TRUE(lines->onSelect);
  EXPECT_EQ(Pd().Coin(), 2);
  // Too few coins for another: the coin shop is asked for and nothing is marked.
  PreBooster* moves = PreAt(0);
  app.Tap(moves->gameObject());
  EXPECT_FALSE(moves->onSelect);
  EXPECT_EQ(Pd().Coin(), 2);
  EXPECT_EQ(Pd().BoosterCount[static_cast<int>(BT::PrePlusMove)], 0);
  if (Popup() != static_cast<int>(PopupType::PopupGameStart)) PopupManager::Instance()->Close();
  app.h().Step(5);
  // The popup opened again shows the mark.
  PopupManager::Instance()->CurrentPopup->OnEventClose();
  app.h().Step(40);
  ASSERT_TRUE(OpenStartPopup(app));
  ASSERT_TRUE(PreAt(1)->onSelect);
  EXPECT_FALSE(PreAt(1)->buttonNumberObj->activeSelf());
  // The level starts with a horizontal and a vertical line bomb, taken from the stock.
  const int hBefore = 0;
  app.Tap(AppRun::FindPath("PopupGameStart/Panel/ButtonPlay"));
  ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Game), 600));
  ASSERT_TRUE(app.h().StepUntil([] { return GameMain::main && GameMain::main->isPlaying && !GameMain::main->isFirstBoardSetting &&
                                            Pd().BoosterCount[static_cast<int>(BT::PreHBomb)] == 0; },
                                1500));
  EXPECT_EQ(CountKind(ChipType::HBomb) + CountKind(ChipType::VBomb), hBefore + 2);
  EXPECT_FALSE(Pd().runPreBooster[1]);
  EXPECT_TRUE(Pd().markPreBooster[1]);  // marked again next time, while there is stock
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

TEST(Boosters, ADeclinedReshuffleTakesNothingAndGivesBackTheCoinsOfAShuffleBoughtForIt) {
  BoosterRun r;
  ASSERT_TRUE(r.Start(0, 3));
  r.Press(BT::Shuffle);
  ASSERT_EQ(Pd().Coin(), 0);
  // The board will not take a reshuffle now.
  GameMain::main->isLockDrop = true;
  auto* shuffle = static_cast<BoosterShuffle*>(r.Of(BT::Shuffle));
  ASSERT_TRUE(r.app.h().StepUntil([shuffle] { return !shuffle->usingBooster; }, 300));
  GameMain::main->isLockDrop = false;
  EXPECT_EQ(Pd().BoosterCount[static_cast<int>(BT::Shuffle)], 0);
  EXPECT_EQ(Pd().Coin(), 3);
  EXPECT_TRUE(GameMain::main->isPlaying);
  EXPECT_FALSE(shuffle->guide->gameObject()->activeSelf());
}

TEST(Boosters, ATapWhileTheLastTurnIsStillSettlingIsRefusedAndTheBoosterStaysArmed) {
  BoosterRun r;
  ASSERT_TRUE(r.Start(1));
  const int score = GameMain::main->score;
  GameMain::main->isTurnResultEnd = false;  // a quiet gap of the turn-end phase
  // The button arms the booster in such a gap; only its target tap waits for the settled turn.
  r.Arm(BT::HBomb);
  ASSERT_TRUE(r.Of(BT::HBomb)->onSelect);
  r.TapCell(3, 3);
  r.app.h().Step(5);
  EXPECT_TRUE(r.Of(BT::HBomb)->onSelect);
  EXPECT_EQ(GameMain::main->score, score);
  EXPECT_EQ(Pd().BoosterCount[static_cast<int>(BT::HBomb)], 1);
  GameMain::main->isTurnResultEnd = true;
  r.TapCell(3, 3);
  ASSERT_TRUE(r.app.h().StepUntil([] { return Pd().BoosterCount[static_cast<int>(BT::HBomb)] == 0; }, 100));
  ASSERT_TRUE(r.Settle(3000));
  EXPECT_GT(GameMain::main->score, score);
}

TEST(Boosters, ACandyPackWithoutItsEffectTakesNothingAndPlayGoesOn) {
  BoosterRun r;
  ASSERT_TRUE(r.Start(1));
  auto* pack = static_cast<BoosterCandyPack*>(r.Of(BT::CandyPack));
  pack->candyPackTemplate = "NoSuchTemplate";
  r.Arm(BT::CandyPack);
  r.TapCell(3, 3);
  r.app.h().Step(5);
  EXPECT_EQ(Pd().BoosterCount[static_cast<int>(BT::CandyPack)], 1);
  EXPECT_TRUE(GameMain::main->isPlaying);
  EXPECT_FALSE(pack->onSelect);
  EXPECT_FALSE(pack->guide->gameObject()->activeSelf());
}

TEST(Boosters, AThrownPurchaseOfABoosterJoinsItsStockWhenItLands) {
  BoosterRun r;
  ASSERT_TRUE(r.Start(0));
  CPanelGameUI::Instance()->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMagicHammer, 2, false);
  EXPECT_EQ(Pd().BoosterCount[0], 0);
  ASSERT_TRUE(r.app.h().StepUntil([] { return Pd().BoosterCount[0] == 2; }, 300));
  const int moves = GameMain::main->MoveCount();
  r.app.h().Step(60);
  EXPECT_EQ(GameMain::main->MoveCount(), moves);
  EXPECT_EQ(Pd().BoosterCount[0], 2);
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

// The level copies the player's stock when it starts; the start banner then stays for seconds while the
// bar is live. What the player uses or buys meanwhile must still count once the opening step is done.
struct BannerRun {
  AppRun app;
  bool sawOpening = false;

  bool StartToBanner(int stock) {
    if (!app.BootToLobby()) return false;
    AppRun::PutLevel(1, kBoard, 20, "N1:99");
    for (int& c : Pd().BoosterCount) c = stock;
    Pd().SaveBoosterData();
    app.h().Step(5);
    app.Tap(AppRun::CurrentBall());
    if (!app.WaitPopup(static_cast<int>(PopupType::PopupGameStart), 60)) return false;
    app.h().Step(30);
    app.Tap(AppRun::FindPath("PopupGameStart/Panel/ButtonPlay"));
    if (!app.WaitScene(static_cast<int>(SceneType::Game), 600)) return false;
    // The bar slides in while the banner shows; wait for a quiet board under it.
    return app.h().StepUntil(
        [] {
          GameMain* gm = GameMain::main;
          return gm && Popup() == static_cast<int>(PopupType::PopupGameMessageStart) && gm->isPlaying && gm->CanIWait();
        },
        200);
  }
  /// Steps until the banner has closed and the level's opening step has run to its end.
  bool FinishOpening() {
    return app.h().StepUntil(
        [this] {
          GameMain* gm = GameMain::main;
          if (gm && gm->isFirstBoardSetting) sawOpening = true;
          return sawOpening && gm && !gm->isFirstBoardSetting && gm->CanIWait();
        },
        1500);
  }
  GameObject* Button(BT type) {
    auto& body = *CPanelGameUI::Instance()->varPortrait;
    for (size_t i = 0; i < body.boosterTypes.size(); ++i)
      if (body.boosterTypes[i] == static_cast<int>(type)) return body.boosterUI[i];
    return nullptr;
  }
  void TapCell(int x, int y) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(BoardManager::main->GetSlotPosition(x, y));
    Input::InjectPointerDown({s.x, s.y});
    app.h().Step();
    Input::InjectPointerUp({s.x, s.y});
    app.h().Step();
  }

};

TEST(BoosterStock, ACandyPackUsedWhileTheStartBannerShowsStaysUsed) {
  BannerRun r;
  ASSERT_TRUE(r.StartToBanner(2));
  const int t = static_cast<int>(BT::CandyPack);
  r.app.Tap(r.Button(BT::CandyPack));
  r.app.h().Step(12);
  r.TapCell(3, 3);
  ASSERT_TRUE(r.app.h().StepUntil([t] { return Pd().BoosterCount[t] == 1; }, 400));
  EXPECT_FALSE(r.sawOpening);
  ASSERT_TRUE(r.FinishOpening());
  r.app.h().Step(30);
  EXPECT_EQ(Pd().BoosterCount[t], 1);
  EXPECT_EQ(store::GetInt("Booster_1", -1), 1);
  EXPECT_EQ(Pd().BoosterCount[static_cast<int>(BT::Hammer)], 2);
}

TEST(BoosterStock, HammersBoughtFromThePackOverTheStartBannerAreKept) {
  ScriptedStoreController* scripted = nullptr;
  IAPManager::controllerFactory = [&scripted] {
    auto c = std::make_unique<ScriptedStoreController>();
    scripted = c.get();
    return c;
  };
  BannerRun r;
  ASSERT_TRUE(r.StartToBanner(0));
  const int t = static_cast<int>(BT::Hammer);
  r.app.Tap(r.Button(BT::Hammer));
  ASSERT_TRUE(r.app.WaitPopup(static_cast<int>(PopupType::PopupBoosterPackHammer), 60));
  r.app.h().Step(20);
  auto* pack = dynamic_cast<PopupBoosterPack*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(pack, nullptr);
  const int bought = pack->rewardBoosterCount;
  r.app.Tap(AppRun::FindPath(pack->gameObject()->name() + "/Panel/ButtonBuy"));
  ASSERT_TRUE(r.app.h().StepUntil([] { return Pd().PayCount == 1; }, 60));
  EXPECT_EQ(Pd().BoosterCount[t], bought);
  EXPECT_FALSE(r.sawOpening);
  // The store the pack opens after the purchase is closed by the player; the banner goes its way.
  if (Popup() == static_cast<int>(PopupType::PopupInGameItemStore)) {
    r.app.h().Step(20);
    r.app.Tap(AppRun::FindPath("PopupInGameItemStore/Panel/ButtonClose"));
    r.app.h().Step(20);
    EXPECT_NE(Popup(), static_cast<int>(PopupType::PopupInGameItemStore));
  }
  ASSERT_TRUE(r.FinishOpening());
  r.app.h().Step(30);
  EXPECT_EQ(Pd().BoosterCount[t], bought);
  EXPECT_EQ(store::GetInt("Booster_0", -1), bought);
  EXPECT_EQ(Pd().PayCount, 1);
  IAPManager::controllerFactory = nullptr;
}

}  // namespace
}  // namespace zoble

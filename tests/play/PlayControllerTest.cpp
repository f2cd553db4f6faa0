// The play controller without a board: goal counters, the turn cycle, win, loss, continue, the
// end bonus's skip and the quiet-board wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/Harness.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "board/Slot.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"

namespace zoble {
namespace {

// Drives a GameMain component directly, with no board, against a host object that records the
// calls made to it. Setup gives each test ten moves and one goal of two "N1" items, counted at
// index 0. Tests call the controller's methods, step the engine where the result comes from a
// routine, and then check either the controller's counters and flags or the calls and popups the
// host holds. The map data and the host are reached through static state, so both are installed
// before a test and cleared after it.
class PlayController : public ::testing::Test {
protected:
    void SetUp() override {
        host.calls.clear();
        PlayHost::Set(&host);
        // The event box, the map data and the jelly flag are static and outlive a test, so they
        // are set afresh here to keep one test's values out of the next.
        AppEventTempBox::m_TempBox() = AppEventTempBox{};
        MapData::main = std::make_shared<MapData>(7);
        MapData::main->gid = 7;
        MapData::main->moveCount = 10;
        Slot::isFirstJellyComplete = true;
        MapData::main->collectBlocks[0] = MapDataCollectBlock("N1", 2);
        host.currentLevelNo = 7;
        auto* go = engine::GameObject::Create("GameMain");
        gm = go->AddComponent<GameMain>();
        GameMain::Reset();
        // Must come after the goal is written to MapData::main, since the counters are filled from
        // collectBlocks. A test that changes the goals has to call it again.
        gm->SetupCollectCounters();
    }
    void TearDown() override {
        // Runs while the host member still exists, so the static pointer never refers to a
        // destroyed host. The harness is declared first and therefore destroyed after the host.
        PlayHost::Set(nullptr);
        MapData::main.reset();
    }
    test::Harness h;
    PlayHost host;
    GameMain* gm = nullptr;
};

TEST_F(PlayController, GoalCountersPreValueFirstThenLanding) {
    EXPECT_TRUE(gm->isCollectMode);
    EXPECT_EQ(gm->countOfEachTargetCount[0], 2);
    // Two counters run side by side: the pre-value falls when an item is thrown, the other when it
    // lands. As (pre-value, landed) the steps here are (2,2), (1,2) after the throw, (0,1) after
    // the landing that lowers both, and (0,0) after the last. IsGameSuccess(true) goes by the
    // first number, IsGameSuccess(false) by the second.
    gm->PrevThrowCollectItem(0);
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[0], 1);
    EXPECT_EQ(gm->countOfEachTargetCount[0], 2);
    EXPECT_FALSE(gm->IsGameSuccess(true));
    gm->DecreaseCollect(0, true);
    EXPECT_TRUE(gm->IsGameSuccess(true));
    EXPECT_FALSE(gm->IsGameSuccess(false));
    gm->DecreaseCollect(0, false);
    EXPECT_TRUE(gm->IsGameSuccess(false));
    EXPECT_EQ(gm->Score(), 8000);  // two items of 4000
    // A counter never goes below zero and nothing more is scored.
    gm->DecreaseCollect(0, true);
    EXPECT_EQ(gm->countOfEachTargetCount[0], 0);
    EXPECT_EQ(gm->Score(), 8000);
}

TEST_F(PlayController, LevelWithoutTargetsIsNeverWonByGoals) {
    MapData::main->collectBlocks[0] = MapDataCollectBlock("N1", 0);
    gm->SetupCollectCounters();
    // A zero count leaves collect mode off, and success stays false although nothing remains to
    // collect; otherwise such a level would be won at its start.
    EXPECT_FALSE(gm->isCollectMode);
    EXPECT_FALSE(gm->IsGameSuccess(false));
}

TEST_F(PlayController, LaterTargetOfTheSameKindWins) {
    MapData::main->collectBlocks[0] = MapDataCollectBlock("N1", 5);
    MapData::main->collectBlocks[1] = MapDataCollectBlock("N1", 3);
    gm->SetupCollectCounters();
    // Both entries share counter 0, and setup assigns instead of adding: 5 is overwritten by 3,
    // not summed to 8.
    EXPECT_EQ(gm->countOfEachTargetCount[0], 3);
}

TEST_F(PlayController, SpecialPieceGoalWithoutTemplateCountsAtOnce) {
    MapData::main->collectBlocks[0] = MapDataCollectBlock("MAKE_RAINBOW", 1);
    // The counters are set by hand because setup is not run again for the new goal. With no
    // template nothing flies, so the count must drop within the call, without a frame step.
    gm->countOfEachTargetCount[int(CollectBlockType::MakeRainbowChip)] = 1;
    gm->countOfEachTargetCountPreValue[int(CollectBlockType::MakeRainbowChip)] = 1;
    gm->isCollectMode = true;
    gm->DecreaseCollectMakeSpecialBlock(int(CollectBlockType::MakeRainbowChip), {}, 0);
    EXPECT_EQ(gm->countOfEachTargetCount[int(CollectBlockType::MakeRainbowChip)], 0);
    EXPECT_EQ(gm->throwingCollectItemCount, 0);
}

// A goal item flying to the panel fades out before it lands, and is put away only once it has faded;
// it counts as the fade begins.
TEST_F(PlayController, AFlyingGoalItemFadesOutBeforeItIsPutAway) {
    auto* item = engine::GameObject::Create("Item");
    engine::Ref<engine::SpriteRenderer> sprite(item->AddComponent<engine::SpriteRenderer>());
    // The reference turns false once the object is destroyed, which is how the loop notices that
    // the item was put away.
    engine::Ref<engine::GameObject> ref(item);
    gm->ThrowCollectItem(item, 0, 0, nullptr);
    float least = 1;
    bool countedWhileShown = false;
    for (int f = 0; f < 300 && ref; ++f) {
        h.Step();
        if (!ref) break;
        least = std::min(least, sprite->color().a);
        // Checked only while the item still exists: the goal has to drop from 2 to 1 while the
        // sprite is more than half opaque, not after the fade.
        if (gm->countOfEachTargetCount[0] == 1 && sprite->color().a > 0.5f) countedWhileShown = true;
    }
    EXPECT_FALSE(ref) << "the item is never put away";
    EXPECT_LT(least, 0.2f) << "the item vanished without fading";
    EXPECT_TRUE(countedWhileShown);
    EXPECT_EQ(gm->countOfEachTargetCount[0], 1);
    EXPECT_EQ(gm->throwingCollectItemCount, 0);
}

// Crows and the dig candy fly head first: while they fly to their goal icon their up axis follows their
// motion. Other goal items keep upright.
TEST_F(PlayController, CrowsAndTheDigCandyTurnTowardTheirFlight) {
    struct Case {
        CollectBlockType kind;
        bool turns;
    };
    for (const Case c : {Case{CollectBlockType::Crow, true}, Case{CollectBlockType::MagicalCrow, true},
                         Case{CollectBlockType::DiggingCandy, true}, Case{CollectBlockType::NormalRed, false},
                         Case{CollectBlockType::PastryBag, false}}) {
        const int kind = int(c.kind);
        gm->countOfEachTargetCount[kind] = 1;
        auto* item = engine::GameObject::Create("Item");
        item->AddComponent<engine::SpriteRenderer>();
        // Starts well away from the origin so that the flight is long enough to measure a heading.
        item->transform()->position({300, -400, 0});
        engine::Ref<engine::GameObject> ref(item);
        gm->ThrowCollectItem(item, kind, 0, nullptr);
        int aligned = 0, moving = 0;
        float largestTurn = 0;
        engine::Vector3 last = item->transform()->position();
        for (int f = 0; f < 300 && ref; ++f) {
            h.Step();
            if (!ref) break;
            const engine::Vector3 now = ref->transform()->position();
            const engine::Vector3 step = now - last;
            last = now;
            const float z = ref->transform()->localEulerAngles().z;
            // Angles come back as 0 to 360, so a small clockwise turn such as 350 is folded to 10
            // before comparing.
            largestTurn = std::max(largestTurn, std::min(z, 360.f - z));
            const float len = std::sqrt(step.x * step.x + step.y * step.y);
            if (len < 2.f) continue;  // hardly moving: no heading to follow
            ++moving;
            const float rad = z / 57.29578f;
            // The up axis (0, 1) turned by z is (-sin z, cos z); at 90 degrees it points to (-1,
            // 0). Its dot product with the step, divided by the step's length, is the cosine
            // between them, and 0.9 allows about 26 degrees.
            const float upX = -std::sin(rad), upY = std::cos(rad);
            if ((upX * step.x + upY * step.y) / len > 0.9f) ++aligned;
        }
        EXPECT_FALSE(ref) << kind << ": never put away";
        // Without enough moving frames the share below would hold trivially, since 0 >= 0.
        ASSERT_GT(moving, 5) << kind;
        if (c.turns) {
            EXPECT_GT(largestTurn, 10.f) << kind;
            EXPECT_GE(aligned, moving * 3 / 4) << kind << ": heading off its flight";
        } else {
            EXPECT_LT(largestTurn, 0.01f) << kind;
        }
    }
}

TEST_F(PlayController, ThrowingTimeGrowsWithTheCubeRootOfDistance) {
    // The expected values fit 0.5 * cbrt(distance / 68): 68 units take 0.5 s, and eight times as
    // far takes twice as long, 1 s.
    EXPECT_NEAR(gm->CalculateThrowingTime({0, 0, 0}, {68, 0, 0}), 0.5f, 1e-4f);
    EXPECT_NEAR(gm->CalculateThrowingTime({0, 0, 0}, {8 * 68, 0, 0}), 1.0f, 1e-4f);
}

TEST_F(PlayController, TurnEndSpendsAMoveAndSettles) {
    gm->TurnStart();
    gm->TurnEnd(false);
    // The move is spent inside the call, 10 to 9, while the turn's result is only flagged some
    // frames later.
    EXPECT_EQ(gm->MoveCount(), 9);
    EXPECT_FALSE(gm->isTurnResultEnd);
    ASSERT_TRUE(h.StepUntil([&] { return gm->isTurnResultEnd; }, 100));
    // One frame, then the quiet hold of 0.1 s (more than five frames of 0.02 s).
    EXPECT_GE(h.frame(), 6);
    EXPECT_LE(h.frame(), 9);
}

TEST_F(PlayController, QuietHoldRestartsWhenTheBoardIsBusyForAFrame) {
    bool done = false;
    gm->StartCoroutine(engine::RoutineOf([&]() -> engine::Routine {
        co_await WaitHeld([&] { return gm->CanIWait(); }, 0.1f);
        done = true;
    }));
    // Three quiet frames make 0.06 s, short of the 0.1 s hold, so the routine is still waiting
    // when gravity makes the board busy.
    h.Step(3);
    gm->gravity = 1;
    h.Step(1);
    gm->gravity = 0;
    const long from = h.frame();
    ASSERT_TRUE(h.StepUntil([&] { return done; }, 50));
    // A full hold takes five frames of 0.02 s. Had the earlier three quiet frames been kept, the
    // wait would end sooner than that.
    EXPECT_GE(h.frame() - from, 5);
}

TEST_F(PlayController, LossOpensTheGameOverPopupAndRaisesTheStreak) {
    host.lastLevelStreakFailCount = 1;
    gm->ResultGameLose(GameFailResultReason::MissionFailed);
    EXPECT_TRUE(gm->isGameResult);
    EXPECT_FALSE(gm->isPlaying);
    EXPECT_EQ(host.lastLevelStreakFailCount, 2);
    h.StepUntil([&] { return host.CurrentPopupType() != -1; }, 50);
    // Two goal items left: the popup with the goal information.
    EXPECT_EQ(host.CurrentPopupType(), popuptype::PopupGameOverCollectInfo);
    EXPECT_EQ(gm->failReason, GameFailResultReason::MissionFailed);
    // A second result does nothing.
    gm->ResultGameLose(GameFailResultReason::ShuffleLimit);
    EXPECT_EQ(host.lastLevelStreakFailCount, 2);
    // Declining: the level-failed events and the lobby.
    host.PressClose();
    EXPECT_EQ(host.CountOf("SendAppEventLevelFail"), 1);
    EXPECT_EQ(host.Last("LoadScene")->args[0], std::to_string(scenetype::Lobby));
    EXPECT_TRUE(gm->outOfGame);
}

TEST_F(PlayController, ContinueResumesPlay) {
    gm->ResultGameLose(GameFailResultReason::MissionFailed);
    gm->waitContinue = true;
    gm->IncreaseMoveCount(5);
    gm->DoGameContinue();
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_FALSE(gm->isGameResult);
    EXPECT_FALSE(gm->waitContinue);
    // The five added moves join the ten still left; continuing itself costs none.
    EXPECT_EQ(gm->MoveCount(), 15);
}

TEST_F(PlayController, WinWithoutABoardGoesStraightToTheClearPopup) {
    // A streak above zero makes its reset by the win visible.
    host.lastLevelStreakFailCount = 4;
    gm->MoveCount(3);
    gm->ResultGameWin();
    EXPECT_EQ(host.CountOf("game_end"), 1);
    EXPECT_EQ(host.lastLevelStreakFailCount, 0);
    h.Step(2);
    EXPECT_EQ(host.CurrentPopupType(), popuptype::PopupGameClearNew);
    EXPECT_EQ(host.CountOf("UpdateLevelScore"), 1);
    EXPECT_EQ(host.currentLevelNo, 8);
    // A skip after the hand-over does nothing, and a second win call neither.
    const int score = gm->Score();
    gm->SkipGameEndBonus();
    gm->ResultGameWin();
    EXPECT_EQ(gm->Score(), score);
    // One popup in total shows that neither the late skip nor the second win ran the ending again.
    EXPECT_EQ(host.CountOf("OpenPopup"), 1);
}

TEST_F(PlayController, NextAfterTheLastLevelGoesToTheLobby) {
    // The map's level is 7 as well, so there is no next level to start.
    host.maxLevel = 7;
    gm->OnEventWinPopupNext();
    EXPECT_EQ(host.Last("LoadScene")->args[0], std::to_string(scenetype::Lobby));
    EXPECT_EQ(host.CountOf("ShowInterstitialAdOrRewardAd"), 1);
}

TEST_F(PlayController, RatingIsAskedOnceAboveLevelThirty) {
    MapData::main->gid = 31;
    gm->OnEventWinPopupNext();
    // The stored key is what makes the question appear once: the first call asks and shows no ad,
    // while the second finds the key set, shows the ad and opens the start popup.
    EXPECT_EQ(host.GetKey("Rating"), 1);
    EXPECT_EQ(host.CurrentPopupType(), popuptype::PopupCommonYesNo);
    EXPECT_EQ(host.CountOf("ShowInterstitialAdOrRewardAd"), 0);
    host.CloseAllPopup(false);
    gm->OnEventWinPopupNext();
    EXPECT_EQ(host.CurrentPopupType(), popuptype::PopupGameStart);
    EXPECT_EQ(host.CountOf("ShowInterstitialAdOrRewardAd"), 1);
}

TEST_F(PlayController, EverySecondRetryForcesAnInterstitial) {
    // The retry count is static, so it is zeroed to make the first call an odd retry ("0") and the
    // second an even one ("1").
    GameMain::retryCount = 0;
    gm->OnEventGameRetry();
    EXPECT_EQ(host.Last("ShowInterstitialAdOrRewardAd")->args[1], "0");
    gm->OnEventGameRetry();
    EXPECT_EQ(host.Last("ShowInterstitialAdOrRewardAd")->args[1], "1");
    EXPECT_EQ(host.CountOf("game_start"), 2);
    EXPECT_EQ(host.CountOf("ReloadGameScene"), 2);
}

}  // namespace
}  // namespace zoble

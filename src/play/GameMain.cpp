// Level start and stop, the play loop and turn cycle, goals, win, loss and continue.
#include "play/GameMain.h"

#include <algorithm>
#include <cmath>

#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/Utils.h"
#include "leveldata/MapBoardData.h"
#include "play/PlayBoardAccess.h"
#include "play/PlayHost.h"
#include "play/ScoreManager.h"

namespace zoble {

using namespace zoble::engine;

namespace {
PlayHost& Host() { return PlayHost::Get(); }
AppEventTempBox& Box() { return AppEventTempBox::m_TempBox(); }
std::string S(int v) { return std::to_string(v); }
}  // namespace

// Runs in unscaled time, so a changed time scale does not stretch the hold. With a hold of 0.1 and
// steady frames of 0.04, the sums tested are 0.04, 0.08 and 0.12, so it returns on the third frame
// in a row that meets the condition.
Routine WaitHeld(std::function<bool()> condition, float hold) {
    double since = -1;
    for (;;) {
        // The condition is sampled once a frame; a change that comes and goes between two samples
        // does not break the hold.
        if (condition()) {
            const double now = Time::unscaledTime();
            if (since < 0) since = now;
            // The first frame the condition holds counts from that frame's start: the hold ends once the
            // condition has held through more than `hold` seconds of frames.
            if (now + Time::unscaledDeltaTime() - since > hold) co_return;
        } else {
            // One failing frame throws away all the time gathered so far. The value -1 means that
            // no hold is running, and the next good frame becomes the new start.
            since = -1;
        }
        co_await NextFrame{};
    }
}

void GameMain::SetFrameRate(int fps) { playaccess::SetTargetFrameRate(fps); }

void GameMain::Awake() {
    main = this;
    // The hook captures nothing and looks up main at each call, so it reaches whichever instance
    // is registered then and does nothing once OnDestroy has cleared main.
    BoardHooks::checkRescueGingerMan = [](int x, int y) {
        if (GameMain::main) GameMain::main->CheckRescueGingerMan(x, y);
    };
}

// Reopens both block sounds once a frame. PlaySoundBlockRemove and PlaySoundBlockDrop close their
// own flag on first use, so a large crush gives one sound of each kind per frame instead of
// dozens.
void GameMain::Update() {
    soundBlockCrushCap = false;
    soundBlockDropCap = false;
}

void GameMain::OnDestroy() {
    // Clears the pointer just when it still names this object. If another instance ran Awake
    // first, its registration survives the destruction of this one.
    if (main.get() == this) main.reset();
}

void GameMain::Score(int v) {
    // Once the win is handed to the clear popup (at a skip, while the pass under way still converts and
    // sets off pieces) the result is final: the popup, the stored best score, the stars and the panel
    // all keep the score of that moment.
    if (endBonusDone_) return;
    score = v;
    Host().SetTargetScore(v);
}

// Counts below zero are stored as zero, and the panel gets the clamped value. The loss test in
// GamePlaySession reads this count.
void GameMain::MoveCount(int v) {
    moveCount = std::max(0, v);
    Host().SetMoveCount(moveCount);
}

// True when the scene before this one was the map tool. Test plays go back there instead of to the
// lobby, and they skip the result events and the saved scores.
bool GameMain::IsEditorTestPlay() const { return Host().oldSceneType == scenetype::MapTool; }

// ---------------------------------------------------------------------------------------------
// Start and stop

void GameMain::CompleteGameStart() {
    auto& box = Box();
    box.sessionGamePlayCount += 1;
    const int gid = playaccess::LevelId();
    Host().SendAppEvent("SendAppEventLevelStart", {S(gid)});
    Host().RequestLevelStart(gid);
}

void GameMain::StartProto(int levelId) {
    // If the level cannot be made current, nothing else is touched and any running session goes on
    // as it was.
    if (!playaccess::MakeLevelCurrent(levelId)) return;
    StartProto(playaccess::CurrentLevel());
}

void GameMain::StartProto(std::shared_ptr<MapData> record) {
    // The record must be current before the rest runs, because the target, moves, stars and level
    // id below are all read back through the current level.
    playaccess::SetCurrentLevel(record);
    isRecvLevelFailBonus = false;
    Box().InitGamePlay();
    playaccess::StartBoard();
    // StartSession stops this object's running coroutines, so it has to come before the music
    // delay is started further down; the other way round, the level would stay without music.
    StartSession(playaccess::LevelTarget(), 0);
    Host().PanelReset(0, playaccess::LevelMoves(), playaccess::LevelStars(), playaccess::LevelId());
    // A test play has no start message to close, so the step that normally follows the closing is
    // called directly.
    if (IsEditorTestPlay()) {
        ProcessAfterOnMessageStartCompleted();
    } else {
        Host().OpenPopup(popuptype::PopupGameMessageStart, [this] { OnMessageStartCompleted(); });
    }
    Host().ShowUITween();
    Host().StopMusic();
    const GoalTarget target = playaccess::LevelTarget();
    const char* sfx = nullptr;
    float delay = 0;
    switch (target) {
        case GoalTarget::Score: sfx = "GameStartGoalTargetNormal"; delay = 3.6f; break;
        case GoalTarget::BringDown: sfx = "GameStartGoalTargetBringDown"; delay = 3.6f; break;
        case GoalTarget::Tansymoor: sfx = "GameStartGoalTargetTansymoor"; delay = 3.6f; break;
        case GoalTarget::RescueVS: sfx = "GameStartGoalTargetVS"; delay = 4.366f; break;
        case GoalTarget::RescueGingerMan: sfx = "GameStartGoalTargetGingerman"; delay = 4.366f; break;
        case GoalTarget::Jelly: sfx = "GameStartGoalTargetJelly"; delay = 2.7f; break;
        case GoalTarget::Digging: sfx = "GameStartGoalTargetDigging"; delay = 2.7f; break;
        default: break;
    }
    if (sfx) Host().PlaySound(sfx);
    // The music waits for the length chosen with the start sound, for example 2.7 seconds on a
    // Jelly level. A target without a start sound keeps delay 0 and gets its music at once.
    StartCoroutine(SoundConnectDelay(delay));
    Host().SendAppEvent("SendAppEventTimeSpent", {S(scenetype::Lobby), S(playaccess::LevelId())});
    doingStartCameraTween = true;
    // The callback goes through main instead of capturing this, so a scale-in that ends after the
    // object is gone changes nothing.
    playaccess::StartBoardScaleIn([] {
        if (GameMain::main) GameMain::main->doingStartCameraTween = false;
    });
}

Routine GameMain::SoundConnectDelay(float delay) {
    if (delay > 0) co_await WaitForSeconds(delay);
    PlayGameBGM();
}

// Ends what an earlier session left running on both schedulers, then starts this session's
// routines. Without the two stops, a second play loop could run beside the new one and judge the
// same board twice.
void GameMain::StartSession(GoalTarget sessionType, int) {
    GlobalScheduler::StopAll();
    StopAllCoroutines();
    // waitDynamicBoard does not pass until this flag is set. Levels with another target have no
    // first jelly to wait for, so the flag is set up front; otherwise their opening step would
    // hang.
    if (sessionType != GoalTarget::Jelly) playaccess::SetFirstJellyComplete(true);
    StartCoroutine(GamePlaySession());
    if (sessionType == GoalTarget::Tansymoor) StartCoroutine(TansymoorRoutine());
    StartCoroutine(ShowingHintRoutine());
    // The search runs on the global scheduler and not on this object, which is why both starting
    // and quitting a session stop the two separately.
    GlobalScheduler::Start(FindingSolutionsRoutine());
    bestMove.reset();
    playaccess::StartIdleAnimationQueue();
}

void GameMain::OnMessageStartCompleted() {
    Host().HideBanner();
    Host().UpdateTextBoosterCount();
    ProcessAfterOnMessageStartCompleted();
}

void GameMain::ProcessAfterOnMessageStartCompleted() {
    SetFrameRate(FPS);
    const GoalTarget target = playaccess::LevelTarget();
    if (target == GoalTarget::Jelly) playaccess::GenerateJellyFirst();
    float delay = 0;
    // Play is held back here and given back at the end of firstDyanmicBoard. Until then
    // GamePlaySession stays in its first wait and judges neither win nor loss.
    if (target == GoalTarget::Tansymoor) {
        isPlaying = false;
        delay = 1;
    }
    StartCoroutine(firstDyanmicBoard(delay));
    const int tutorial = Host().GetTutorialIndex(playaccess::LevelId());
    if (tutorial != -1) Host().OpenPopup(popuptype::PopupLiteTutorial);
    if (rewardMove3ByADStart) {
        // The flag is dropped before the moves are granted, so a second pass through this method,
        // as from SkipTutorial, does not grant them again.
        rewardMove3ByADStart = false;
        Host().ThrowPurchasedItemEffect(3, false);
    }
}

void GameMain::SkipTutorial() {
    isPlaying = true;
    ProcessAfterOnMessageStartCompleted();
}

// The board is cleared even when no GameMain is registered; the session fields are reset just when
// there is one.
void GameMain::Reset() {
    playaccess::DespawnEffectsAndBlocks();
    playaccess::DestroySlotGroup();
    GameMain* g = main.get();
    if (!g) return;
    g->animate = g->gravity = g->matching = g->rolling = 0;
    g->isTurnResultEnd = true;
    g->eventCount = g->lastMovementId = g->swapEvent = 0;
    // Written directly, not through Score, which would refuse the value while endBonusDone_ is
    // still set from a won level. MoveCount below does go through its setter, so the panel shows
    // the new level's moves.
    g->score = 0;
    g->firstChipGeneration = true;
    g->outOfGame = false;
    g->endBonusDone_ = false;
    g->fillingMilkEffectCount = 0;
    g->isPlaying = true;
    g->isGameResult = false;
    g->MoveCount(playaccess::LevelMoves());
    g->timeLeft = 0;
    g->isBonusTime = false;
    g->PauseControl = false;
    g->shuffleOccurredCount = 0;
    g->countOfEachTargetCount.fill(0);
    g->countOfEachTargetCountPreValue.fill(0);
    g->UsedBoosterCount.fill(0);
    g->UsedBoosterCountForSync.fill(0);
    g->reachedTheTarget = false;
    g->IsUseBooster = false;
}

void GameMain::ResetBoard() {
    if (main) main->fillingMilkEffectCount = 0;
}

void GameMain::PlaySoundBlockRemove() {
    if (soundBlockCrushCap) return;
    soundBlockCrushCap = true;
    Host().PlaySoundCapped("BlockRemove");
}

void GameMain::PlaySoundBlockDrop() {
    if (soundBlockDropCap) return;
    soundBlockDropCap = true;
    Host().PlaySoundCapped("BlockDrop");
}

void GameMain::PlayGameBGM() { Host().PlayMusic("BGM"); }

void GameMain::OnPressButtonExit() {
    Host().PlaySound("ButtonClick");
    Host().OpenPopup(popuptype::PopupGameQuit, {}, [this] { OnEventExitYes(); });
}

void GameMain::OnEventExitYes() {
    playaccess::RemoveTutorialOutline();
    // The value tells how the play ended: -1 for leaving, 1 for a retry, and 0 when
    // AppEventGameFail records an ordinary loss.
    Box().didPlayerQuit = -1;
    ProcessGameQuit(false);
}

void GameMain::OnEventGameRetry() {
    Box().didPlayerQuit = 1;
    ProcessGameQuit(true);
}

void GameMain::ProcessGameQuit(bool IsExitRetry) {
    Host().CloseAllPopup(false);
    ForceQuitProgress(IsExitRetry);
}

// Ends a running level at the player's wish. The flags are set and both schedulers stopped before
// the board is removed, so no waiting routine wakes up on a board that is gone. The quit is then
// booked as a failed level, and the path splits into retry or lobby.
void GameMain::ForceQuitProgress(bool IsExitRetry) {
    isPlaying = false;
    isGameResult = true;
    Host().CloseAllPopup(false);
    GlobalScheduler::StopAll();
    StopAllCoroutines();
    playaccess::RemoveBoard();
    // A test play leaves before any counter or event is touched, so trying out a map does not show
    // up as a failed level.
    if (IsEditorTestPlay()) {
        BackToMapTool();
        return;
    }
    auto& box = Box();
    box.didClearLastPlayedLevel = 0;
    box.sessionGameFailCount += 1;
    const int gid = playaccess::LevelId();
    Host().SendAppEvent("SendAppEventLevelFail", {S(gid), S(StarPoint), S(score), S(moveCount), S(RemainingGoals())});
    Host().SendAppEvent("SendAppEventMISCUnMatchedMove",
                        {S(static_cast<int>(GameFailResultReason::UserManualQuitButton)), S(gid)});
    Host().SendAppEvent("SendAppEventCreateSpecialBlock", {S(gid), "0"});
    Host().SendAppEvent("SendAppEventShuffleOccurred", {S(gid), "0", S(shuffleOccurredCount)});
    if (IsExitRetry) {
        if (!IsGettingItem) Host().SendAppEvent("SendAppEventLevelResetWithoutUsingMove", {S(gid)});
        // A retry counts as a new play: the start is counted, reported and requested before the
        // scene is reloaded.
        CompleteGameStart();
        Host().ReloadGameScene();
        // Retries alternate. The first finds 0, stores 1 and passes false to the ad call; the
        // second finds 1, stores 0 and passes true; the third behaves like the first again.
        const int before = retryCount;
        retryCount += 1;
        if (before == 1) {
            retryCount = 0;
            Host().ShowInterstitialAdOrRewardAd(adaccess::Game_Retry, true);
        } else {
            Host().ShowInterstitialAdOrRewardAd(adaccess::Game_Retry, false);
        }
    } else {
        GotoGameToLobby(false);
        Host().ShowInterstitialAdOrRewardAd(adaccess::Game_Exit, false);
    }
}

void GameMain::GotoGameToLobby(bool isWin) {
    playaccess::SetLobbyAfterFailed(!isWin);
    Host().LoadScene(scenetype::Lobby);
    Host().SendAppEvent("SendAppEventTimeSpent", {S(scenetype::Game), S(playaccess::LevelId())});
}

void GameMain::BackToMapTool(TestPlayEnd end) {
    // Score and moves are stored before the scene changes, so the result of the test play is
    // already in place when the map tool loads.
    lastTestPlayResult = TestPlayResult{end, score, moveCount};
    Host().LoadScene(scenetype::MapTool);
    Host().Record("EndTestGamePlay");
}

// ---------------------------------------------------------------------------------------------
// Play loop and turn cycle

Routine GameMain::GamePlaySession() {
    SetupCollectCounters();
    for (;;) {
        // Play may be held from outside, by the Tansymoor opening or by a result, and nothing is
        // judged meanwhile.
        co_await WaitUntil([this] { return isPlaying; });
        co_await WaitUntil([this] { return CanIWait() && completeBombCandyFactory; });
        if (IsGameSuccess(false)) {
            ResultGameWin();
            co_return;
        }
        // The goals are met once the items still flying have landed. Waiting here, ahead of the
        // loss test, keeps a last move that collected enough from being judged as lost while its
        // items are on the way.
        if (IsGameSuccess(true)) {
            co_await WaitUntil([this] { return IsGameSuccess(false); });
            ResultGameWin();
            co_return;
        }
        // Having no moves left is not enough. Until isTurnResultEnd is set, the explosion and
        // board phases of the last move can still meet a goal. A loss with a score under the first
        // star is reported as ScoreNoStar, any other as MissionFailed.
        if (MoveCount() <= 0 && isTurnResultEnd) {
            const auto stars = playaccess::LevelStars();
            ResultGameLose(Score() < stars[0] ? GameFailResultReason::ScoreNoStar : GameFailResultReason::MissionFailed);
            // The routine stays alive through the loss popup, so continuing resumes this same loop
            // with its counters intact. DoGameContinue, Continue and AddExtraMoves clear the flag.
            waitContinue = true;
            co_await WaitWhile([this] { return waitContinue; });
        }
        co_await WaitUntil([this] { return CanINextTurn(); });
        // A result reached during the wait leaves the board alone. The frame's pause keeps the
        // loop from spinning without ever giving up control.
        if (isGameResult) {
            co_await NextFrame{};
            continue;
        }
        co_await WaitHeld([this] { return CanINextTurn(); }, 0.1f);
        co_await WaitWhile([this] { return fillingMilkEffectCount > 0; });
        // shuffleOrder remembers the event count last handled, so Shuffle runs once per advance.
        // With a count of 4 and an order of 3 it runs and stores 4; later passes skip it until the
        // count exceeds 4.
        if (isPlaying && eventCount > shuffleOrder) {
            shuffleOrder = eventCount;
            co_await Shuffle(false);
        }
        // The shuffle may have set pieces moving again, so the board must be quiet for another 0.1
        // seconds before the loop judges it anew.
        co_await WaitHeld([this] { return CanINextTurn(); }, 0.1f);
        co_await NextFrame{};
    }
}

void GameMain::TurnStart() {
    SetFrameRate(FPS);
    comboCount_ = 0;
    playaccess::ArmMovingGroupsForTurn();
    playaccess::RemoveTutorialOutline();
}

// Books the spent move and hands the rest of the turn to waitPlayResult. The turn flag falls in
// the same call as the move count, so the play loop cannot see zero moves together with a finished
// turn and declare a loss too early.
void GameMain::TurnEnd(bool) {
    bestMove.reset();
    isTurnResultEnd = false;
    MoveCount(MoveCount() - 1);
    auto& box = Box();
    box.UsedMoveCount += 1;
    // With 20 moves the button is hidden after the third move and shown after the nineteenth. On a
    // 4-move level the third move also leaves one, and hiding wins because it is tested first.
    if (box.UsedMoveCount == 3) Host().SetActiveButtonAdBooster(false);
    else if (moveCount == 1) Host().SetActiveButtonAdBooster(true);
    StartCoroutine(waitPlayResult());
}

Routine GameMain::waitPlayResult() {
    // Gives the move a frame to set its effects going; a test made at once could take the board
    // for settled before anything has begun.
    co_await NextFrame{};
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
    // Nothing else starts the match-end routine, yet hit candy factories only throw during its
    // explosion and the digging board only advances through it: run it on every settled move, before
    // the board phase. Boards with neither skip it, so their turns settle without its waits.
    if (!isGameResult && NeedsMatchEndProcess()) co_await DoMatchEndProcess();
    // The board phase is skipped when the goals are already met counting items in flight, so
    // rails, crows or slime do not act on a level that is as good as won.
    if (!(isGameResult || isConnectedTansymoor || IsGameSuccess(true))) {
        co_await waitDynamicBoard(false, 0);
        if (!isGameResult && MoveCount() == 5) co_await ShowTextEffect(playaccess::kTextEffect5Move);
    }
    SetFrameRate(LOW_FPS);
    // Must come last: waitDynamicBoard lowers the flag itself and leaves it down, and the play
    // loop can judge a loss from here on. The frame rate stays low until TurnStart raises it
    // again.
    isTurnResultEnd = true;
}

void GameMain::TurnEndAfterUsingBooster() {
    bestMove.reset();
    playaccess::RemoveTutorialOutline();
    StartCoroutine(waitPlayResultAfterUsingBooster(false));
}

// Follows waitPlayResult but takes no move and runs just the common board phase, so a booster
// neither fires pastry bags nor breeds slime, and it uses up no paused turn. It counts the event
// itself, because waitDynamicBoardCommon does not.
Routine GameMain::waitPlayResultAfterUsingBooster(bool firstMove) {
    if (!(isGameResult || isConnectedTansymoor)) {
        isTurnResultEnd = false;
        co_await NextFrame{};
        co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
        // A booster's hits fill candy factories too: the match-end routine runs here as after a move.
        if (!isGameResult && NeedsMatchEndProcess()) co_await DoMatchEndProcess();
        co_await waitDynamicBoardCommon(firstMove);
    }
    SetFrameRate(LOW_FPS);
    isTurnResultEnd = true;
    EventCounter();
    TurnStart();
}

// The board's own reaction after a move, and once at level start. Its three exits each call
// EventCounter, so a turn counts as an event even when the board was held still. The caller has to
// raise isTurnResultEnd again.
Routine GameMain::waitDynamicBoard(bool firstMove, float delayTime) {
    co_await WaitUntil([] { return playaccess::IsFirstJellyComplete(); });
    if (delayTime > 0) co_await WaitForSeconds(delayTime);
    isTurnResultEnd = false;
    if (isGameResult) {
        EventCounter();
        co_return;
    }
    // Each paused turn skips rails, moving and rotating slots, crows, pastry bags and slime. A
    // count of 2 holds the board for two calls, and the third acts as usual.
    if (ObsPauseTurnCount != 0) {
        --ObsPauseTurnCount;
        EventCounter();
        co_return;
    }
    co_await waitDynamicBoardCommon(firstMove);
    // The board manager is fetched again after each wait, since a pointer taken earlier may no
    // longer be valid once other code has run.
    if (BoardManager* bm = BoardManager::main.get()) {
        if (!bm->listPastryBag.empty()) co_await DoShotPastryBag();
    }
    if (BoardManager* bm = BoardManager::main.get()) {
        if (!bm->listSlime.empty()) co_await DoBreedingSlime();
    }
    EventCounter();
}

// The board parts act one after another, each finishing before the next starts, so no two shift
// the same slots at once. With moveBoardForce, as at level start, rails and crows rest, while
// moving and rotating slots run and receive the flag.
Routine GameMain::waitDynamicBoardCommon(bool moveBoardForce) {
    co_await WaitUntil([this] { return completeBombCandyFactory; });
    // A finished road or a result freezes the board. This is tested after the factory wait,
    // because either may have come about during it.
    if (isConnectedTansymoor || isGameResult) co_return;
    if (BoardManager* bm = BoardManager::main.get(); bm && !moveBoardForce && !bm->listRailStartSlot.empty())
        co_await DoMoveRailBoard();
    if (BoardManager* bm = BoardManager::main.get(); bm && bm->boardData && !bm->boardData->listMovingSlot.empty())
        co_await DoMoveBoard(moveBoardForce);
    if (BoardManager* bm = BoardManager::main.get(); bm && bm->boardData && !bm->boardData->listRotationSlot.empty())
        co_await DoRotationBoard(moveBoardForce);
    if (!moveBoardForce) {
        BoardManager* bm = BoardManager::main.get();
        if (bm && !bm->listCrowBlock.empty()) co_await DoMoveCrow();
    }
    // The slots may have changed places, so moves found before this phase can no longer be trusted
    // as hints.
    SetBestMovesNull();
}

// The opening step: first the board phase, then the chosen boosters, then the board is released.
// isTurnResultEnd stays down all the way, so the play loop cannot judge a loss before the bonus
// moves have arrived.
Routine GameMain::firstDyanmicBoard(float delayTime) {
    isFirstBoardSetting = true;
    co_await NextFrame{};
    co_await waitDynamicBoard(true, delayTime);
    auto& host = Host();
    if (!host.runPreBooster.empty()) {
        // The two lists are read in step, one holding the choice and the other the booster type,
        // so the shorter one sets the limit.
        for (size_t i = 0; i < host.runPreBooster.size() && i < host.enablePreBoosterIndexes.size(); ++i) {
            if (!host.runPreBooster[i]) continue;
            const int t = host.enablePreBoosterIndexes[i];
            if (t == boostertype::PrePlusMove) {
                co_await playWithBuffItems(12, 3);
            } else if (t == boostertype::PreHBomb) {
                co_await playWithBuffItems(3, 0);
                co_await playWithBuffItems(4, 0);
            } else if (t == boostertype::PreSimpleBomb) {
                co_await playWithBuffItems(5, 0);
                co_await playWithBuffItems(5, 0);
            }
            host.SendAppEvent("SendAppEventPreBoosterUsed", {S(playaccess::LevelId()), S(static_cast<int>(i))});
            // Spent after its items have played; if the level is quit in between, the coroutine is
            // stopped and the booster stays with the player.
            host.SpendPreBooster(t, static_cast<size_t>(host.GetPreBoosterIndex(t)));
        }
    }
    // Just the value 10 triggers this; a streak of 11 gets nothing. ResultGameLose raises the
    // count on the player's current level, and a win there sets it to zero.
    if (host.lastLevelStreakFailCount == 10) co_await playWithBuffItems(6, 0);
    host.SaveBoosterData();
    isTurnResultEnd = true;
    SetFrameRate(LOW_FPS);
    isFirstBoardSetting = false;
    // The milk-road start holds play until the opening step is done.
    if (playaccess::LevelTarget() == GoalTarget::Tansymoor && !isGameResult) isPlaying = true;
}

Routine GameMain::ShowTextEffect(int effectTextType) {
    float d = showTextEffectBaseDelayTime;
    // Leaves before animate is raised. Past that line the routine must run to its end, since
    // raising and lowering have to stay in balance.
    if (!playaccess::HasSlotGroup()) co_return;
    Host().PlaySound("SlidePopupShow");
    Host().PlaySound("SlidePopupHide", 0.9f);
    if (effectTextType == playaccess::kTextEffectSweetParty) Host().PlaySound("SweetFestivalStart");
    if (effectTextType == playaccess::kTextEffectShuffle) Host().PlaySound("Shuffle");
    ++animate;
    GameObject* banner = playaccess::SpawnEffectAtCamera(effectTextType);
    co_await NextFrame{};
    if (effectTextType == playaccess::kTextEffectSweetParty) {
        playaccess::SpawnFinale();
        // The party banner stays for two seconds in place of the base delay, and the skip prompt
        // appears after that wait.
        d = 2.0f;
    }
    playaccess::DespawnEffectAfter(banner, d);
    co_await WaitForSeconds(d);
    if (effectTextType == playaccess::kTextEffectSweetParty) Host().ShowTouchToSkip(true);
    --animate;
}

// ---------------------------------------------------------------------------------------------
// Goals

void GameMain::SetupCollectCounters() {
    isCollectMode = false;
    // Carries over the count already held; a valid OreoCracker or BringDown target below
    // overwrites both values.
    targetBringDownCount = targetBringDownRemainCount;
    countOfEachTargetCount.fill(0);
    countOfEachTargetCountPreValue.fill(0);
    // Fills two counters per kind with the same number: one falls when an item is sent off, the
    // other when it lands. Kinds out of range and counts below 1 are ignored, and a list with no
    // valid entry leaves collect mode off, so an empty goal list cannot win at once.
    for (const auto& [kind, count] : playaccess::LevelCollectTargets()) {
        if (kind < 0 || kind >= kCollectKinds || count < 1) continue;
        countOfEachTargetCount[kind] = count;
        countOfEachTargetCountPreValue[kind] = count;
        isCollectMode = true;
        if (kind == int(CollectBlockType::OreoCracker) || kind == int(CollectBlockType::BringDown)) {
            targetBringDownRemainCount = count;
            targetBringDownCount = count;
        }
    }
    Box().SetTotalCollectCount(countOfEachTargetCount);
    ActiveNumberChocolate(1);
}

// With true it asks whether enough items are on their way, with false whether enough have landed.
// Unused kinds stay at zero and so pass. Each call overwrites reachedTheTarget, so that field
// reflects the latest question asked, whichever it was.
bool GameMain::IsGameSuccess(bool isPreValueCheck) {
    reachedTheTarget = false;
    if (!isCollectMode) return false;
    const auto& values = isPreValueCheck ? countOfEachTargetCountPreValue : countOfEachTargetCount;
    reachedTheTarget = std::all_of(values.begin(), values.end(), [](int v) { return v <= 0; });
    return reachedTheTarget;
}

// Reserves one item at take-off. With 3 wanted and 2 sent, this counter stands at 1 while the
// landed counter still shows 3; once both land, the two agree at 1.
void GameMain::PrevThrowCollectItem(int kind) {
    if (kind < 0 || kind >= kCollectKinds) return;
    if (countOfEachTargetCountPreValue[kind] > 0) --countOfEachTargetCountPreValue[kind];
    if (kind == int(CollectBlockType::ChocolateJail)) canMakeChocolateJail = false;
}

// Books one landed item. Pass true for items that do not fly, so both counters fall together; a
// thrown item was reserved at take-off, and counting it again would meet the goal too early.
void GameMain::DecreaseCollect(int kind, bool countPrevValue) {
    if (kind < 0 || kind >= kCollectKinds) return;
    if (countPrevValue) PrevThrowCollectItem(kind);
    if (kind == int(CollectBlockType::RescueFriend)) playaccess::DecreaseRescueFriendInBoard();
    if (countOfEachTargetCount[kind] > 0) {
        --countOfEachTargetCount[kind];
        // Goes through Score, so an item landing after the final score is fixed still counts for
        // the goal but adds no points.
        Score(Score() + ScoreManager::Instance().GetScoreUnit(ScoreType::CollectItem));
        if (kind == int(CollectBlockType::RescueFriend) && !IsEditorTestPlay())
            Host().UpdateCollect(kind, playaccess::RescueFriendInBoard());
        else
            Host().UpdateCollect(kind, countOfEachTargetCount[kind]);
    } else if (kind == int(CollectBlockType::TansymoorConnect)) {
        Host().UpdateCollect(kind, -1);
    }
}

void GameMain::DecreaseCollectCandy(Vector3 startPos, int id) {
    // Tests the reserved counter, not the landed one: when the last wanted candy is already in the
    // air, further ones of that colour are not thrown.
    if (id < 0 || id > 5 || countOfEachTargetCountPreValue[id] <= 0) return;
    PrevThrowCollectItem(id);
    // The tail effects for ids 0 to 5 are taken as consecutive numbers from the red one, so the id
    // serves as the offset.
    GameObject* obj = playaccess::SpawnEffect(playaccess::kCandyCollectTailBlockRed + id);
    if (!obj) {
        // No template to fly: count the item at once so the level cannot wait for a landing forever.
        DecreaseCollect(id, false);
        return;
    }
    playaccess::SetPosition(obj, startPos);
    ThrowCollectItem(obj, id, 0, "GameEffect");
}

void GameMain::DecreaseCollectMakeSpecialBlock(int kind, Vector3 startPos, int id) {
    if (kind < 0 || kind >= kCollectKinds || countOfEachTargetCountPreValue[kind] == 0) return;
    // A kind without a matching effect keeps -1, which leads to the same immediate landing as a
    // failed spawn.
    int effect = -1;
    if (kind == int(CollectBlockType::MakeSimpleBomb) || kind == int(CollectBlockType::MakeHBomb) || kind == int(CollectBlockType::MakeVBomb))
        effect = playaccess::kCandyCollectTailRed + std::clamp(id, 0, 5);
    else if (kind == int(CollectBlockType::MakeRainbowChip))
        effect = playaccess::kCollectMakeRainbowBlock;
    else if (kind == int(CollectBlockType::MakeCandyChip))
        effect = playaccess::kCollectMakeCandyBlock;
    PrevThrowCollectItem(kind);
    GameObject* obj = effect >= 0 ? playaccess::SpawnEffect(effect) : nullptr;
    if (!obj) {
        // Without a flying template the item lands at once (otherwise the goal could never be met).
        DecreaseCollect(kind, false);
        return;
    }
    playaccess::SetLocalScale(obj, Vector3(1, 1, 1));
    playaccess::SetPosition(obj, startPos);
    ThrowCollectItem(obj, kind, 0, "GameEffect");
}

// The flight time grows with the cube root of the distance in slots, so far items do not drag: 1
// slot takes throwFlyingTime, 8 slots twice that and 27 slots three times.
float GameMain::CalculateThrowingTime(Vector3 startPos, Vector3 targetPos) const {
    const float d = Vector3::Distance(startPos, targetPos) / playaccess::kSlotOffset;
    return throwFlyingTime * std::cbrt(d);
}

void GameMain::ThrowCollectItem(GameObject* obj, int kind, float startDelay, const char* pool) {
    // Each throw raises this once, and both paths below start a WaitCompleteThrowCollectItem that
    // lowers it again. A new way out must do the same, or the count would never return to zero.
    ++throwingCollectItemCount;
    const Vector3 start = obj ? playaccess::GetPosition(obj) : Vector3{};
    const Vector3 target = Host().GetCollectObjectGameCameraPosition(kind);
    const float f = CalculateThrowingTime(start, target);
    // Remembers which spawn of the object this is, so that the clean-up does not put away one that
    // has since been reused.
    const int gen = obj ? obj->spawnGeneration() : 0;
    // Nothing is left to collect for this kind: no tween and no sound, and the object is just put
    // away after the flight time without counting. The range is tested before the array is read.
    // TansymoorConnect is exempt and flies even at zero.
    if (kind != int(CollectBlockType::TansymoorConnect) && (kind < 0 || kind >= kCollectKinds || countOfEachTargetCount[kind] <= 0)) {
        StartCoroutine(WaitCompleteThrowCollectItem(obj, kind, false, f, pool, gen));
        return;
    }
    // Items thrown in one burst get 0, 1, 2 and so on, and start one interval apart rather than on
    // top of each other. The pending flag makes the whole burst share one reset on the next frame.
    const int k = throwingIntervalCount++;
    if (!throwTermPending_) {
        throwTermPending_ = true;
        StartCoroutine(ResetThrowingTerm());
    }
    const float s = throwingIntervalTime * static_cast<float>(k);
    const float l = Host().IsOrientationPortrait() ? 0.3f : 0.2f;
    if (kind != int(CollectBlockType::PocketCandy)) playaccess::PlaySoundCappedAfter(this, f, "CollectGet");
    float landing;
    if (kind == int(CollectBlockType::DiggingCandy)) {
        playaccess::ThrowAlongCurve(this, obj, target, f);
        if (obj) StartCoroutine(Utils::LookAtTarget(obj, f));
        landing = f + s;
    } else {
        const float e = kind == int(CollectBlockType::RescueGingerMan) ? 0.1f : 0.5f;
        playaccess::ThrowTweens(obj, target, f, s, l, kind < 6 ? -1.f : e, startDelay);
        // Birds fly head first.
        if (obj && (kind == int(CollectBlockType::Crow) || kind == int(CollectBlockType::MagicalCrow)))
            StartCoroutine(Utils::LookAtTarget(obj, f));
        // The item counts slightly before the flight ends, by 0.3 seconds in portrait and 0.2
        // otherwise. With a flight of 1.0, an interval of 0.1 and the third item of a burst in
        // portrait, that is 1.0 + 0.2 - 0.3 = 0.9.
        landing = f + s - l;
    }
    const float fade = kind == int(CollectBlockType::DiggingCandy) ? 0.f : playaccess::kThrowFadeTime;
    StartCoroutine(WaitCompleteThrowCollectItem(obj, kind, true, landing, pool, gen, fade));
}

Routine GameMain::ResetThrowingTerm() {
    co_await NextFrame{};
    throwingIntervalCount = 0;
    throwTermPending_ = false;
}

Routine GameMain::WaitCompleteThrowCollectItem(GameObject* obj, int kind, bool counts, float delay, const char* pool,
                                               int spawnGen, float fadeHold) {
    Ref<GameObject> ref(obj);
    if (delay > 0) co_await WaitForSeconds(delay);
    // Lowered at the landing and not after the fade, so code that waits for items in flight is not
    // held up by the fade.
    --throwingCollectItemCount;
    if (counts) DecreaseCollect(kind, false);
    // The item counts as it starts to fade; it is put away once the fade has shown.
    if (fadeHold > 0) co_await WaitForSeconds(fadeHold);
    // The object may have been destroyed or handed out again during the waits; a different
    // generation means that it now belongs to someone else.
    if (ref && ref->spawnGeneration() == spawnGen) playaccess::RemoveThrowCollectItem(ref.get(), pool);
}

void GameMain::ActiveNumberChocolate(int inOrder) { playaccess::ActiveNumberChocolate(inOrder); }

// ---------------------------------------------------------------------------------------------
// Win, loss, continue

void GameMain::ResultGameWin() {
    if (IsEditorTestPlay()) {
        BackToMapTool(TestPlayEnd::Won);
        return;
    }
    // Makes the win take effect once; a second call would start the bonus and its clear chain
    // again.
    if (isGameResult) return;
    Host().RequestLevelClear(playaccess::LevelId());
    Host().CancelBooster();
    Host().StopMusic();
    isPlaying = false;
    isGameResult = true;
    Host().HideUITween();
    // A won level has no use for the free line bomb; its offer goes with the rest of the panel.
    Host().SetActiveButtonAdBooster(false);
    // Whether this is the player's current level is decided before the bonus, which may hand over to
    // the clear chain (and so advance the current level) at once on an empty board.
    const bool current = playaccess::LevelId() == Host().currentLevelNo;
    Host().PlaySound("SweetFestivalFireworks");
    StartCoroutine(ProcessSweetFestival());
    if (current) Host().StoreLastLevelStreakFailCount(0);
}

void GameMain::ResultGameLose(GameFailResultReason reason) {
    if (IsEditorTestPlay()) {
        BackToMapTool(TestPlayEnd::Lost);
        return;
    }
    if (isGameResult) return;
    Host().CancelBooster();
    Host().PlaySound("GameFailPopup");
    isPlaying = false;
    isGameResult = true;
    // Losses on replayed older levels do not feed the streak. The streak rises before more moves
    // are offered, so a player who continues keeps the raised count until a win clears it.
    if (playaccess::LevelId() == Host().currentLevelNo)
        Host().StoreLastLevelStreakFailCount(Host().lastLevelStreakFailCount + 1);
    StartCoroutine(PopupFiveMoveMore(reason));
}

int GameMain::GetGameOverPoupupType() const {
    if (isCollectMode) {
        // Adds up single items, not kinds: two missing items of one kind are enough for the
        // detailed popup, while one missing item gets the plain one.
        int sum = 0;
        for (int v : countOfEachTargetCount) sum += v;
        if (sum >= 2) return popuptype::PopupGameOverCollectInfo;
    }
    return popuptype::PopupGameOver;
}

// Takes back the state set by ResultGameLose and frees the waiting play loop. If the move count is
// still zero by then and the goals are not met, the loop declares the loss again on its next pass.
void GameMain::DoGameContinue() {
    PlayGameBGM();
    waitContinue = false;
    isPlaying = true;
    isGameResult = false;
}

void GameMain::PopupOpenWin() {
    const int gid = playaccess::LevelId();
    // A level won by its goals gives at least one star, even when the score lies below the first
    // star mark.
    const int stars = std::max(1, StarPoint);
    auto& box = Box();
    if (!IsEditorTestPlay()) {
        box.didClearLastPlayedLevel = 1;
        box.sessionGameClearCount += 1;
        Host().SendAppEvent("SendAppEventLevelClear", {S(gid), S(stars), S(score), S(remainMoveCount)});
        Host().SendAppEvent("SendAppEventLevelClearScore", {S(gid), S(stars), S(score), S(remainMoveCount)});
        Host().SendAppEvent("SendAppEventCreateSpecialBlock", {S(gid), "1"});
        Host().SendAppEvent("SendAppEventMISCUnMatchedMove", {S(static_cast<int>(GameFailResultReason::Clear)), S(gid)});
        Host().SendAppEvent("SendAppEventShuffleOccurred", {S(gid), "1", S(shuffleOccurredCount)});
        box.countFailStreak = 0;
        Host().SetKey("CountFailStreak", 0);
        Host().SetKey("IsDecreasingLife", 0);
    }
    if (IsEditorTestPlay()) return;
    Host().UpdateLevelScore(gid, score, stars);
    DoGameResultProcess(true, GameFailResultReason::Clear);
}

void GameMain::DoGameResultProcess(bool isSuccess, GameFailResultReason) {
    outOfGame = true;
    if (IsEditorTestPlay()) return;
    if (isSuccess) OpenClearPopup();
    else ProcessGameLose();
}

void GameMain::OpenClearPopup() {
    Host().CountWinForAds();
    if (Host().isBonusLevelClear) {
        Host().ClearBonusLevelClear();
        Host().OpenPopup(popuptype::PopupBonusLevelClearReward, [this] { OnEventCloseBonusLevelClearReward(); });
    } else {
        // Without a bonus popup the handler for its closing is called directly, so both ways meet
        // at the same clear popup.
        OnEventCloseBonusLevelClearReward();
    }
}

void GameMain::OnEventCloseBonusLevelClearReward() {
    Box().adAccessedBy = AppEventManager::AdAccessedBy::GameStart_Automatic_Popup;
    Host().OpenPopup(popuptype::PopupGameClearNew, [this] { OnEventWinPopupClose(); }, [this] { OnEventWinPopupNext(); });
    Host().Record("SetPopupLevelSuccess", {S(score), S(playaccess::LevelId()), S(std::max(1, StarPoint))});
}

void GameMain::OnEventWinPopupNext() {
    const int gid = playaccess::LevelId();
    if (IsEditorTestPlay()) {
        BackToMapTool();
    } else if (gid == Host().maxLevel) {
        Host().LoadScene(scenetype::Lobby);
    } else if (gid > 30 && Host().GetKey("Rating") == 0) {
        // Stored before the question opens, so it is asked once whatever the answer, first after
        // level 31 at the earliest. The three callbacks all go on to the next level's popup, and
        // this path returns without the ad call.
        Host().SetKey("Rating", 1);
        Host().OpenTextPopup(
            popuptype::PopupCommonYesNo, "POPUP_RATING_TITLE", "POPUP_RATING_DESC", [this] { OpenPopupGameResult(); },
            [this] {
                OpenPopupGameResult();
                Host().OpenStorePage();
            },
            [this] { OpenPopupGameResult(); });
        return;
    } else {
        OpenPopupGameResult();
    }
    Host().ShowInterstitialAdOrRewardAd(adaccess::Level_Clear_Click_Next_Button, false);
}

void GameMain::OpenPopupGameResult() {
    // The next level has to be current before its start popup opens; until here the level just won
    // was still the current one.
    playaccess::MakeLevelCurrent(Host().currentLevelNo);
    Host().OpenPopup(popuptype::PopupGameStart, [this] { OnEventWinPopupClose(); });
    Host().Record("SetPopupLevelStart", {S(Host().currentLevelNo)});
}

void GameMain::OnEventWinPopupClose() {
    playaccess::RemoveBoard();
    if (IsEditorTestPlay()) BackToMapTool();
    else GotoGameToLobby(true);
}

void GameMain::PopupOpenLose() {
    Host().HideCoinCurrentMenuLayer();
    // The events read the level id, score and moves, so they are sent before the result step
    // leaves the scene.
    AppEventGameFail();
    DoGameResultProcess(false, GameFailResultReason::Other);
}

void GameMain::AppEventGameFail() {
    auto& box = Box();
    auto& host = Host();
    if (host.isFirstSession && box.firstSessionFailCheck) {
        box.firstSessionFailCheck = false;
        host.SendAppEvent("AppsFlyerAppEvent", {"1st_session_level_failed"});
    }
    box.countFailStreak += 1;
    // Written through at each loss so that the streak outlasts the session; PopupOpenWin writes
    // zero.
    host.SetKey("CountFailStreak", box.countFailStreak);
    box.sessionGameFailCount += 1;
    box.didClearLastPlayedLevel = 0;
    box.didPlayerQuit = 0;
    const int gid = playaccess::LevelId();
    host.SendAppEvent("SendAppEventLevelFail", {S(gid), S(StarPoint), S(score), S(moveCount), S(RemainingGoals())});
    host.SendAppEvent("SendAppEventMISCUnMatchedMove", {S(static_cast<int>(GameFailResultReason::Other)), S(gid)});
    host.SendAppEvent("SendAppEventCreateSpecialBlock", {S(gid), "0"});
    host.SendAppEvent("SendAppEventShuffleOccurred", {S(gid), "0", S(shuffleOccurredCount)});
    if (!box.IsFirstLevelFail) host.SendAppEvent("SendAppEventFirstTimeLevelFailed", {S(gid)});
}

void GameMain::ProcessGameLose() { OpenFailPopup(); }

void GameMain::OpenFailPopup() {
    if (IsEditorTestPlay()) {
        BackToMapTool();
        return;
    }
    Host().LoadScene(scenetype::Lobby);
    Host().ShowInterstitialAdOrRewardAd(adaccess::Game_Fail, false);
}

void GameMain::OnEventLosePopupClose() {
    playaccess::RemoveBoard();
    if (IsEditorTestPlay()) BackToMapTool();
    else GotoGameToLobby(false);
}

void GameMain::OnEventBonusLevelClearPopupOK() { GotoGameToLobby(true); }

// Clears the same flags as DoGameContinue but leaves the music alone.
void GameMain::Continue() {
    waitContinue = false;
    isGameResult = false;
    isPlaying = true;
}

void GameMain::AddExtraMoves() {
    // Has no effect while a result holds play, so a lost level must be resumed before moves can be
    // added here.
    if (!isPlaying) return;
    IncreaseMoveCount(5);
    waitContinue = false;
}

}  // namespace zoble

#pragma once
// The play controller of the current level: its state (moves, score, goal counters, busy counters
// and flags) and the routines that carry a level from its start through every turn to its result.
//
// Order within one frame (pinned by a test): the input (`ControlAssistant::Update`) asks for a swap,
// which starts the swap routine at once up to its first wait; then the engine's routine step resumes
// routines in the order they were started: the play loop `GamePlaySession` and the hint loop
// (started by `StartSession`) before any swap routine (started later, by input); then the second
// scheduler resumes the match resolver `FindingSolutionsRoutine`, which therefore sees every piece
// a swap routine put into its new cell in the same frame.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "leveldata/LevelTypes.h"
#include "play/MatchGrid.h"

namespace zoble {

class BoardManager;
class Chip;
class Slot;
class SlotForChip;
class MapData;
class MapBoardData;
class MapDataMovingSlot;
class MapDataRotationSlot;

/// Why a level was lost.
enum class GameFailResultReason : int {
    None = 0,
    Clear = 1,
    UserManualQuitButton = 2,
    ScoreNoStar = 3,
    MissionFailed = 4,
    NoMoreMoveCount = 5,
    ShuffleLimit = 6,
    NotMoveBlock = 7,
    Other = 8,
};

/// Number of collect kinds: the size of the goal counters, indexed by `CollectBlockType`.
constexpr int kCollectKinds = static_cast<int>(CollectBlockType::Max);

class GameMain : public engine::Component {
public:
    using Solution = zoble::Solution;
    using Move = zoble::Move;

    /// The play controller of the level scene.
    static inline engine::Ref<GameMain> main;

    // -- statics --
    static constexpr float BounceTweenTime = 0.3f;
    static constexpr float BlockDropDelayTime = 0.15f;
    static constexpr float throwFlyingTime = 0.5f;
    static constexpr float CrowMovingTime = 0.583f;
    static constexpr float waitingTimeMovingBoardByOne = 0.4f;
    static inline bool rewardMove3ByADStart = false;
    static inline int retryCount = 0;

    // -- state (defaults as when the object is created) --
    std::string SpriteFilledMilk = "board/milk_filled";  ///< milk tile picture (a sprite name)
    bool doingStartCameraTween = false;
    int animate = 0, matching = 0, rolling = 0, gravity = 0;  ///< busy counters
    int lastMovementId = 0;
    int swapEvent = 0;
    float timeLeft = 0;
    int eventCount = 0;
    bool IsMovingNextMap = false;
    bool isPlaying = false, isBonusTime = false, isGameResult = false, isLockDrop = false, isTurnResultEnd = true,
         isJustGenerateChip = false;
    bool reachedTheTarget = false;
    bool firstChipGeneration = false;
    int fillingMilkEffectCount = 0, throwingMoveEffectCount = 0;
    bool isFirstBoardSetting = false;
    int targetBringDownCount = 0, createdBringDownCount = 0, targetBringDownRemainCount = 0;
    bool isCollectMode = false, waitContinue = false;
    std::array<int, kCollectKinds> countOfEachTargetCount{};
    std::array<int, kCollectKinds> countOfEachTargetCountPreValue{};
    bool IsUseBooster = false;
    std::array<int, 8> UsedBoosterCountForSync{}, UsedBoosterCount{};
    int remainMoveCount = 0;
    GameFailResultReason failReason = GameFailResultReason::None;
    int shuffleOccurredCount = 0;
    int targetOreoMilkHeight = 0, curOreoMilkHeight = -1;
    bool canMakeOreoCracker = false, IsGettingItem = false;
    int CreatedTokenCount = 0;
    bool outOfGame = false;
    int score = 0;
    int StarPoint = 0;
    bool PauseControl = false;
    int moveCount = 0;
    bool alredyGetMoveByAD = false;
    bool isRecvLevelFailBonus = false;
    bool soundBlockCrushCap = false, soundBlockDropCap = false;
    int throwingCollectItemCount = 0, throwingIntervalCount = 0;
    float throwingIntervalTime = 0.2f;
    int magicalCrowHitCount = 0;
    float MoveRailAnimationDuration = 0.4f;
    float waitingTimeOfMoveBoard = 0.2f;
    float RoationBoardAnimationDuration = 0.5f;
    bool canMakeChocolateJail = false;
    int shuffleOrder = 0;
    bool isConnectedTansymoor = false, isConnectedOnlyTansymoor = false;
    /// Cells the milk-road walk of this frame has visited, index y + 9 x.
    std::array<bool, 81> isChecked{};
    int endSound = 0, loopSound = 0;
    int SpewingCandyFactoryCount = 0;
    std::optional<Move> bestMove;
    float showTextEffectBaseDelayTime = 0.9f;
    /// Candy-factory explosion done (the turn-end phase waits for it); no factory here keeps it set.
    bool completeBombCandyFactory = true;
    bool canBombCandyFactory = false;
    int ObsPauseTurnCount = 0;
    /// Obstacle steps holding the drop lock now (pastry-bag shots and slime growths overlap): the lock
    /// and `isPlaying` are given back only when the last holder lets go.
    int dropLockHolders = 0;
    /// Current frame rate asked for by play (`GlobalSetting.FPS` 50 / `LOW_FPS` 30).
    static constexpr int FPS = 50, LOW_FPS = 30;

    // -- busy tests --
    bool CanIAnimate() const { return gravity == 0 && matching == 0 && rolling == 0; }
    bool CanIMatch() const { return animate == 0 && gravity == 0 && rolling == 0; }
    bool CanIGravity() const { return (animate == 0 || gravity >= 1) && !isLockDrop; }
    bool CanIWait() const {
        return animate == 0 && matching == 0 && gravity == 0 && rolling == 0 && fillingMilkEffectCount == 0 &&
               throwingMoveEffectCount == 0;
    }
    bool CanINextTurn() const { return isTurnResultEnd && animate == 0 && matching == 0 && gravity == 0 && rolling == 0; }
    bool CanIShuffle() const {
        return animate == 0 && matching == 0 && gravity == 0 && rolling == 0 && fillingMilkEffectCount == 0 &&
               isTurnResultEnd && !isLockDrop && !isJustGenerateChip;
    }
    bool IsCompletedThrowCollectItem() const { return throwingCollectItemCount == 0; }
    void EventCounter() { ++eventCount; }
    int GetMovementID() { return ++lastMovementId; }

    // -- properties --
    int Score() const { return score; }
    void Score(int v);
    int MoveCount() const { return moveCount; }
    void MoveCount(int v);
    void IncreaseMoveCount(int count) { MoveCount(moveCount + count); }
    int ComboCount() const { return comboCount_; }
    void ComboCount(int v) { comboCount_ = v; }
    void StartCombo() { comboCount_ = 0; }

    // -- level start and stop --
    static void CompleteGameStart();
    void StartProto(int levelId);
    void StartProto(std::shared_ptr<MapData> record);
    void StartSession(GoalTarget sessionType, int limitationType);
    void OnMessageStartCompleted();
    void ProcessAfterOnMessageStartCompleted();
    void SkipTutorial();
    static void Reset();
    static void ResetBoard();
    void PlaySoundBlockRemove();
    void PlaySoundBlockDrop();
    void PlayGameBGM();
    void OnPressButtonExit();
    void OnEventExitYes();
    void OnEventGameRetry();
    void ProcessGameQuit(bool IsExitRetry);
    void ForceQuitProgress(bool IsExitRetry);
    /// How an editor test play ended, for the editor to show when it is back.
    enum class TestPlayEnd { Quit, Won, Lost };
    struct TestPlayResult {
        TestPlayEnd end = TestPlayEnd::Quit;
        int score = 0;
        int movesLeft = 0;
    };
    static inline std::optional<TestPlayResult> lastTestPlayResult;
    void BackToMapTool(TestPlayEnd end = TestPlayEnd::Quit);
    void GotoGameToLobby(bool isWin);
    /// True while this run is the level editor's test play.
    bool IsEditorTestPlay() const;

    // -- play loop and turn cycle --
    engine::Routine GamePlaySession();
    void TurnStart();
    void TurnEnd(bool passToBossTurn = false);
    void TurnEndAfterUsingBooster();
    engine::Routine waitPlayResult();
    engine::Routine waitPlayResultAfterUsingBooster(bool firstMove);
    engine::Routine waitDynamicBoard(bool firstMove, float delayTime);
    engine::Routine waitDynamicBoardCommon(bool moveBoardForce);
    engine::Routine firstDyanmicBoard(float delayTime);
    engine::Routine ShowTextEffect(int effectTextType);
    void SetBestMovesNull() { bestMove.reset(); }
    /// The next board of the level is built: the rescue goal shows the friends waiting on it.
    void OnNextBoardBuilt();

    // -- moving board parts of the turn-end phase --
    /// One cell's move of a moving or rotating group.
    struct FromToCoordinate {
        int FromX = 0, FromY = 0, ToX = 0, ToY = 0;
    };
    /// Old cell to new cell of every cell moved in the current moving step, in the order moved.
    std::vector<std::pair<BoardPosition, BoardPosition>> moveGeneratorPosition;
    /// Rails: everything on a loop advances one cell.
    engine::Routine DoMoveRailBoard();
    /// Moving groups that were hit (every group when `firstMove`) slide to their other end.
    engine::Routine DoMoveBoard(bool firstMove);
    /// Rotating groups that were hit (every group when `firstMove`) turn a quarter, side by side.
    engine::Routine DoRotationBoard(bool firstMove);
    engine::Routine DoRotationBoardEachBoard(std::shared_ptr<MapDataRotationSlot> rotationSlot, bool firstMove);
    /// The cells of a moving group in the order they must move (nearest the destination first).
    static std::vector<FromToCoordinate> GetMovingPathEachSlot(const MapDataMovingSlot& movingSlot);
    /// Every cell of a rotating square with the place it turns to, in the order they are re-keyed.
    static std::vector<FromToCoordinate> GetRotationPath(const MapDataRotationSlot& rotationSlot);
    /// The cells of a rail from its start along `railNextSlot`: a loop up to the cell before the start,
    /// a chain that does not close up to its last cell (each cell once).
    static std::vector<Slot*> GetRailPath(Slot* start);

    // -- obstacle steps of the turn-end phase --
    engine::Routine DoMoveCrow();
    engine::Routine DoShotPastryBag();
    engine::Routine DoBreedingSlime();
    engine::Routine DoBombCandyFactory();
    /// Candy-factory explosion, then the digging advance.
    engine::Routine DoMatchEndProcess();
    bool CanISpewCandyFactory() const { return SpewingCandyFactoryCount == 0; }
    /// The board has candy factories or digs: the match-end routine has work after a move.
    bool NeedsMatchEndProcess() const;
    /// Takes the drop lock for one obstacle step (see `dropLockHolders`).
    void HoldDropLock() {
        ++dropLockHolders;
        isPlaying = false;
        isLockDrop = true;
    }
    /// Ends the drop lock whoever else holds it: a slime's growth or a bag's shot unlocks the board
    /// when it ends, even while another one still runs.
    void EndDropLock() {
        dropLockHolders = 0;
        isPlaying = true;
        isLockDrop = false;
    }
    /// Lets go of the drop lock; the board is unlocked when no other step holds it.
    void ReleaseDropLock() {
        if (dropLockHolders > 0 && --dropLockHolders > 0) return;
        isPlaying = true;
        isLockDrop = false;
    }
    /// Chooses the slide time and ease of the next digging step and tells whether one is due.
    bool CheckDiggingCondition();
    /// Slide time and ease of a digging step (chosen by `CheckDiggingCondition`).
    float movingSlotTime = 1.f;
    const char* movingSlotEase = "Linear";

    // -- goals --
    bool IsGameSuccess(bool isPreValueCheck);
    void SetupCollectCounters();
    void PrevThrowCollectItem(int collectBlockType);
    void DecreaseCollect(int collectBlockType, bool countPrevValue);
    void DecreaseCollectCandy(engine::Vector3 startPos, int id);
    void DecreaseCollectMakeSpecialBlock(int collectBlockType, engine::Vector3 startPos, int id);
    void ThrowCollectItem(engine::GameObject* objThrowItem, int collectBlockType, float startDelay, const char* pool);
    float CalculateThrowingTime(engine::Vector3 startPos, engine::Vector3 targetPos) const;
    void ActiveNumberChocolate(int inOrder);
    /// A cell of a ginger-man figure may have been freed.
    void CheckRescueGingerMan(int x, int y);
    /// The release of one figure: it flies to the goal panel after a second.
    engine::Routine AnimateRescueGingerManObject(engine::GameObject* objBear, int size);

    // -- the milk road --
    /// Every frame: walk the road from the entrance gate, fill what it reaches, finish the board.
    engine::Routine TansymoorRoutine();
    /// The walk from (x, y): fills the cell, rescues its friend, goes on to its neighbours; true when
    /// it reaches the exit gate with no rescue friend left on the board.
    bool CheckTansymoor(int x, int y);
    /// Walks again from filled cells the walk from the gate did not reach.
    bool RemainCheckTansymoor();
    /// Fills cells beside filled ones; true when none is left to fill.
    bool CheckRemainSlotHaveToFillMilk();
    /// Finishes a board whose road is connected: the next board, or the level's end.
    engine::Routine waitConnectedTansymoor();

    // -- win, loss, continue --
    void ResultGameWin();
    void ResultGameLose(GameFailResultReason reason);
    void PopupOpenWin();
    void DoGameResultProcess(bool isSuccess, GameFailResultReason reason);
    void OpenClearPopup();
    void OnEventCloseBonusLevelClearReward();
    void OnEventWinPopupNext();
    void OnEventWinPopupClose();
    void OpenPopupGameResult();
    void PopupOpenLose();
    void AppEventGameFail();
    /// What is still to be collected, over all goals.
    int RemainingGoals() const {
        int sum = 0;
        for (int c : countOfEachTargetCount) sum += c;
        return sum;
    }
    void ProcessGameLose();
    void OpenFailPopup();
    int GetGameOverPoupupType() const;
    void DoGameContinue();
    void OnEventLosePopupClose();
    void OnEventBonusLevelClearPopupOK();
    void Continue();
    void AddExtraMoves();

    // -- end bonus, buffs --
    void DoStartSweetFestival();
    engine::Routine ProcessSweetFestival();
    void SkipGameEndBonus();
    engine::Routine playWithBuffItems(int buffID, int moveCount);
    engine::Routine PopupFiveMoveMore(GameFailResultReason reason);

    // -- matches, moves, hints, reshuffle --
    /// Copies the live board into `grid` (pieces, cells, the data grids). Without `everyPiece` the copy
    /// serves the match search alone: only pieces that could be in a match as they stand are tested
    /// for matchability, and what only the move search reads (walls, obstacles, tunnels, the piece
    /// grid, the pair tests) is left out.
    void CaptureBoard(MatchGrid& grid, bool everyPiece = true) const;
    // Whether some three pieces of one colour stand in a line (a cheap test before the match search).
    bool MayHoldMatch() const;
    /// MayHoldMatch answers no without looking while nothing that could make a line changed since it
    /// last found none; false makes it look every time (the plain test that tests compare with).
    bool skipUnchangedBoards = true;
    std::vector<Solution> FindSolutions();
    /// Match analysis of one cell's piece on the live board (`SlotForChip.MatchAnaliz`).
    std::optional<Solution> MatchAnaliz(const SlotForChip* holder);
    /// Whether either holder's piece is in a match on the live board, the board captured once for both
    /// (a swap asks this of its two cells).
    bool MatchesEither(const SlotForChip* a, const SlotForChip* b);
    void MatchSolution(const Solution& s);
    void IncCombo();
    engine::Routine FindingSolutionsRoutine();
    std::vector<Move> FindMoves(bool flag = false);
    bool IsCanMixMoves();
    engine::Routine ShowingHintRoutine();
    void ShowHint();
    void ShowHintLookAtMeEffect(int x, int y);
    bool IsExistCandyChipOrRainbowChip() const;
    engine::Routine Shuffle(bool flag = false);
    engine::Routine ShuffleBooster();
    /// Number of rearrangement passes the last reshuffle made.
    int lastShufflePasses = 0;
    /// The last booster reshuffle ran and found an arrangement (a use to take from the stock).
    bool lastShuffleDone = false;
    static constexpr int kShuffleLimit = 1001;

    /// Target frame rate requests (the engine's target frame rate).
    static void SetFrameRate(int fps);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine SoundConnectDelay(float delay);
    engine::Routine WaitCompleteThrowCollectItem(engine::GameObject* obj, int kind, bool counts, float delay,
                                                 const char* pool, int spawnGen, float fadeHold = 0);
    engine::Routine ResetThrowingTerm();
    engine::Routine ShuffleRoutine(bool booster);
    void ShiftRail(BoardManager& bm, Slot* start);
    int comboCount_ = 0;
    int lastHintEvent_ = -1;
    MatchGrid grid_;                      // scratch copy for the per-frame search
    // The board as MayHoldMatch last found it without a line: the count of changes, the board and
    // whether pieces were falling.
    struct LineFreeBoard {
        uint64_t changes = 0;
        int board = 0;
        const MapBoardData* data = nullptr;
        int width = 0, height = 0;
        bool falling = false;
        bool operator==(const LineFreeBoard&) const = default;
    };
    mutable std::optional<LineFreeBoard> lineFree_;
    std::vector<Solution> solutions_;     // scratch list for the per-frame search
    bool throwTermPending_ = false;
    bool endBonusDone_ = false;  // the bonus handed over to the clear popup (by its end or a skip)
};

/// A frame-stepped wait that ends once `condition` has held without a break for more than `hold`
/// seconds of unscaled time.
engine::Routine WaitHeld(std::function<bool()> condition, float hold);

}  // namespace zoble

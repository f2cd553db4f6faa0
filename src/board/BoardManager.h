#pragma once
// The one board of the level scene: builds the current board of the current level into cells,
// walls, tunnels, pieces, obstacles, goal layers and outline; owns the cell table; answers the
// position and neighbour queries; is the single entry of every hit (`SlotCrush`); makes pieces.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardEnums.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace zoble {

class BlockInterface;
class Chip;
class MapBoardData;
class MapDataGeneratorDrop;
class MapDataGeneratorSpecialDrop;
class MapDataMovingSlot;
class MapDataRotationSlot;
class Slot;
class Wall;
class Yarn;

enum class BoardOutlineType : int {
    Null = -1,
    LT = 0, RoundLT, RT, RoundRT, LB, RoundLB, RB, RoundRB, HT, HB, VL, VR, LT_RB, RT_LB,
    LT_Edge, RT_Edge, LB_Edge, RB_Edge,
    Max = 18,
};

/// Bit flags of the open sides of a cell in a moving or rotating group.
namespace SideCheckFill {
constexpr int None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8;
}

class BoardManager : public engine::Component {
public:
    static inline engine::Ref<BoardManager> main;
    static constexpr float slotoffset = 68.f;
    static constexpr float MOVING_SLOT_TIME = 1.f;
    static constexpr int kCells = 81;

    /// The level model's fixed maximum board size (not the current board's size).
    static int width() { return 9; }
    static int height() { return 9; }

    std::shared_ptr<MapBoardData> boardData;
    int CurrentMapIndex = 0;
    /// The cell table, key y + 9 x.
    std::array<engine::Ref<Slot>, kCells> slots{};
    engine::Ref<engine::GameObject> slotGroup;
    std::array<std::array<bool, 9>, 9> bringDownGenerator{};
    std::map<std::pair<int, int>, std::shared_ptr<MapDataGeneratorDrop>> dicGeneratorDrop;
    std::map<std::pair<int, int>, std::shared_ptr<MapDataGeneratorSpecialDrop>> dicGeneratorSpecialDrop;
    std::vector<engine::Ref<BlockInterface>> listCandyFactory, listCrowBlock, listPastryBag, listSlime, listMilkCarton,
        listNumberChocolate;
    std::vector<engine::Ref<Wall>> listWall;
    std::vector<engine::Ref<engine::GameObject>> listCowBell;
    std::vector<engine::Ref<Slot>> listRailStartSlot;
    int remainRescueFriendInBoard = 0;
    std::map<std::string, engine::Ref<engine::GameObject>> ObjRescueGingerMan;
    engine::Ref<engine::GameObject> rescueGingerManGroup;
    engine::Ref<engine::GameObject> objTansymoorGateEnter, objTansymoorGateExit, objTansymoorGateExitArrow;
    static inline const char* const chipTypes[6] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
    static inline const char* const chipTypesSimple[6] = {"R", "O", "Y", "G", "B", "P"};
    float defaultMutekiTime = 0.4f;
    float arrowOffset = 68.f;
    std::array<std::string, 2> SpritesSlotBackground{"board/slot_bg_0", "board/slot_bg_1"};

    // outline
    engine::Ref<engine::GameObject> BoardOutlineGroup;
    /// Template names by `BoardOutlineType` 0 to 17.
    std::array<std::string, 18> PrefabBoardOutlines{};
    float outlineRectObjectOffset = 15, outlineRoundObjectOffset = 20;
    float outlineStraightHOffsetX = 34, outlineStraightHOffsetY = 34;
    float outlineStraightVOffsetX = 34, outlineStraightVOffsetY = 34;
    bool enabledTutorialOutlineEffect = false;
    std::vector<engine::Ref<engine::GameObject>> objTutorialEffects;
    engine::Ref<engine::GameObject> objTutorialGuideCursor;
    /// Template names of the tutorial highlight (the play controller's templates).
    std::string PrefabTutorialOutlineEffect = "TutorialOutlineEffect";
    std::string PrefabTutorialGuideCursor = "TutorialGuideCursor";

    engine::Ref<engine::GameObject> oldSlotGroup;
    bool isProcessDigBoard = false;

    // ---- moving on: the next board of the level ----
    /// The next board of the level, or nothing when the last board is done.
    engine::Routine GoNextMapOrClear();
    /// Builds the next board beside this one on the side of the exit gate and pans the camera there.
    engine::Routine MoveNextMap();

    // ---- the digging scroll ----
    /// Advances the digging board by one line, and again while the dig blocks stay near the entering edge.
    engine::Routine ProcessDigMoveNextLine();
    /// One line: every cell moves one line on, the leading line leaves, a new line enters.
    engine::Routine ProcessDigBoard();
    /// A cell of the leading line slides off the board and goes.
    engine::Routine ProcessDigDestroySlot(int x, int y);
    /// For the scroll direction, the farthest line from the entering edge that holds a dig block.
    int SearchHighestDigBlock() const;
    bool IsDigBlock(int x, int y) const;
    void DigExecuteForLoopContents(int x, int y);
    /// The cell's next position lies outside the 9 by 9 grid.
    bool DigCheckRangeOut(int x, int y) const;
    Slot* DigCreateSlot(int x, int y);
    void DigCreateBlock(int x, int y);
    void DigCreateChip(int x, int y);
    void DigCreatePowerups(int x, int y);
    /// The dig area is used up.
    bool DigCheckLineDataIndexEnd() const;
    void DigAddUpLineDataIndex();
    void DigDestroySlotData(int x, int y);
    void DigDestroySlot(Slot* fromSlot, Slot* toSlot);

    // ---- construction ----
    void StartBoard();
    void CreateBoard();
    void RemoveBoard();

    // ---- queries ----
    Slot* GetSlot(int x, int y) const;
    Slot* GetNearSlot(int x, int y, Side side) const;
    BlockInterface* GetBlock(int x, int y) const;
    /// True when (x, y) lies INSIDE the current board.
    bool IsInvalidCoordi(int x, int y) const;
    engine::Vector3 GetSlotPosition(int x, int y) const;
    engine::Vector3 GetSlotPosition(float x, float y) const;
    Slot* GetSlotFromSlotPosition(int x, int y) const;
    int GetGateDirection(int x, int y) const;
    void RefreshNearSlots();
    /// Moves the cell at (fromX, fromY) with its piece and obstacle to (targetX, targetY): the cell
    /// table and the level grids change at once (the from place is left without a cell), the cell's
    /// object slides there over `movingTime` times the cube root of the distance in cells, measured
    /// from where the object is now. Returns the slide time; `movingTime` when there is no cell.
    /// The caller holds the board busy for the slide and refreshes the neighbour links after it.
    /// The ease is named as the tween library names its curves ("OutQuad", "Linear", ...).
    float MoveSlot(int fromX, int fromY, int targetX, int targetY, float movingTime,
                   const char* easeType = "OutQuad");
    void RefreshWall();
    void RefreshTunnelWall();
    /// The goal of the current level (Score when there is none).
    GoalTarget Target() const;

    // ---- crush and score ----
    bool SlotCrush(int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip, int addScoreBlockCount,
                   int fromCrushId, Side crushDir, bool doPaintJelly, int subId);
    void DelaySlotCrush(float delay, int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                        int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly, int subId);
    bool BlockCrush(int x, int y, bool radius, int fromCrushId, int subId);
    void SetScore(int x, int y, ScoreType scoreType, int colorId, int addScoreBlockCount);

    // ---- factories ----
    Chip* GetNewSimpleChip(int x, int y, engine::Vector3 position, int id);
    Chip* GetNewSimpleChip(int x, int y, engine::Vector3 position);
    Chip* GetNewPlusMoveChip(int x, int y, engine::Vector3 position, int id);
    Chip* GetNewBomb(int x, int y, engine::Vector3 position, int id, bool isCombination);
    Chip* GetNewColorHBomb(int x, int y, engine::Vector3 position, int id, bool isCombination);
    Chip* GetNewColorVBomb(int x, int y, engine::Vector3 position, int id, bool isCombination);
    Chip* GetNewRainbowBomb(int x, int y, engine::Vector3 position, bool isCombination);
    Chip* GetBringDownChip(int x, int y, engine::Vector3 position);
    Chip* GetOreoCrackerChip(int x, int y, engine::Vector3 position);
    Chip* AddPowerup(int x, int y, Powerup p, int setChipId);
    void SetChipPositionNextDownChip(int x, int y);

    // ---- outline and tutorial highlight ----
    void DrawBoardOutline();
    BoardOutlineType GetOutlineType(int x, int y) const;
    void OffBoardOutline();
    void FadeBoardOutline(bool isFadeIn);
    void DrawMovingSlotOutlineEffect(MapDataMovingSlot& movingSlot);
    void DrawRotationSlotOutlineEffect(MapDataRotationSlot& rotationSlot);
    static int GetOutlineSideType(const std::array<std::array<bool, 9>, 9>& baseSlots, int x, int y);
    void DrawOutlineEffect(std::vector<engine::Ref<engine::GameObject>>* addLists, Slot* parentSlot, int sideData);
    engine::GameObject* CreateMovableBoardEffect(Slot* parent);
    void DrawTutorialOutlineEffect();
    void createTutorialOutlineEffect(int x, int y, Side side);
    void RemoveTutorialOutlineEffect();

    // ---- obstacles and goal layers ----
    void GenerateBlocks();
    void CompatibleCreateBlock(int x, int y, IBlockType type, int param1 = 0, int param2 = 0);
    void SetYarnBlocks();
    /// Cells from (x, y) along `side` to the next button, counted from `distance`; -1 when the thread breaks off.
    int FindYarnPath(Side side, int x, int y, int distance);
    void CreateYarnAndClothButton(Side side, int x, int y, int distance);
    void LinkYarns(Yarn* curYarn, Side side, int x, int y);
    void SetRailSlot();
    /// The look of the rails: a bed under every rail cell, tracks between linked neighbours and an
    /// arrow on each link in the direction the loop runs.
    void DrawRailTracks();
    void GenerateTansymoorGate();
    void StartEffectTansymoorGateFillMilk(bool isEnterGate);
    void GenerateJelly();
    void GenerateJellyFirst();
    void GenerateMilkTileFirst();
    void GenerateMilkTileRow(int height);
    void GenerateRescueGingerMan();

    /// A hook for obstacle kinds built by other parts of the game: makes the obstacle of one cell
    /// for a block type this board does not build itself; answers whether it made one.
    static inline bool (*createOtherBlock)(BoardManager& board, int x, int y, IBlockType type) = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void GenerateSlots();
    void GenerateWalls();
    void GenerateDropWalls();
    void BreakFallCircles();
    void GenerateChips();
    void GeneratePowerups();
    void LinkBlock(BlockInterface* block, Slot* slot, bool orderA);
    engine::GameObject* MakeBlockObject(const std::string& templ, const std::string& prefix, Slot* slot);
    Chip* MakeChip(int templ, const std::string& name, int x, int y, engine::Vector3 position);
    engine::Routine DelaySlotCrushRoutine(float delay, int x, int y, bool radius, ScoreType scoreType,
                                          bool includeCrushChip, int addScoreBlockCount, int fromCrushId,
                                          Side crushDir, bool doPaintJelly, int subId);
    engine::Routine ProcessFadeBoardOutline(bool isFadeIn);
    engine::Routine doTutorialCursorAnimation(engine::Vector3 a, engine::Vector3 b);
    engine::Coroutine fade_;
};

/// A wall between two cells; cuts their links (and two diagonals) when initialised.
class Wall : public engine::Component {
public:
    bool h = false;
    int x = 0;
    int y = 0;
    void Initialize();
};

}  // namespace zoble

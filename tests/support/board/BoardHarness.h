#pragma once
// A headless board for tests: builds the board of a level given as level text, steps frames,
// injects hits through `BoardManager::SlotCrush`, reads the piece grid, the busy counters and the
// score, and writes a PNG of the frame.

#include <memory>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "board/BoardEnums.h"
#include "engine/Routine.h"

namespace zoble {
class BoardManager;
class Chip;
class GameMain;
class MapData;
class MapBoardData;
class Slot;
}  // namespace zoble

namespace zoble::engine {
class SceneRenderer;
}

namespace zoble::test {

/// What a test board is made of.
struct BoardSpec {
    /// The cells, top row first: nine rows of nine cell texts separated by spaces (the level text's
    /// cell grammar, for example "N1", "N2B", "E", "0", "O1:J", "R:G"). Fewer rows leave the bottom
    /// rows at their defaults (random pieces).
    std::vector<std::string> rows;
    GoalTarget goal = GoalTarget::Score;
    std::string drop;           ///< the level text's `drop` field
    std::string dropBlockProb;  ///< the level text's `drop_block_prob` field
    std::string road;           ///< the level text's `road` field
    int moves = 30;
    uint32_t seed = 1;
    int fps = 50;
    /// Draw frames with the software renderer (for PNG checks) into a portrait frame this many pixels
    /// wide (0: nothing is drawn).
    int drawSize = 0;
};

/// Joins top-first rows into the level text's `board_data` (bottom row first, 81 cells).
std::string BoardDataFromRows(const std::vector<std::string>& rows);

class BoardHarness {
public:
    explicit BoardHarness(const BoardSpec& spec);
    ~BoardHarness();

    Harness& harness() { return *harness_; }
    BoardManager& board();
    GameMain& gm();
    MapBoardData& data();

    /// Rebuilds the board (after editing `data()` fields the text cannot carry, such as teleports).
    void Rebuild();

    void Step(int n = 1) { harness_->Step(n); }
    /// Steps until every busy counter of the play controller is 0 and no piece travels; true when it held.
    bool StepUntilIdle(int maxFrames = 600);
    /// Runs a routine of the play controller to its end; the frames it took, or -1 when it did not end.
    int RunToEnd(engine::Routine r, int maxFrames = 2000);

    /// The piece grid value of a cell (colour id, -1 empty, 2 a bring-down piece) as the level data mirrors it.
    int Grid(int x, int y);
    /// The piece in a cell, or none.
    Chip* ChipAt(int x, int y);
    Slot* SlotAt(int x, int y);
    /// Hits a cell as a match does (radius on, score Match3, piece crushed).
    bool Hit(int x, int y, int fromCrushId = -1, Side dir = Side::Null, bool radius = true);
    /// Number of pieces on the board.
    int PieceCount();
    /// Writes the current frame as PNG; false when no renderer can draw headless.
    bool WritePng(const std::string& path);

private:
    BoardSpec spec_;
    std::unique_ptr<Harness> harness_;
    std::shared_ptr<MapData> level_;
    engine::SceneRenderer* renderer_ = nullptr;
};

}  // namespace zoble::test

#pragma once
// Match analysis, move search and reshuffle passes over a compact copy of the board.
//
// The live board keeps pieces as scene objects; the searches that run every frame (the resolver)
// or try every neighbouring swap (hints, reshuffles) read a plain 9 x 9 copy of what they need,
// so a trial exchange is a swap of a few bytes and no other routine can ever see it.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "leveldata/LevelTypes.h"

namespace zoble {

/// One match found at one cell (the centre).
struct Solution {
    int x = 0, y = 0;
    int color = -1;
    int posH = 0, negH = 0, posV = 0, negV = 0;
    bool h = false, v = false;
    int count = 0;
    int potential = 0;
    int itemBlock41Count = 0;
    int itemBlock51Count = 0;
    int itemBlock33Count = 0;
};

/// One legal swap of two neighbouring cells.
struct Move {
    int fromX = 0, fromY = 0;  ///< the left or lower cell
    int toX = 0, toY = 0;      ///< its right or upper neighbour
    int potencial = 0;         ///< sum of the potentials of the matches the swap makes (0 for a combination)
    std::optional<Solution> solution;  ///< the more valuable match; none for a combination move
};

/// What a match earns: the special piece (a `Powerup`), the score type and the goal kind.
struct SpecialPieceRule {
    int powerup = 0;       ///< `Powerup`: None 0, SimpleBomb 1, RainbowBomb 3, ColorHBomb 4, ColorVBomb 5
    int scoreType = 0;     ///< `ScoreType`: Match3 0, MakeItem3x3 3, MakeItem4x1 4, MakeItem5x1 5
    int collectType = -1;  ///< `CollectBlockType`: Null -1, MakeSimpleBomb 17, MakeHBomb 18, MakeVBomb 19, MakeRainbowChip 21
};

/// The special-piece rule for a match.
SpecialPieceRule GetSpecialPieceRule(const Solution& s);

/// Potential of one piece by its `powerId`.
constexpr int PotentialOfPower(int powerId) {
    switch (powerId) {
        case 0: return 1;
        case 1: return 7;
        case 2: return 12;
        case 3: return 5;
        default: return 0;
    }
}

/// A cell coordinate.
struct CellXY {
    int x = 0, y = 0;
};

/// The cells of one match in birth-cell order and the birth cell chosen among them.
struct MatchCells {
    std::vector<CellXY> cells;  ///< right, left (when h), up, down (when v), the centre last
    int birthIndex = -1;        ///< index into `cells` of the piece with the highest movement id
};

/// Plain copy of the board for the match rules.
class MatchGrid {
public:
    static constexpr int kSize = 9;
    static constexpr int kStride = 11;  // one cell of padding on every side stops every scan
    static constexpr int kCells = kStride * kStride;

    static constexpr int Index(int x, int y) { return (x + 1) * kStride + (y + 1); }

    MatchGrid() { Clear(); }

    /// Empties the grid: no cells, no pieces.
    void Clear();

    // -- filling (by the board adapter or by tests) --
    int width = kSize, height = kSize;  ///< size of the current board
    bool boardActive = true;            ///< the board's scene object is active (the move search needs it)

    /// A cell of the board at (x, y); `crushable` is the cell's `canBeCrush`.
    void SetCell(int x, int y, bool crushable, bool hasBlock = false, int tunnel = 0) {
        const int p = Index(x, y);
        exists_[p] = true;
        crush_[p] = crushable;
        block_[p] = hasBlock;
        slotBlock_[p] = hasBlock;
        tunnel_[p] = static_cast<int8_t>(tunnel);
        Refresh(p);
    }
    /// The piece in cell (x, y). `qualifies` is the piece's own `IsMatchable`.
    void SetPiece(int x, int y, int kind, int color, bool qualifies = true, bool muteki = false, int powerId = 0,
                  int movementId = 0) {
        const int p = Index(x, y);
        kind_[p] = static_cast<int8_t>(kind);
        color_[p] = (qualifies && color >= 0) ? static_cast<int8_t>(color) : int8_t(-1);
        muteki_[p] = muteki;
        pot_[p] = static_cast<int8_t>(PotentialOfPower(powerId));
        move_[p] = movementId;
        origin_[p] = static_cast<int16_t>(p);
        if (chips_[p] == -1 && color >= 0) chips_[p] = static_cast<int8_t>(kind == int(ChipType::BringDown) ? 2 : color);
        Refresh(p);
    }
    /// The board data's piece-grid value at (x, y) (colour id, -1 empty, 2 bring-down).
    void SetChipsValue(int x, int y, int v) { chips_[Index(x, y)] = static_cast<int8_t>(v); }
    /// A wall on the right edge of (x, y) (`wallsV`) or on its top edge (`wallsH`).
    void SetWallV(int x, int y, bool on) { wallV_[Index(x, y)] = on; }
    void SetWallH(int x, int y, bool on) { wallH_[Index(x, y)] = on; }
    /// Call after filling: derives the per-pair tests, which the move search alone reads (the match
    /// search, `Analyze`, `FindSolutions` and `GatherMatch` do without them when `pairs` is false).
    void Finish(bool pairs = true);

    // -- queries --
    bool HasCell(int x, int y) const { return InBoard(x, y) && exists_[Index(x, y)]; }
    bool HasPiece(int x, int y) const { return InBoard(x, y) && kind_[Index(x, y)] != int(ChipType::None); }
    int Kind(int x, int y) const { return kind_[Index(x, y)]; }
    int Color(int x, int y) const { return color_[Index(x, y)]; }
    int MovementId(int x, int y) const { return move_[Index(x, y)]; }
    bool HasBlock(int x, int y) const { return block_[Index(x, y)]; }

    /// Match analysis of one cell (`MatchAnaliz`): true and the record when the cell's piece is in a match.
    bool Analyze(int x, int y, Solution& out) const;
    std::optional<Solution> Analyze(int x, int y) const {
        Solution s;
        if (Analyze(x, y, s)) return s;
        return std::nullopt;
    }
    /// Every match on the board, columns left to right, rows bottom to top.
    std::vector<Solution> FindSolutions() const;
    /// Appends to `out` (no allocation when it has room); returns how many were found.
    int FindSolutions(std::vector<Solution>& out) const;
    /// The best match as the resolver picks it (highest potential, first found among equals).
    bool FindBestSolution(Solution& out) const;

    /// Every swap that would make a match or set off a combination, horizontal pairs first.
    std::vector<Move> FindMoves() const;
    void FindMoves(std::vector<Move>& out) const;
    /// Whether any move exists (stops at the first).
    bool HasAnyMove() const;
    /// Whether some neighbouring pair could be swapped into a combination or a candy roll.
    bool IsCanMixMoves() const;
    /// Exchanges the pieces of two cells when both hold a piece; twice restores the grid.
    void AnalizSwap(int ax, int ay, int bx, int by);

    /// The cells of a match in birth-cell order with the birth cell (highest movement id).
    MatchCells GatherMatch(const Solution& s) const;

    // -- reshuffle --
    /// One rearrangement pass over the holder list (the existing cells, column by column). `rand(n)`
    /// returns a uniform integer in [0, n). Each exchange gives both pieces the next movement id
    /// from `lastMovementId`. Pieces are tracked by their starting cell (see `Origin`).
    void ShufflePass(const std::function<int(int)>& rand, int& lastMovementId);
    /// When rearrangement passes found nothing: searches an arrangement of the same plain pieces over
    /// the same cells that has a move and no ready match, placing the pieces cell by cell so that no
    /// line is ever completed and trying another order when a filled board has no move. True with the
    /// pieces moved there (each moved piece with the next movement id); false, the grid unchanged, when
    /// the search found none within its bound (the pieces cannot make a move).
    bool ArrangeWithMove(const std::function<int(int)>& rand, int& lastMovementId);
    /// The starting cell index (`Index`) of the piece now in (x, y), -1 for none.
    int Origin(int x, int y) const { return origin_[Index(x, y)]; }
    /// Resets the tracking so every piece's origin is its current cell.
    void ResetOrigins();
    /// Whether a piece may be moved by a reshuffle: a plain piece in a cell without an obstacle.
    bool IsShufflable(int x, int y) const {
        const int p = Index(x, y);
        return kind_[p] == int(ChipType::SimpleChip) && !slotBlock_[p];
    }
    /// The live obstacle of a cell (which reshuffles and exchanges respect), by default the data grid's.
    void SetSlotBlock(int x, int y, bool on) { slotBlock_[Index(x, y)] = on; }

private:
    bool InBoard(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    void SwapPieces(int a, int b);
    void TrialSwap(int a, int b);
    void Refresh(int p) {
        run_[p] = crush_[p] ? color_[p] : int8_t(-1);
        centre_[p] = muteki_[p] ? int8_t(-1) : color_[p];
    }
    bool AnalyzeAt(int p, Solution& out) const;
    // Whether the pair of cell a and its neighbour a + Step (kStride: right, 1: up) is a move.
    template <int Step>
    bool TryPairAt(int a, Move& out) const;
    // Whether cell p is a match centre once it exchanged its piece with its neighbour p + Along.
    template <int Along>
    bool CentreAfterExchange(int p) const;
    // The trial exchange of a pair that passed those tests (kept out of line: few pairs get here).
    [[gnu::noinline]] bool TryExchange(int a, int b, bool both, bool tryA, bool tryB, Move& out) const;
    bool CompletesLine(int p) const;
    bool PlaceFrom(size_t k, const std::vector<int>& cells, const std::function<int(int)>& rand, int& budget);

    // Cell data (stay with the cell).
    std::array<bool, kCells> exists_{};
    std::array<bool, kCells> crush_{};
    std::array<bool, kCells> block_{};      // board data's block grid says an obstacle
    std::array<bool, kCells> slotBlock_{};  // the cell holds an obstacle object
    std::array<int8_t, kCells> tunnel_{};
    std::array<bool, kCells> wallV_{};
    std::array<bool, kCells> wallH_{};
    std::array<int8_t, kCells> chips_{};
    std::array<bool, kCells> tryH_{};    // pair (x, y)-(x + 1, y) may be tried by the move search
    std::array<bool, kCells> tryV_{};    // pair (x, y)-(x, y + 1)
    std::array<bool, kCells> mixH_{};    // the same without the obstacle test (combination-move test)
    std::array<bool, kCells> mixV_{};
    std::vector<int> holders_;           // existing cells in a fixed order, for the reshuffle

    // Piece data (move with the piece).
    std::array<int8_t, kCells> kind_{};
    std::array<int8_t, kCells> color_{};  // colour when the piece qualifies, else -1
    std::array<bool, kCells> muteki_{};
    std::array<int8_t, kCells> pot_{};
    std::array<int, kCells> move_{};
    std::array<int16_t, kCells> origin_{};

    // Derived.
    std::array<int8_t, kCells> run_{};     // colour a scan may pass, else -1
    std::array<int8_t, kCells> centre_{};  // colour the cell may be a centre of, else -1
};

}  // namespace zoble

#pragma once
// A headless level runner: builds the level scene's play objects around a level given as level
// text (or taken from the catalogue), plays it through injected pointer events, steps frames until
// a condition holds, and reports moves, score, stars, goal counters and the result.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "engine/Math.h"
#include "foundation/Side.h"
#include "play/MatchGrid.h"
#include "play/PlayHost.h"

namespace zoble {
class GameMain;
class BoardManager;
class ControlAssistant;
class AnimationAssistant;
class Chip;
}  // namespace zoble

namespace zoble::playtest {

/// A level written as a picture: rows of the board, the top row first, one character per cell.
///   R O Y G B P  plain pieces of colours 1..6     .  a random piece     #  no cell     _  an empty cell
///   H V A        horizontal / vertical line bomb, area bomb (red)        W  rainbow piece
///   J            a red piece in a chocolate jail   r o y g b p  a piece of that colour in a jail
///   K            a pocket
/// Cells of the top row get refill generators unless `generators` is false.
struct LevelPicture {
    std::vector<std::string> rows;
    int moves = 20;
    std::string collect;  ///< collect targets as level text, for example "N1:10"
    int goal = 0;         ///< `GoalTarget`
    std::array<int, 3> stars{1000, 3000, 5000};
    bool generators = true;
    std::string dropBlockProb;  ///< colour weights as level text (empty: the default)
};

/// The board cell text of a picture.
std::string BoardText(const LevelPicture& p);

enum class LevelResult { Playing, Won, Lost };

class LevelRunner {
public:
    explicit LevelRunner(test::Harness& h);
    ~LevelRunner();

    /// Puts the level into the catalogue under `gid` and starts it.
    void Start(const LevelPicture& p, int gid = 1);
    /// Starts a level of the catalogue.
    void StartFromCatalogue(int gid);

    // -- frames --
    bool StepUntil(const std::function<bool()>& cond, int maxFrames);
    void Step(int n = 1);
    /// Until the turn has settled and nothing moves (or the result is decided).
    bool WaitSettled(int maxFrames = 3000);
    /// Until the level is won or lost (popups of the result pressed as a player who declines would).
    bool PlayOut(int maxFrames);

    // -- input (the engine's pointer path) --
    /// Screen position of the centre of cell (x, y).
    engine::Vector2 ScreenOf(int x, int y) const;
    void PointerDown(engine::Vector2 at);
    void PointerMove(engine::Vector2 at);
    void PointerUp(engine::Vector2 at);
    /// A press on (x, y) dragged by (dx, dy) screen pixels over a few frames, then released.
    void Drag(int x, int y, float dx, float dy);
    /// A drag of 60 pixels towards a side.
    void Swipe(int x, int y, Side side);
    /// A press and release on a cell.
    void Tap(int x, int y);

    // -- state --
    GameMain& gm() const;
    BoardManager& board() const;
    int Moves() const;
    int Score() const;
    int Stars() const;
    int GoalCount(int collectType) const;
    LevelResult Result() const;
    /// The colour id of the piece in (x, y), -1 for none.
    int ColorAt(int x, int y) const;
    /// The `ChipType` of the piece in (x, y), 0 for none.
    int KindAt(int x, int y) const;
    /// Whether every busy counter of the play controller is 0.
    bool CountersZero() const;

    PlayHost host;
    test::Harness& h;

private:
    engine::Ref<engine::GameObject> root_;
};

/// Picks a legal move from the move search and performs it as a drag through the input path.
class AutoPlayer {
public:
    enum class Style {
        Random,  ///< any legal swap, picked at random: a weak player
        Greedy,  ///< combinations, then the biggest specials, then goal pieces: a player who knows the game
    };
    explicit AutoPlayer(LevelRunner& r, Style style = Style::Random) : r_(r), style_(style) {}
    /// The move a player of `style` picks among `moves` (an index), or -1 when there is none.
    /// `wanted[c]` says colour c (0..5) is still a goal; `bringDown` that objects must reach the bottom.
    static int PickMove(Style style, const std::vector<Move>& moves, const bool (&wanted)[6], bool bringDown);
    /// Plays one move when the turn is open; false when there is none to play.
    bool PlayOneMove();
    /// Plays until the level ends or `maxFrames` ran; the number of moves made.
    int PlayLevel(int maxFrames);

private:
    LevelRunner& r_;
    Style style_;
};

}  // namespace zoble::playtest

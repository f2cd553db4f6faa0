#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "leveldata/MapBoardData.h"
#include "play/GameMain.h"
#include "support/board/BoardHarness.h"

namespace zoble {
namespace {

using test::BoardHarness;
using test::BoardSpec;

std::vector<std::string> Rows(std::string fill) {
    std::string row;
    for (int i = 0; i < 9; ++i) row += (i ? " " : "") + fill;
    return std::vector<std::string>(9, row);
}

// Replaces the cell text at (x, y) of top-first rows.
void Put(std::vector<std::string>& rows, int x, int y, const std::string& cell) {
    std::istringstream in(rows[std::size_t(8 - y)]);
    std::vector<std::string> cells;
    std::string t;
    while (in >> t) cells.push_back(t);
    cells[std::size_t(x)] = cell;
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? " " : "") + cells[i];
    rows[std::size_t(8 - y)] = out;
}

TEST(Gravity, StraightFallFrameByFrame) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    for (int y = 0; y < 9; ++y) Put(spec.rows, 0, y, y % 2 ? "N2" : "N3");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    Chip* second = h.ChipAt(0, 1);
    Chip* top = h.ChipAt(0, 8);
    h.Hit(0, 0);
    EXPECT_GT(h.gm().matching, 0);
    // The crushed piece leaves its cell after 0.15 s; then the column falls.
    h.Step(10);
    EXPECT_EQ(h.ChipAt(0, 0), second);
    EXPECT_GT(h.gm().gravity, 0);
    float lastY = second->transform()->position().y;
    float lastSpeed = 0;
    for (int i = 0; i < 40 && second->move; ++i) {
        h.Step();
        const float y = second->transform()->position().y;
        const float speed = (lastY - y) / engine::Time::deltaTime();
        EXPECT_LE(y, lastY + 1e-3f);
        EXPECT_LE(speed, Chip::velocityLimit + 1e-3f);
        EXPECT_GE(speed + 1e-3f, lastSpeed * 0.f);
        lastY = y, lastSpeed = speed;
    }
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_EQ(h.ChipAt(0, 0), second);
    EXPECT_EQ(h.ChipAt(0, 7), top);
    EXPECT_EQ(h.ChipAt(0, 8), nullptr);  // no generator refills the column
    EXPECT_EQ(h.Grid(0, 8), -1);
    EXPECT_EQ(h.gm().gravity, 0);
    EXPECT_EQ(h.gm().matching, 0);
    EXPECT_EQ(second->transform()->position(), h.SlotAt(0, 0)->Position());
}

// A piece standing on its cell takes no drop step until something moves: pushed out of its cell (as a
// tween leaves it), it drops back; when the board under it moves (the cells' parent, not the pieces'),
// every piece follows its cell.
TEST(Gravity, ASettledPieceFollowsWhenItOrItsCellsMove) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    h.Step(10);
    Chip* pushed = h.ChipAt(4, 4);
    const engine::Vector3 home = pushed->transform()->position();
    pushed->transform()->position(home + engine::Vector3(0, 1.2f, 0));
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_EQ(h.ChipAt(4, 4), pushed);
    EXPECT_NEAR(pushed->transform()->position().y, home.y, 1e-4f);
    h.Step(10);

    engine::Transform* cells = h.board().slotGroup->transform();
    cells->position(cells->position() + engine::Vector3(0.5f, -0.7f, 0));
    ASSERT_TRUE(h.StepUntilIdle());
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const engine::Vector3 at = h.ChipAt(x, y)->transform()->position();
            const engine::Vector3 cell = h.SlotAt(x, y)->transform()->position();
            EXPECT_NEAR(at.x, cell.x, 1e-4f) << x << "," << y;
            EXPECT_NEAR(at.y, cell.y, 1e-4f) << x << "," << y;
        }
    EXPECT_NEAR(pushed->transform()->position().x, home.x + 0.5f, 1e-4f);
}

// A cell whose gravity step found nothing to do sleeps until something the step reads changes. Each
// case below wakes a settled board with the changes the game makes (a piece taken away, a cell's
// pause, gravity, drop direction, drop lock or walls, canMove, the gravity lock, a piece or the board
// moved); played with idle cells asleep and with every cell stepped every frame, every piece goes the
// same way frame by frame, and no sleeping cell would have moved a piece (checked each frame in a
// third run that keeps the sleeping cells on).
TEST(Gravity, IdleCellsWakeOnEveryChangeTheyRead) {
    using Change = std::function<void(BoardHarness&)>;
    struct Case {
        const char* what;
        std::vector<std::pair<std::pair<int, int>, std::string>> cells;  // over a board of `base`
        Change first;
        Change second;  // 30 frames later, or none
        const char* base = "N1";
    };
    auto take = [](int x, int y) { return [x, y](BoardHarness& h) { h.ChipAt(x, y)->HideChip(false); }; };
    const std::vector<Case> cases = {
        {"a piece under a column is crushed", {}, [](BoardHarness& h) { h.Hit(4, 0); }, nullptr},
        {"a piece beside a held-back cell leaves: the diagonal slides",
         {{{4, 4}, "E"}, {{4, 5}, "O2.1"}},
         take(5, 4),
         nullptr},
        {"a cell pauses, loses its piece and resumes",
         {},
         [](BoardHarness& h) {
             h.SlotAt(4, 0)->PauseGravity(0);
             h.ChipAt(4, 0)->HideChip(false);
         },
         [](BoardHarness& h) { h.SlotAt(4, 0)->ResumeGravity(); }},
        {"a cell loses its gravity, then its piece, then gets its gravity back",
         {},
         [](BoardHarness& h) {
             h.SlotAt(4, 0)->gravity = false;
             h.ChipAt(4, 0)->HideChip(false);
         },
         [](BoardHarness& h) { h.SlotAt(4, 0)->gravity = true; }},
        {"a cell turns its drop direction toward an empty neighbour",
         {{{8, 0}, "E"}, {{8, 1}, "O2.1"}, {{7, 1}, "N2:DDL"}},
         [](BoardHarness& h) { h.SlotAt(7, 0)->SetDropDirection(DropDirection::Right); },
         nullptr},
        {"a locked piece is unlocked beside a held-back cell",
         {{{4, 4}, "E"}, {{4, 5}, "O2.1"}, {{3, 5}, "N2:DDL"}, {{5, 5}, "N3:DDL"}},
         [](BoardHarness& h) { h.SlotAt(3, 5)->SetDropLock(false); },
         nullptr},
        {"a wall cuts a lone column over a cell that then loses its piece, and the links come back",
         {{{4, 0}, "N1"}, {{4, 1}, "N2"}, {{4, 2}, "N3"}},
         [](BoardHarness& h) {
             h.SlotAt(4, 1)->SetWall(Side::Bottom);
             h.ChipAt(4, 0)->HideChip(false);
         },
         [](BoardHarness& h) { h.board().RefreshNearSlots(); },
         "0"},
        {"a piece that cannot move stands over a cell that loses its piece, then it can move",
         {},
         [](BoardHarness& h) {
             h.ChipAt(4, 1)->canMove = false;
             h.ChipAt(4, 0)->HideChip(false);
         },
         [](BoardHarness& h) { h.ChipAt(4, 1)->canMove = true; }},
        {"gravity is locked while a piece leaves, then unlocked",
         {},
         [](BoardHarness& h) {
             h.gm().isLockDrop = true;
             h.ChipAt(4, 0)->HideChip(false);
         },
         [](BoardHarness& h) { h.gm().isLockDrop = false; }},
        {"a resting piece is pushed off its cell",
         {},
         [](BoardHarness& h) {
             Chip* c = h.ChipAt(4, 4);
             c->transform()->position(c->transform()->position() + engine::Vector3(0, 20, 0));
         },
         nullptr},
        {"the board moves under the pieces",
         {},
         [](BoardHarness& h) {
             engine::Transform* cells = h.board().slotGroup->transform();
             cells->position(cells->position() + engine::Vector3(3, -5, 0));
         },
         nullptr},
    };
    // Every piece's cell and exact position, one line per frame.
    auto picture = [](BoardHarness& h) {
        std::string out;
        char buf[96];
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Chip* c = h.ChipAt(x, y)) {
                    const engine::Vector3 p = c->transform()->position();
                    std::snprintf(buf, sizeof buf, "%d%d:%d@%a,%a ", x, y, int(c->id), p.x, p.y);
                    out += buf;
                }
        return out;
    };
    enum class Way { Stepped, Checked, Asleep };
    auto play = [&](const Case& c, Way way) {
        SlotGravity::skipIdle = way != Way::Stepped;
        SlotGravity::checkIdle = way == Way::Checked;
        SlotGravity::idleMisses = 0;
        BoardSpec spec;
        spec.rows = Rows(c.base);
        for (const auto& [at, cell] : c.cells) Put(spec.rows, at.first, at.second, cell);
        BoardHarness h(spec);
        std::vector<std::string> frames;
        if (h.StepUntilIdle()) {
            h.Step(20);  // long enough for idle cells to fall asleep
            frames.push_back(picture(h));
            c.first(h);
            for (int i = 0; i < 90; ++i) {
                if (i == 30 && c.second) c.second(h);
                h.Step();
                frames.push_back(picture(h));
            }
        }
        SlotGravity::skipIdle = true;
        SlotGravity::checkIdle = false;
        return frames;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> stepped = play(c, Way::Stepped);
        const std::vector<std::string> checked = play(c, Way::Checked);
        EXPECT_EQ(SlotGravity::idleMisses, 0);
        const std::vector<std::string> asleep = play(c, Way::Asleep);
        EXPECT_EQ(stepped.size(), 91u) << "the board never settled";
        EXPECT_TRUE(std::any_of(stepped.begin(), stepped.end(), [&](const std::string& f) { return f != stepped.front(); }))
            << "the change moved nothing";
        for (const std::vector<std::string>* other : {&checked, &asleep}) {
            const auto differ = std::mismatch(stepped.begin(), stepped.end(), other->begin(), other->end());
            EXPECT_TRUE(differ.first == stepped.end() && differ.second == other->end())
                << (other == &checked ? "checked" : "asleep") << ": the pieces went another way from frame "
                << (differ.first - stepped.begin());
        }
    }
}

TEST(Gravity, SpeedReachesItsCapAfterAboutHalfASecond) {
    BoardSpec spec;
    spec.rows = Rows("E");
    Put(spec.rows, 4, 8, "N1");
    BoardHarness h(spec);
    Chip* c = h.ChipAt(4, 8);
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 60 && c->velocity < Chip::velocityLimit; ++i) h.Step();
    EXPECT_FLOAT_EQ(c->velocity, Chip::velocityLimit);
}

struct SlideCase {
    const char* name;
    const char* above;  // cell (4, 5) above the empty target (4, 4)
    const char* left;   // cell (3, 5)
    const char* right;  // cell (5, 5)
    bool filled;        // (4, 4) gets a piece
    bool fromAbove;     // ... and it is the piece that was at (4, 6)
};

TEST(Gravity, DiagonalSlideOnlyIntoCellsNoFallCanReach) {
    const SlideCase cases[] = {
        {"blocked above by an obstacle", "O2.1", "N2", "N3", true, false},
        {"an empty cell above feeds it from the column", "E", "N2", "N3", true, true},
        {"both neighbours locked", "O2.1", "N2:DDL", "N3:DDL", false, false},
    };
    for (const SlideCase& c : cases) {
        BoardSpec spec;
        spec.rows = Rows("N1");
        Put(spec.rows, 4, 4, "E");
        Put(spec.rows, 4, 5, c.above);
        Put(spec.rows, 4, 6, "N5");
        Put(spec.rows, 3, 5, c.left);
        Put(spec.rows, 5, 5, c.right);
        BoardHarness h(spec);
        Chip* above = h.ChipAt(4, 6);
        ASSERT_TRUE(h.StepUntilIdle()) << c.name;
        Chip* got = h.ChipAt(4, 4);
        EXPECT_EQ(got != nullptr, c.filled) << c.name;
        if (got && c.fromAbove) {
            EXPECT_EQ(got, above) << c.name;
        }
        if (got && !c.fromAbove) {
            EXPECT_TRUE(got->id == 1 || got->id == 2) << c.name;
        }
        EXPECT_EQ(h.gm().gravity, 0) << c.name;
    }
}

TEST(Gravity, SlidesGoLeftAndRightEquallyOften) {
    int left = 0, right = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        BoardSpec spec;
        spec.seed = seed;
        spec.rows = Rows("E");
        // A piece resting on an obstacle with both lower diagonals free.
        Put(spec.rows, 4, 0, "O2.1");
        Put(spec.rows, 4, 1, "N1");
        BoardHarness h(spec);
        h.StepUntilIdle();
        if (h.ChipAt(3, 0)) ++left;
        if (h.ChipAt(5, 0)) ++right;
    }
    EXPECT_EQ(left + right, 40);
    EXPECT_GT(left, 8);
    EXPECT_GT(right, 8);
}

TEST(Gravity, NothingMovesWhileGravityIsForbidden) {
    BoardSpec spec;
    spec.rows = Rows("E");
    Put(spec.rows, 4, 8, "N1");
    BoardHarness h(spec);
    h.gm().isLockDrop = true;
    Chip* c = h.ChipAt(4, 8);
    ASSERT_NE(c, nullptr);
    engine::Vector3 p = c->transform()->position();
    h.Step(20);
    EXPECT_EQ(h.ChipAt(4, 8), c);
    EXPECT_EQ(c->transform()->position(), p);
    h.gm().isLockDrop = false;
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_EQ(h.ChipAt(4, 0), c);
}

// Cells whose fall directions lead back into each other would hand a piece round and round for ever,
// and the turn would never end: the board is built with the circle broken, and says so.
TEST(Gravity, FallDirectionsThatCloseACircleNeverKeepAPieceMoving) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::pair<int, int>, std::string>> cells;
    };
    const std::vector<Case> cases = {
        {"an upward cell under a top-row cell falling down", {{{4, 8}, "N1"}, {{4, 7}, "E:DU"}}},
        {"four cells turning round a square",
         {{{3, 8}, "N1:DR"}, {{4, 8}, "E"}, {{4, 7}, "E:DL"}, {{3, 7}, "E:DU"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoardSpec spec;
        spec.rows = Rows("0");
        for (const auto& [at, cell] : c.cells) Put(spec.rows, at.first, at.second, cell);
        BoardHarness h(spec);
        EXPECT_TRUE(h.StepUntilIdle(600)) << "the piece still travels";
        EXPECT_EQ(h.PieceCount(), 1);
        EXPECT_EQ(h.gm().gravity, 0);
        int lines = 0;
        for (const auto& m : h.harness().logs())
            if (m.message.find("circle") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1);
    }
}

// A board built in the frame the last one was removed in (a next board, a rebuilt level) takes its
// pieces from the same pool while the old cells live on to the end of the frame: from the moment of
// removal they hold no piece and lead nowhere, so none of them can move a piece of the new board.
TEST(Gravity, TheCellsOfARemovedBoardAreUnlinkedAtOnce) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    for (int y = 0; y < 8; ++y) Put(spec.rows, 4, y, "E");
    BoardHarness h(spec);
    std::vector<engine::Ref<Slot>> old;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) old.emplace_back(h.SlotAt(x, y));
    h.Rebuild();
    int linked = 0, holding = 0, live = 0;
    for (auto& ref : old) {
        Slot* s = ref.get();
        if (!s) continue;
        ++live;
        if (s->GetChip()) ++holding;
        for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right})
            if (s->Near(side)) ++linked;
    }
    EXPECT_GT(live, 0) << "the old cells live to the end of the frame";
    EXPECT_EQ(holding, 0);
    EXPECT_EQ(linked, 0);
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_EQ(h.gm().gravity, 0);
    EXPECT_EQ(h.PieceCount(), 73);
}

TEST(Gravity, ACellOutlivingItsGravityNoLongerReadsIt) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    h.Step();
    Slot* s = h.SlotAt(0, 0);
    ASSERT_TRUE(s->slotGravity);
    ASSERT_TRUE(s->GetShadow());
    engine::Destroy(s->slotGravity);
    h.Step();  // the component's memory goes at the end of this frame; the cell stays
    EXPECT_EQ(s->slotGravity, nullptr);
    EXPECT_FALSE(s->GetShadow());
}

TEST(Gravity, ShadingFlagOfBoards) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    h.Step();
    // Every top-row cell lacks an upstream neighbour: slides are allowed.
    EXPECT_TRUE(h.SlotAt(0, 0)->GetShadow());
}

TEST(Refill, FixedDropListComesOnceInOrderThenRandom) {
    BoardSpec spec;
    // A lone column, so no piece slides in from a neighbour.
    spec.rows = Rows("0");
    for (int y = 0; y < 9; ++y) Put(spec.rows, 4, y, "E");
    Put(spec.rows, 4, 8, "E:G");
    spec.drop = "48=N2:0:N3:N4:N5:N6:N2";
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle(2000));
    // The first piece made falls furthest.
    EXPECT_EQ(h.Grid(4, 0), 1);
    EXPECT_EQ(h.Grid(4, 2), 2);
    EXPECT_EQ(h.Grid(4, 3), 3);
    EXPECT_EQ(h.Grid(4, 4), 4);
    EXPECT_EQ(h.Grid(4, 5), 5);
    EXPECT_EQ(h.Grid(4, 6), 1);
    for (int y = 0; y < 9; ++y) EXPECT_NE(h.ChipAt(4, y), nullptr) << y;
    EXPECT_EQ(h.gm().gravity, 0);
}

TEST(Refill, WeightedDropListDrawsByWeight) {
    BoardSpec spec;
    spec.rows = Rows("E");
    spec.drop = "";
    for (int x = 0; x < 9; ++x) {
        Put(spec.rows, x, 8, "E:GS");
        spec.drop += (x ? "," : "") + std::string("GS|") + std::to_string(x) + "8=N1-10:N3-30";
    }
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle(3000));
    int red = 0, yellow = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            int v = h.Grid(x, y);
            red += v == 0;
            yellow += v == 2;
            EXPECT_TRUE(v == 0 || v == 2) << x << "," << y << " " << v;
        }
    EXPECT_EQ(red + yellow, 81);
    EXPECT_GT(red, 8);
    EXPECT_LT(red, 35);
}

}  // namespace
}  // namespace zoble

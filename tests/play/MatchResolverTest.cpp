// The match resolver leaves out its line test on frames in which nothing that could make a line
// changed. Whole levels are played twice alike, once so and once with the test made on every frame,
// and the two plays must agree on every frame: the same pieces in the same cells in the same states,
// the same score, moves and events.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "data/ServerDataTable.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

namespace zoble {
namespace {

using playtest::LevelResult;
using playtest::LevelRunner;

struct Fingerprint {
    uint64_t h = 1469598103934665603ull;
    void Add(uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    }
    void Add(float v) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(v))); }
};

// Everything of the board and the play a resolved match changes, as it stands between two frames.
uint64_t FrameFingerprint(LevelRunner& r) {
    Fingerprint f;
    GameMain& g = r.gm();
    f.Add(static_cast<uint64_t>(g.Score()));
    f.Add(static_cast<uint64_t>(g.MoveCount()));
    f.Add(static_cast<uint64_t>(g.eventCount));
    f.Add(static_cast<uint64_t>(g.matching));
    f.Add(static_cast<uint64_t>(g.gravity));
    f.Add(static_cast<uint64_t>(g.RemainingGoals()));
    BoardManager* bm = BoardManager::main.get();
    if (!bm) return f.h;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            Slot* s = bm->GetSlot(x, y);
            f.Add(uint64_t(s != nullptr));
            Chip* c = s ? s->GetChip() : nullptr;
            if (!c) continue;
            f.Add(static_cast<uint64_t>(c->chipType));
            f.Add(static_cast<uint64_t>(static_cast<int>(c->id)));
            f.Add(static_cast<uint64_t>(c->movementID));
            f.Add(uint64_t(bool(c->destroing)) | uint64_t(bool(c->move)) << 1 | uint64_t(c->IsMatching()) << 2);
            const engine::Vector3 p = c->transform()->position();
            f.Add(p.x);
            f.Add(p.y);
        }
    return f.h;
}

struct Play {
    std::vector<uint64_t> frames;
    int moves = 0;
    LevelResult result = LevelResult::Playing;
};

// A level played by the autoplayer (seed 1), the fingerprint taken after every frame.
Play PlayLevel(int gid, bool skip, const playtest::LevelPicture* picture = nullptr) {
    test::HarnessOptions o;
    o.seed = picture ? 7 : 1;
    test::Harness h(o);
    MapData::ReceiveServerGameData({});
    if (!picture) {
        EXPECT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
        EXPECT_TRUE(ServerDataTable::LoadGameMapDataFromLocalFile());
    }
    LevelRunner r(h);
    r.gm().skipUnchangedBoards = skip;
    if (picture) r.Start(*picture);
    else r.StartFromCatalogue(gid);
    playtest::AutoPlayer ap(r);
    Play out;
    const long limit = h.frame() + 20000;
    while (h.frame() < limit && r.Result() == LevelResult::Playing) {
        GameMain& g = r.gm();
        if (g.CanINextTurn() && g.CanIWait() && g.isPlaying && g.MoveCount() > 0 && ap.PlayOneMove()) {
            ++out.moves;
        } else {
            h.Step(1);
        }
        out.frames.push_back(FrameFingerprint(r));
    }
    out.result = r.Result();
    return out;
}

void ExpectSamePlays(const Play& skipping, const Play& plain) {
    EXPECT_GT(plain.moves, 0);
    EXPECT_EQ(skipping.moves, plain.moves);
    EXPECT_EQ(skipping.result, plain.result);
    ASSERT_EQ(skipping.frames.size(), plain.frames.size());
    for (size_t i = 0; i < plain.frames.size(); ++i)
        ASSERT_EQ(skipping.frames[i], plain.frames[i]) << "the plays part at step " << i;
}

// Levels of the catalogue with falling obstacles, crows and bags, moving and turning board parts,
// the milk road, several boards and digging.
TEST(MatchResolver, SkippingUnchangedBoardsPlaysCatalogueLevelsFrameForFrameAsTheFullTest) {
    for (int gid : {1, 26, 42, 46, 67, 69, 72, 74, 78}) {
        SCOPED_TRACE(gid);
        ExpectSamePlays(PlayLevel(gid, true), PlayLevel(gid, false));
    }
}

// The benchmark's level: 25 moves on a refilled random board.
TEST(MatchResolver, SkippingUnchangedBoardsPlaysARandomRefilledLevelAsTheFullTest) {
    playtest::LevelPicture p;
    p.rows = std::vector<std::string>(9, std::string(9, '.'));
    p.moves = 25;
    p.collect = "N1:400";
    p.generators = true;
    const Play plain = PlayLevel(1, false, &p);
    EXPECT_EQ(plain.moves, 25);
    ExpectSamePlays(PlayLevel(1, true, &p), plain);
}

}  // namespace
}  // namespace zoble

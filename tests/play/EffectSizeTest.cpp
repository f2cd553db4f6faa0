#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "board/SpawnString.h"
#include "data/ServerDataTable.h"
#include "engine/GameObject.h"
#include "engine/Pool.h"
#include "engine/Transform.h"
#include "leveldata/MapData.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

namespace zoble {
namespace {
using namespace zoble::engine;

// The scale each effect is first seen at in its first use, and the largest it is first seen at in a
// later use (an effect grows over its life, so the start of each use is what compares).
struct Sizes {
    int firstGeneration = 0, lastGeneration = 0;
    float first = 0, later = 0;
    int uses = 0;
};

void Measure(std::map<const Transform*, Sizes>& seen) {
    SpawnPool* p = PoolManager::Get(poolname::GameEffect);
    if (!p) return;
    for (Transform* t : p->group()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf()) continue;
        const int gen = go->spawnGeneration();
        Sizes& s = seen[t];
        if (s.lastGeneration == gen) continue;
        s.lastGeneration = gen;
        ++s.uses;
        const float scale = std::abs(t->lossyScale().x);
        if (s.firstGeneration == 0) {
            s.firstGeneration = gen;
            s.first = scale;
        } else {
            s.later = std::max(s.later, scale);
        }
    }
}

// Level 26 of the catalogue played by a player who makes specials: its crush effects, used again and
// again by the effect pool through the cascades, are never drawn larger than the first time.
TEST(EffectSize, CrushEffectsKeepTheirSizeThroughACascadingLevel) {
    test::Harness h;
    MapData::ReceiveServerGameData({});
    ASSERT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
    ASSERT_TRUE(ServerDataTable::LoadGameMapDataFromLocalFile());
    playtest::LevelRunner r(h);
    r.StartFromCatalogue(26);
    ASSERT_TRUE(r.WaitSettled());
    playtest::AutoPlayer player(r, playtest::AutoPlayer::Style::Greedy);
    std::map<const Transform*, Sizes> seen;
    for (int turn = 0; turn < 10 && r.Result() == playtest::LevelResult::Playing; ++turn) {
        if (!player.PlayOneMove()) break;
        int quiet = 0;
        for (int f = 0; f < 1500 && quiet < 10; ++f) {
            r.Step();
            Measure(seen);
            quiet = r.CountersZero() ? quiet + 1 : 0;
        }
    }
    int reused = 0;
    for (const auto& [t, s] : seen) {
        if (s.uses < 2) continue;
        ++reused;
        EXPECT_LE(s.later, s.first * 1.1f) << t->name() << " after " << s.uses << " uses";
    }
    EXPECT_GE(reused, 5) << "the effect pool used its effects again";
}

}  // namespace
}  // namespace zoble

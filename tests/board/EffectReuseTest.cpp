#include <gtest/gtest.h>

#include <string>

#include "board/BoardEngine.h"
#include "board/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/board/BoardHarness.h"

namespace zoble {
namespace {

using test::BoardHarness;
using test::BoardSpec;

// A growing, fading effect handed out again by its pool starts at the size it was made at and grows to
// the same size as the first time, however often it is used (it comes back grown to the end of its life).
TEST(EffectReuse, APooledEffectGrowsFromItsOwnSizeEveryTime) {
    struct Case {
        const char* name;
        float made;   // its scale as made
        float grown;  // its scale at the end of its life
        int frames;   // frames past its life (50 a second)
    };
    const Case cases[] = {
        {"EffSimpleRemoveG", 1.f, 1.4f, 30},   // a green piece's crush (0.5 s)
        {"EffBombRemoveR", 1.f, 1.6f, 40},     // an area bomb's crush (0.7 s)
        {"EffLargeCandyMake", 1.f, 2.f, 35},   // the large candy's birth (0.58 s)
        {"Eff_MC_hit", 0.5f, 0.6f, 60},        // made at half size (1.117 s)
    };
    BoardHarness h(BoardSpec{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int use = 1; use <= 6; ++use) {
            SCOPED_TRACE(use);
            engine::GameObject* eff = boardfx::Spawn(poolname::GameEffect, c.name);
            ASSERT_NE(eff, nullptr);
            EXPECT_NEAR(eff->transform()->localScale().x, c.made, 1e-4f);
            h.Step(c.frames);
            EXPECT_NEAR(eff->transform()->localScale().x, c.grown, 1e-3f);
            boardfx::Despawn(eff);
        }
    }
}

}  // namespace
}  // namespace zoble

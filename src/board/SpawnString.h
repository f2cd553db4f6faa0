/*
 * Turns an enum value into a template name and the name into an object spawned from one of three
 * pools. Each of the three classes pairs a name lookup (Get) with a spawn call that feeds that
 * name to its own pool. The helpers that take a chip or block id add it to a fixed first value and
 * go through the same spawn call, so the numbers here, the enum and the name tables have to agree.
 * The result can be null, and callers have to test it.
 */
#pragma once
// The three template-name tables and the spawns built on them. A value without a name gives the
// empty name, and spawning it gives none.

#include <string>

#include "board/SpawnStringTypes.h"
#include "engine/GameObject.h"

namespace zoble {

/// Names of the pools the board uses.
namespace poolname {
// These strings are the keys handed to the spawn and pool-registered calls, so a pool has to be
// registered under exactly this spelling.
inline constexpr const char* Blocks = "Blocks";
inline constexpr const char* GameEffect = "GameEffect";
inline constexpr const char* GamePlaying = "GamePlaying";
}  // namespace poolname

// The numbers passed to Shortcut are enum values written out by hand. Moving an entry of the enum
// means changing them and the name table together.
class SpawnStringBlock {
public:
    // Returns a reference into a table that lives until the program ends, so it may be kept
    // without a copy.
    static const std::string& Get(SpawnStringBlockType type);
    static engine::GameObject* GetSpawnBlockObject(SpawnStringBlockType type);
    static engine::GameObject* GetSpawnBlockObjectSimpleChip(int chipID) { return Shortcut(0, chipID); }
    static engine::GameObject* GetSpawnBlockObjectSimpleBomb(int chipID) { return Shortcut(6, chipID); }
    static engine::GameObject* GetSpawnBlockObjectHBomb(int chipID) { return Shortcut(12, chipID); }
    static engine::GameObject* GetSpawnBlockObjectVBomb(int chipID) { return Shortcut(18, chipID); }
    static engine::GameObject* GetSpawnBlockObjectBringDown(int blockID) { return Shortcut(27, blockID); }
    static engine::GameObject* GetSpawnBlockObjectPlusMoveChip(int chipID) { return Shortcut(46, chipID); }
    static engine::GameObject* GetSpawnBlockObjectBombMake(int chipID) { return Shortcut(52, chipID); }
    static engine::GameObject* GetSpawnBlockObjectHBombMake(int chipID) { return Shortcut(58, chipID); }
    static engine::GameObject* GetSpawnBlockObjectVBombMake(int chipID) { return Shortcut(64, chipID); }

private:
    // Each coloured kind takes six consecutive values, one per id from 0 to 5. Bomb id 2 gives 6 +
    // 2 = 8. An id outside that range gives null, as it would otherwise land in the next kind's
    // values.
    static engine::GameObject* Shortcut(int base, int k) {
        if (k < 0 || k > 5) return nullptr;
        return GetSpawnBlockObject(SpawnStringBlockType(base + k));
    }
};

class SpawnStringEffect {
public:
    static const std::string& Get(SpawnStringEffectType type);
    static engine::GameObject* GetSpawnEffectObject(SpawnStringEffectType type);
    static engine::GameObject* GetSpawnEffectObjectSimpleChipCrush(int chipID) { return Shortcut(0, chipID); }
    static engine::GameObject* GetSpawnEffectObjectSimpleBombCrush(int chipID) { return Shortcut(6, chipID); }
    static engine::GameObject* GetSpawnEffectObjectHBombCrush(int chipID) { return Shortcut(12, chipID); }
    static engine::GameObject* GetSpawnEffectObjectVBombCrush(int chipID) { return Shortcut(18, chipID); }
    // The id is ignored: one template at value 24 serves every colour.
    static engine::GameObject* GetSpawnEffectObjectRainbowThrow(int) { return Shortcut(24, 0); }
    static engine::GameObject* GetSpawnEffectObjectHBombBombMixCrush() { return Shortcut(26, 0); }
    static engine::GameObject* GetSpawnEffectObjectVBombBombMixCrush() { return Shortcut(27, 0); }
    static engine::GameObject* GetSpawnEffectObjectHVBombMixCrush() { return Shortcut(28, 0); }
    static engine::GameObject* GetSpawnEffectObjectJamShoot(int chipID) { return Shortcut(32, chipID); }
    static engine::GameObject* GetSpawnEffectObjectJamSpread(int chipID) { return Shortcut(38, chipID); }
    static engine::GameObject* GetSpawnEffectObjectSmallCandyHVMixMake(int chipID) { return Shortcut(44, chipID); }
    static engine::GameObject* GetSpawnEffectObjectSmallCandyHVMixRemove(int chipID) { return Shortcut(50, chipID); }
    static engine::GameObject* GetSpawnEffectObjectSmallCandyHVMixLine(int chipID) { return Shortcut(56, chipID); }
    static engine::GameObject* GetSpawnEffectObjectSmallCandyBombMixMake(int chipID) { return Shortcut(62, chipID); }
    static engine::GameObject* GetSpawnEffectObjectSmallCandyBombMixRemove(int chipID) {
        return Shortcut(68, chipID);
    }
    static engine::GameObject* GetSpawnEffectObjectSmallCandyBombMixLine(int chipID) { return Shortcut(74, chipID); }
    static engine::GameObject* GetSpawnEffectObjectBringDownSwallow(int blockID) { return Shortcut(82, blockID); }

private:
    // Same scheme as for the blocks, over the effect values: jam spread for id 3 gives 38 + 3 =
    // 41. Effects without a colour pass 0 and so get the base value itself.
    static engine::GameObject* Shortcut(int base, int k) {
        if (k < 0 || k > 5) return nullptr;
        return GetSpawnEffectObject(SpawnStringEffectType(base + k));
    }
};

class SpawnStringGamePlaying {
public:
    static const std::string& Get(SpawnStringGamePlayingType type);
    static engine::GameObject* GetSpawnObject(SpawnStringGamePlayingType type);
};

/// The pool getters the game adds to the pool library.
struct GamePools {
    // Tells whether the pool is registered, not whether a given template is in it.
    static bool IsEnablePoolGameBlocks();
    static bool IsEnablePoolGameEffect();
};

}  // namespace zoble

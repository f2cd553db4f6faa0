/*
 * Holds the template names of the board's blocks, effects and play objects in three tables indexed
 * by enum value, and spawns from the matching pool by that name. Each table is filled once, on the
 * first lookup, and is read-only from then on. A lookup casts the enum to int, takes the name from
 * the table and, for a spawn, passes it on with the pool's name. Gaps in the numbering keep empty
 * names, and a value outside the table gives an empty name too.
 */
#include "board/SpawnString.h"

#include <array>
#include <string>

namespace zoble {
namespace {

// The order is the colour id, 0 for R up to 5 for P. The spawn shortcuts add the same id to a base
// value, so reordering this list would give pieces the wrong colour.
constexpr const char* kLetters[6] = {"R", "O", "Y", "G", "B", "P"};
constexpr const char* kColourNames[6] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};

// N has to be the highest used value plus one. Entries that are not set stay empty strings.
template <std::size_t N>
struct NameTable {
    std::array<std::string, N> names{};
    // There is no range check here, unlike in get: the value has to be from 0 to N - 1. Setting a
    // value twice keeps the later name.
    void set(int value, std::string name) { names[std::size_t(value)] = std::move(name); }
    // Fills six values in a row. First 6 with prefix "EffBomb" sets 6 to "EffBombR", 7 to
    // "EffBombO" and so on up to 11, "EffBombP".
    void setColours(int first, const std::string& prefix, const char* const* suffixes) {
        for (int c = 0; c < 6; ++c) set(first + c, prefix + suffixes[c]);
    }
    // The result is a reference, so the empty name has to be a static: a local string would be
    // gone on return.
    const std::string& get(int value) const {
        static const std::string empty;
        if (value < 0 || value >= int(N)) return empty;
        return names[std::size_t(value)];
    }
};

// The names below the line "added" in each table are this game's own: the level's behaviour needs
// those templates (small candy, plus-five-moves pieces, cracker, numbered chocolate, candy
// combinations, chameleon, rescued friend, milk road and pocket effects), so each gets a name.
const NameTable<84>& blockTable() {
    // A function-local static is built on the first call, so the table is ready even when another
    // static object asks for a name during start-up.
    static const NameTable<84> t = [] {
        NameTable<84> n;
        n.setColours(0, "EffSimple", kLetters);
        n.setColours(6, "EffBomb", kLetters);
        n.setColours(12, "EffHBomb", kLetters);
        n.setColours(18, "EffVBomb", kLetters);
        n.set(24, "EffRainbow");
        n.set(25, "EffRainbowUse");
        n.set(27, "BringDownObjectHat");
        n.set(28, "BringDownObjectBag");
        n.set(29, "BringDownObjectShoes");
        const char* mixes[] = {"SimpleSimpleMixEffect", "HVBombMixEffect", "SimpleHBombMixEffect",
                               "SimpleVBombMixEffect", "RainbowChipMixEffect", "RainbowRainbowMixEffect",
                               "RainbowSimpleMixEffect", "RainbowHBombMixEffect", "RainbowVBombMixEffect"};
        // Covers 30 to 38 in list order, so a name inserted in the middle shifts the ones behind
        // it to other enum values.
        for (int i = 0; i < 9; ++i) n.set(30 + i, mixes[i]);
        n.setColours(52, "EffBombMake", kLetters);
        n.setColours(58, "EffHBombMake", kLetters);
        n.setColours(64, "EffVBombMake", kLetters);
        n.set(71, "EffRainbowMake");
        n.set(73, "EffRainbowRainbowMixMake");
        // added
        n.set(26, "EffSmallCandy");
        const char* candyMixes[] = {"LargeCandyMixEffect", "SmallCandyMixEffect", "SmallCandyHVBombMixEffect",
                                    "SmallCandySimpleBombMixEffect", "SmallCandyRainbowBombMixEffect",
                                    "CandyAfterMixEffectBomb", "CandyAfterMixEffectHVBomb"};
        // Covers 39 to 45, right up to the six plus-move values that start at 46.
        for (int i = 0; i < 7; ++i) n.set(39 + i, candyMixes[i]);
        n.setColours(46, "EffPlusMove", kLetters);
        n.set(70, "EffSmallCandyMake");
        n.set(72, "EffLargeCandyMake");
        n.set(74, "EffSmallCandyRolling");
        n.set(75, "EffLargeCandyRolling");
        n.setColours(76, "EffCandyBomb", kLetters);
        n.set(82, "EffOreoCracker");
        n.set(83, "EffNumberChocolate");
        return n;
    }();
    return t;
}

const NameTable<172>& effectTable() {
    static const NameTable<172> t = [] {
        NameTable<172> n;
        n.setColours(0, "EffSimpleRemove", kLetters);
        n.setColours(6, "EffBombRemove", kLetters);
        n.setColours(12, "EffHBombRemove", kLetters);
        n.setColours(18, "EffVBombRemove", kLetters);
        n.set(24, "EffRainbowThrow");
        n.set(25, "EffBombBombMix");
        n.set(26, "EffHBombBombMix");
        n.set(27, "EffVBombBombMix");
        n.set(28, "EffHVBombMix");
        n.set(29, "EffRainbowRainbowMixRemove");
        // Value 37 is the sixth colour of the jam throw (32 + 5), and 43 below is the sixth of the
        // jam spread (38 + 5).
        n.set(37, "Eff_jam_yellow_attack");
        n.set(43, "Eff_jam_yellow_damage");
        n.set(80, "ScoreEffect");
        n.set(81, "Eff_bd_light");
        n.set(82, "Obstacle_bd_cap");
        n.set(83, "Obstacle_bd_bag");
        n.set(84, "Obstacle_bd_shoes");
        n.set(85, "Eff_bd_taillight");
        n.set(86, "Eff_Collect_Obastacle");
        // These two runs end in the full colour name, such as "Eff_Collect_Red" for 91 and
        // "Eff_Collect_block_Red" for 97, where the other coloured runs use the letter.
        n.setColours(91, "Eff_Collect_", kColourNames);
        n.setColours(97, "Eff_Collect_block_", kColourNames);
        n.set(104, "CollectMakeSpecialRainbowBlock");
        n.set(105, "Eff_txt_5move");
        n.set(106, "Eff_txt_shuffle");
        n.set(107, "Eff_txt_sweet_party");
        n.set(108, "Eff_Jam_make");
        n.set(113, "Obstacle_chocolatejail_make");
        n.set(116, "Eff_gauge_item");
        n.set(134, "Eff_Success_Buy_Move");
        n.set(135, "Eff_Success_Buy_magic_hammer");
        n.set(137, "Eff_Success_Buy_candy_pack");
        n.set(139, "Eff_Success_Buy_H_Bomb");
        n.set(140, "Eff_Success_Buy_V_Bomb");
        n.set(141, "Eff_text_add_stuffs");
        n.set(142, "Eff_move_booster");
        n.set(144, "Eff_Rainbow_idle");
        // added
        n.set(30, "Eff_candy_remove");
        n.set(31, "Eff_large_candy_remove");
        n.setColours(44, "Eff_candy_hv_make_", kLetters);
        n.setColours(50, "Eff_candy_hv_remove_", kLetters);
        n.setColours(56, "Eff_candy_hv_line_", kLetters);
        n.setColours(62, "Eff_candy_bomb_make_", kLetters);
        n.setColours(68, "Eff_candy_bomb_remove_", kLetters);
        n.setColours(74, "Eff_candy_bomb_line_", kLetters);
        n.set(87, "Eff_gingerman_remove");
        n.set(88, "Eff_gingerman_collect");
        n.set(89, "Eff_TMmode_fill");
        n.set(90, "Eff_TMmode_fill_diagonal");
        n.set(103, "CollectMakeSpecialCandyBlock");
        n.set(114, "Eff_Chameleon_idle");
        // The jam a bottle throws, in its own colour (purple keeps the name the table gives it).
        for (int c = 0; c < 5; ++c) {
            // The loop sets 32 to 36 here and 38 to 42 below. It stops before colour 5 so that 37
            // and 43, set further up, are not overwritten.
            n.set(32 + c, std::string("Eff_jam_shoot_") + kLetters[c]);
            n.set(38 + c, std::string("Eff_jam_spread_") + kLetters[c]);
        }
        n.set(115, "Eff_Chameleon_action");
        // The obstacles that act every turn and the yarn.
        n.set(109, "Eff_pastrybag_action");
        n.set(110, "Eff_pastrybag_damaged");
        n.set(111, "Eff_pastrybag_crushed");
        n.set(112, "Eff_chocolate_drop");
        n.set(145, "Eff_pastrybag_stun_start");
        n.set(146, "Eff_pastrybag_stun_loop");
        n.set(147, "Eff_pastrybag_stun_end");
        n.set(152, "Eff_slime_breed");
        n.set(153, "Eff_slime_pop");
        {
            // The slime code picks a side by adding an index from 0 to 3 to the first effect of a
            // run, so the four sides have to stay consecutive and in the order of the board's
            // straight sides.
            static const char* const kSides[4] = {"T", "B", "R", "L"};
            for (int k = 0; k < 4; ++k) {
                // For k = 2 this sets 156 to "Eff_slime_breed_start_R", and the line below sets
                // 160 to "Eff_slime_breed_end_R".
                n.set(154 + k, std::string("Eff_slime_breed_start_") + kSides[k]);
                n.set(158 + k, std::string("Eff_slime_breed_end_") + kSides[k]);
            }
        }
        n.set(162, "Eff_slime_death_start");
        n.set(163, "Eff_slime_death_loop");
        n.set(164, "Eff_slime_stun_start");
        n.set(165, "Eff_slime_stun_loop");
        n.set(166, "Eff_slime_stun_end");
        n.set(128, "Eff_button_remove_hp1");
        n.set(129, "Eff_button_remove_hp2");
        n.set(130, "Eff_button_remove_hp3");
        n.set(131, "Eff_button_remove_hp2_finish");
        n.set(132, "Eff_button_remove_hp3_finish");
        n.set(133, "Eff_yarn_remove");
        n.set(167, "Eff_pocket_collect_finish");
        n.set(168, "Eff_pocket_goal_in_top");
        n.set(169, "Eff_pocket_goal_in_bottom");
        n.set(170, "Eff_pocket_goal_in_right");
        n.set(171, "Eff_pocket_goal_in_left");
        return n;
    }();
    return t;
}

const NameTable<17>& gamePlayingTable() {
    static const NameTable<17> t = [] {
        NameTable<17> n;
        const char* names[] = {"Eff_board_light_04", "Eff_Boss_stick_appear", "Eff_Boss_stick", "Eff_witch_hit",
                               "Eff_Crow_move", "Eff_Crow_attack", "Eff_Crow_remove", "Eff_MC_move",
                               "Eff_MC_attack", "Eff_MC_remove", "Eff_MC_hit", "Eff_MC_magic",
                               "Effect_Digging_Collect", "Effect_Digging_Collect_Treasure_G1",
                               "Effect_Digging_Collect_Treasure_G2", "Effect_Digging_Collect_Treasure_G3",
                               "Obstacle_Pocket_collect_02"};
        // The list starts at value 0 and fills the whole table without gaps. The list length, this
        // bound and the table size have to change together.
        for (int i = 0; i < 17; ++i) n.set(i, names[i]);
        return n;
    }();
    return t;
}

}  // namespace

// The cast lets a computed value that matches no enum entry through. The range check in the
// table's get then answers it with the empty name.
const std::string& SpawnStringBlock::Get(SpawnStringBlockType type) { return blockTable().get(int(type)); }
const std::string& SpawnStringEffect::Get(SpawnStringEffectType type) { return effectTable().get(int(type)); }
const std::string& SpawnStringGamePlaying::Get(SpawnStringGamePlayingType type) {
    return gamePlayingTable().get(int(type));
}

}  // namespace zoble

#include "board/BoardEngine.h"

namespace zoble {

// The pool is fixed per class, so a block name is looked up in the block pool only, even if
// another pool had a template of that name.
engine::GameObject* SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType type) {
    return boardfx::Spawn(poolname::Blocks, Get(type));
}
engine::GameObject* SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType type) {
    return boardfx::Spawn(poolname::GameEffect, Get(type));
}
engine::GameObject* SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType type) {
    return boardfx::Spawn(poolname::GamePlaying, Get(type));
}
bool GamePools::IsEnablePoolGameBlocks() { return boardfx::IsPoolRegistered(poolname::Blocks); }
bool GamePools::IsEnablePoolGameEffect() { return boardfx::IsPoolRegistered(poolname::GameEffect); }

}  // namespace zoble

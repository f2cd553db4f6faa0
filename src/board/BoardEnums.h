#pragma once
// Enumerations the board shares with the level model and the play controller.

#include "foundation/Side.h"
#include "leveldata/LevelTypes.h"

namespace zoble {

/// Score events of a level; the index of the score table.
enum class ScoreType : int {
    None = -1,
    Match3 = 0,
    ChipCrushByItemBlock = 1,
    MakeItem2x2 = 2,
    MakeItem3x3 = 3,
    MakeItem4x1 = 4,
    MakeItem5x1 = 5,
    CrushItem2x2 = 6,
    CrushItem3x3 = 7,
    CrushItem4x1 = 8,
    CrushItem5x1 = 9,
    MixItem2x2to2x2 = 10,
    MixItem2x2to4x1 = 11,
    MixItem2x2to3x3 = 12,
    MixItem2x2to5x1 = 13,
    MixItem4x1to3x3 = 14,
    MixItem4x1to4x1 = 15,
    MixItem4x1to5x1 = 16,
    MixItem3x3to3x3 = 17,
    MixItem3x3to5x1 = 18,
    MixItem5x1to5x1 = 19,
    RemainMove = 20,
    CollectItem = 21,
    Max = 22,
};

/// Sound effects the board plays (values of the sound table).
namespace sfx {
constexpr int BlockRemove = 23;
constexpr int BlockDrop = 24;
constexpr int JamDrop = 40;
constexpr int SimpleBombRemove = 54;
constexpr int ClickBlock = 59;
constexpr int ChocolateJailRemove = 65;
constexpr int CrackerRemove = 66;
constexpr int JellyMake = 72;
constexpr int BoosterRocket = 181;
constexpr int RescueBlockRemove = 36, JamFilling = 38, JamThrowing = 39;
constexpr int CrowMove = 67, CrowBoomBlock = 68, CrowFly = 69, CrowFlyShort = 70, CrowHit = 71;
constexpr int PastryBagAction = 74, PastryBagChocolateJailCreate = 75, PastryBagStun = 76;
constexpr int ClothButtonBreak = 80, ClothButtonBreakFinal = 81, YarnBreak = 82;
constexpr int DigBlock = 83, DigLastBlock = 84, Dig5Move = 85, DigLine = 86;
constexpr int GreenSlimeParentHit = 87, GreenSlimeMake = 88, GreenSlimeRemove = 89, GreenSlimeParentStun = 90,
              GreenSlimeParentBreed = 91;
constexpr int PocketballGoalIn = 92, PocketballReachedTarget = 93;
}  // namespace sfx

}  // namespace zoble

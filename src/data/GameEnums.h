#pragma once
// Enumerations shared by the player data, the boosters and the shop.

namespace zoble {

/// The boosters and pre-level boosters; 0 to 7 index the player's stock. (`Booster.BoosterType`.)
enum class BoosterType : int {
  Hammer = 0,
  CandyPack = 1,
  Shuffle = 2,
  HBomb = 3,
  VBomb = 4,
  PrePlusMove = 5,
  PreHBomb = 6,
  PreSimpleBomb = 7,
  Max = 8,
  Move5 = 9,
  Move1 = 10,
  NONE = 11,
};

/// Enumeration name of a booster type ("Hammer", "CandyPack", ...).
const char* BoosterTypeName(BoosterType type);

/// Item ids of the game server.
enum class ServerItemIndex : int {
  None = 0,
  Coin = 1,
  BoosterHammer = 7,
  BoosterCandyPack = 8,
  BoosterShuffle = 16,
  BoosterHBomb = 17,
  BoosterVBomb = 18,
  PreBoosterPlusMove = 19,
  PreBoosterHBomb = 20,
  PreBoosterSimpleBomb = 21,
};

}  // namespace zoble

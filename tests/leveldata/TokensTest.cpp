// Token and kind functions of the level model.
#include <gtest/gtest.h>

#include "LevelTestSupport.h"

namespace zoble::test {
namespace {

// Checks how the level model turns text tokens into block, piece and collect kinds, and how it
// writes them back. Block kinds are walked by number and sent through both directions; pieces and
// collect goals use chosen tokens, including malformed ones. Unreadable text yields a None or Null
// kind, not an error. The tests need no fixture, because the functions work from their arguments
// alone.
TEST(LevelTokens, EveryBlockTokenReadsBackItsKind) {
  int withToken = 0;
  for (int v = 0; v < kBlockTypeCount; ++v) {
    const auto kind = static_cast<IBlockType>(v);
    const std::string token = MapData::GetBlockJsonFormat(kind);
    // Kinds without a token are skipped here, so the count after the loop is what notices a token
    // that goes missing.
    if (token.empty()) continue;
    ++withToken;
    EXPECT_EQ(MapData::GetBlockTypeFromString(token), kind) << token;
  }
  // 76 kinds less None, FruitsBox, Mouse, MouseBlockEnd, Weed, Ribbon, DiggingBlock, GreenSlimeChild,
  // DiggingBlank and Yarn.
  EXPECT_EQ(withToken, 66);
  EXPECT_EQ(MapData::GetBlockTypeFromString("O8.H2.T1"), IBlockType::Digging_HP2_Treasure_G3);
  // H2 and X2 are two accepted spellings of the same block.
  EXPECT_EQ(MapData::GetBlockTypeFromString("O8.X2.T1"), IBlockType::Digging_HP2_Treasure_G3);
  // An unknown block number and a piece token both give None, whereas O1 with an extra suffix is
  // still read as O1.
  EXPECT_EQ(MapData::GetBlockTypeFromString("O14"), IBlockType::None);
  EXPECT_EQ(MapData::GetBlockTypeFromString("N1"), IBlockType::None);
  EXPECT_EQ(MapData::GetBlockTypeFromString("O1.9"), IBlockType::ChocolateJail);
}

TEST(LevelTokens, PieceTokens) {
  struct Case {
    const char* token;
    ChipType kind;
    int color;
  };
  // Kind and colour are read separately. N7 has no kind, as simple pieces run from 1 to 6, yet its
  // colour still reads as 7; a negative number gives colour 0.
  for (const Case& c : {Case{"N1", ChipType::SimpleChip, 1}, Case{"N6H", ChipType::HBomb, 6},
                        Case{"N2V", ChipType::VBomb, 2}, Case{"N3B", ChipType::SimpleBomb, 3},
                        Case{"N0W", ChipType::RainbowBomb, 0}, Case{"N0L", ChipType::CandyChip, 0},
                        Case{"N0D", ChipType::BringDown, 0}, Case{"N0R", ChipType::ChamelonChip, 0},
                        Case{"N0O", ChipType::OreoCracker, 0}, Case{"E", ChipType::Empty, 0},
                        Case{"N7", ChipType::None, 7}, Case{"N0", ChipType::None, 0}, Case{"N-1", ChipType::None, 0},
                        Case{"X", ChipType::None, 0}, Case{"", ChipType::None, 0}}) {
    EXPECT_EQ(MapData::GetChipTypeFromString(c.token), c.kind) << c.token;
    EXPECT_EQ(MapData::GetChipColorFromString(c.token), c.color) << c.token;
  }
  EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::Empty, 3), "E");
  // None is written as a bare 0, without the N.
  EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::None, 3), "0");
  EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::SimpleChip, 3), "N3");
  EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::HBomb, 3), "N3H");
  // Pieces without a colour are written with 0, whatever colour is passed in.
  EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::CandyChip, 2), "N0L");
  EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::BringDown, 5), "N0D");
  // MouseChip has no letter of its own, so its text equals that of a simple piece of colour 5.
  EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::MouseChip, 5), "N5");
}

TEST(LevelTokens, CollectTokens) {
  using C = CollectBlockType;
  // The part after the dot can choose the kind, as with O8.1 and O8.3, or rule it out: O11.6 is
  // known and O11.7 is not.
  for (auto [token, kind] : {std::pair{"N1", C::NormalRed}, {"N6", C::NormalPurple}, {"RB", C::RescueGingerMan},
                             {"B", C::RockCandy}, {"B2", C::RockCandy}, {"O2.3", C::Crunky}, {"O8.3", C::DiggingTreasure_G3},
                             {"O8.1", C::DiggingTreasure_G1}, {"O11.6", C::CarbonatedDrink},
                             {"O13.0", C::NumberChocolate}, {"N0P", C::PocketCandy}, {"O11.7", C::Null},
                             {"", C::Null}, {"O3", C::Null}}) {
    EXPECT_EQ(MapDataCollectBlock::GetCollectBlockTypeFromString(token), kind) << token;
  }
  // A goal with a zero count or an empty token writes nothing, so it leaves no entry such as O4:0.
  EXPECT_EQ(MapDataCollectBlock("O4", 0).GetJsonFormat(), "");
  EXPECT_EQ(MapDataCollectBlock("", 5).GetJsonFormat(), "");
  EXPECT_EQ(MapDataCollectBlock("O4", 5).GetJsonFormat(), "O4:5");
}

TEST(LevelTokens, KindsAndPowers) {
  // A power without a matching piece gives None, while having no power at all means a simple
  // piece.
  EXPECT_EQ(MapData::GetChipTypeFromPower(Powerup::CrossBomb), ChipType::None);
  EXPECT_EQ(MapData::GetChipTypeFromPower(Powerup::None), ChipType::SimpleChip);
  EXPECT_EQ(MapData::GetChipTypeFromPower(Powerup::Chameleon), ChipType::ChamelonChip);
  // The cast passes a raw number, to show that such a value also ends as None.
  EXPECT_EQ(MapData::GetChipTypeFromPower(static_cast<Powerup>(14)), ChipType::None);
  EXPECT_EQ(MapData::ChipTypeToPowerup(ChipType::MouseChip), Powerup::None);
  EXPECT_EQ(MapData::ChipTypeToPowerup(ChipType::HBomb), Powerup::ColorHBomb);
  // The child slime shares its cell with a piece and the parent does not, so the two kinds cannot
  // be treated alike.
  EXPECT_TRUE(MapData::IsBlockTypeIncludingChip(IBlockType::GreenSlimeChild));
  EXPECT_FALSE(MapData::IsBlockTypeIncludingChip(IBlockType::GreenSlime));
  EXPECT_EQ(MapData::GetBlockLayerNo(IBlockType::ChocolateJail), 2);
  EXPECT_EQ(MapData::GetBlockLayerNo(IBlockType::Crow), 1);
  EXPECT_TRUE(MapData::IsNumberChocolate(IBlockType::NumberChocolate));
  EXPECT_FALSE(MapData::IsNumberChocolate(IBlockType::SpriteDrink_6_HP3));
  MapBoardData b;
  // Reads beyond the 9 by 9 board return false or 0, so neighbour checks at the edge need no
  // bounds test of their own.
  EXPECT_FALSE(b.GetSlot(9, 0));
  EXPECT_EQ(b.GetChip(-1, 0), 0);
}

}  // namespace
}  // namespace zoble::test

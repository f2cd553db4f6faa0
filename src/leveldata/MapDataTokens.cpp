// Token tables of the level text: pieces, blocks and collect targets.
#include <string>
#include <unordered_map>

#include "leveldata/LevelText.h"
#include "leveldata/LevelTokens.h"
#include "leveldata/MapData.h"

namespace zoble {

using leveltext::TryParseInt;

namespace leveltext {

// Reads "E", or "N" with a digit and at most one letter. The digit decides which letters are
// valid: "N3H" is an HBomb and "N0W" a RainbowBomb, while "N3W", "N0" and everything else give
// None.
ChipType ChipTypeOfToken(std::string_view t) {
  if (t == "E") return ChipType::Empty;
  if (t.size() < 2 || t.size() > 3 || t[0] != 'N') return ChipType::None;
  const char c = t[1];
  if (c >= '1' && c <= '6') {
    if (t.size() == 2) return ChipType::SimpleChip;
    switch (t[2]) {
      case 'H': return ChipType::HBomb;
      case 'V': return ChipType::VBomb;
      case 'B': return ChipType::SimpleBomb;
      default: return ChipType::None;
    }
  }
  if (c == '0' && t.size() == 3) {
    switch (t[2]) {
      case 'W': return ChipType::RainbowBomb;
      case 'L': return ChipType::CandyChip;
      case 'D': return ChipType::BringDown;
      case 'R': return ChipType::ChamelonChip;
      case 'O': return ChipType::OreoCracker;
      default: return ChipType::None;
    }
  }
  return ChipType::None;
}

// Counterpart of ChipTypeOfToken that appends to the caller's text. Plain pieces, SimpleBomb,
// HBomb and VBomb need a colour from 1 to 6 to be read back as the same kind.
void AppendChipToken(std::string& out, ChipType kind, int color) {
  switch (kind) {
    case ChipType::Empty: out += 'E'; return;
    case ChipType::None: out += '0'; return;
    case ChipType::BringDown:
    case ChipType::RainbowBomb:
    case ChipType::CandyChip:
    case ChipType::ChamelonChip:
    // These kinds are read back only after the digit 0, so a colour passed in by the caller is
    // dropped.
    case ChipType::OreoCracker: color = 0; break;
    default: break;
  }
  out += 'N';
  out += std::to_string(color);
  switch (kind) {
    case ChipType::BringDown: out += 'D'; break;
    case ChipType::SimpleBomb: out += 'B'; break;
    case ChipType::RainbowBomb: out += 'W'; break;
    case ChipType::HBomb: out += 'H'; break;
    case ChipType::VBomb: out += 'V'; break;
    case ChipType::CandyChip: out += 'L'; break;
    case ChipType::ChamelonChip: out += 'R'; break;
    case ChipType::OreoCracker: out += 'O'; break;
    default: break;
  }
}

namespace {
// A numeric suffix of a block token: it must be a number, and inside the family's range.
bool Suffix(std::string_view s, int lo, int hi, int* out) {
  if (s.empty()) return false;
  // Digits only, so a sign or a space is refused before the number is parsed.
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // Three digits are enough for every range used here and keep the value far from overflow.
  // Leading zeros pass, so "003" counts as 3.
  if (s.size() > 3) return false;
  int v = TryParseInt(s);
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}
}  // namespace

// Splits the token at the dots; the first piece names the family and the later ones choose the
// member, whose enum value is computed from a base. None comes back in two cases: an unknown
// family leaves malformed false, while a known family with a missing or out-of-range suffix sets
// it. The bases must match the ranges in GetBlockJsonFormat, so a renumbered enum means changing
// both.
IBlockType BlockTypeOfToken(std::string_view token, bool* malformed) {
  *malformed = false;
  std::string_view pieces[4];
  int n = 0;
  ForEachPiece(token, '.', [&](std::string_view p, int i) {
    // Pieces past the fourth are counted but not stored, which keeps the writes inside the array.
    if (i < 4) pieces[i] = p;
    n = i + 1;
  });
  const std::string_view f = pieces[0];
  auto bad = [&] {
    *malformed = true;
    return IBlockType::None;
  };
  auto kind = [](int v) { return static_cast<IBlockType>(v); };
  int a = 0, b = 0;
  // Families without members look at the first piece only, so further pieces do not change the
  // result.
  if (f == "O1") return IBlockType::ChocolateJail;
  if (f == "O4") return IBlockType::Crow;
  if (f == "O5") return IBlockType::RescueFriend;
  if (f == "O6") return IBlockType::PastryBag;
  if (f == "O7") return IBlockType::MagicalCrow;
  if (f == "O9") return IBlockType::GreenSlime;
  if (f == "O10") return IBlockType::MilkCarton;
  if (f == "O12") return IBlockType::Pocket;
  // Suffixes 1 to 3 give the values 9 to 11; "O2.3" is 8 + 3 = 11.
  if (f == "O2") return n >= 2 && Suffix(pieces[1], 1, 3, &a) ? kind(8 + a) : bad();
  // Suffixes 1 to 6 give the values 3 to 8.
  if (f == "O3") return n >= 2 && Suffix(pieces[1], 1, 6, &a) ? kind(2 + a) : bad();
  // This family starts at suffix 0, so "O13.0" is 69 and "O13.6" is 75.
  if (f == "O13") return n >= 2 && Suffix(pieces[1], 0, 6, &a) ? kind(69 + a) : bad();
  if (f == "O11") {
    if (n < 3 || !Suffix(pieces[1], 1, 6, &a) || pieces[2].size() < 2 || !Suffix(pieces[2].substr(1), 1, 3, &b))
      return bad();
    // Each second piece owns three consecutive values, one per digit of the third piece:
    // "O11.2.H3" is 47 + 6 + 3 = 56. The letter before that digit is skipped unchecked.
    return kind(47 + 3 * a + b);
  }
  if (f == "O8") {
    // The second piece is a letter and a digit from 1 to 3. The letter matters only for the "T1"
    // forms below.
    if (n < 2 || pieces[1].size() < 2 || !Suffix(pieces[1].substr(1), 1, 3, &b)) return bad();
    const int h = b;
    // Without a third piece the block is the plain form, so "O8.H2" is 22.
    if (n == 2) return kind(20 + h);
    const std::string_view third = pieces[2];
    if (third == "C1") return kind(23 + h);
    if (third == "B1") return kind(26 + h);
    if (third == "B2") return kind(29 + h);
    if (third == "B3") return kind(32 + h);
    // Here the letter picks the group of three: G gives 42 to 44, S gives 45 to 47, and any other
    // letter gives 48 to 50. "O8.S2.T1" is 44 + 2 = 46.
    if (StartsWith(third, "T1")) {
      switch (pieces[1][0]) {
        case 'S': return kind(44 + h);
        case 'G': return kind(41 + h);
        default: return kind(47 + h);
      }
    }
    return bad();
  }
  return IBlockType::None;
}

}  // namespace leveltext

// ---- MapData token functions ----

ChipType MapData::GetChipTypeFromString(std::string_view token) { return leveltext::ChipTypeOfToken(token); }

// Takes the digit after "N" without checking the rest of the token, so "N3H" gives 3 and "N0D"
// gives 0. The result can be as high as 9, and 0 also stands for a token with no colour digit.
int MapData::GetChipColorFromString(std::string_view token) {
  if (token.size() < 2 || token[0] != 'N') return 0;
  const char c = token[1];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string MapData::GetChipJsonFormat(ChipType chipType, int chipColor) {
  std::string out;
  leveltext::AppendChipToken(out, chipType, chipColor);
  return out;
}

// Drops the malformed flag, so a caller cannot tell a bad suffix from an unknown family; both are
// None.
IBlockType MapData::GetBlockTypeFromString(std::string_view token) {
  bool malformed = false;
  return leveltext::BlockTypeOfToken(token, &malformed);
}

// Inverse of BlockTypeOfToken: single-member families are matched by name, the others by value
// range, with the suffix recovered from the offset into the range.
std::string MapData::GetBlockJsonFormat(IBlockType blockType) {
  const int v = static_cast<int>(blockType);
  switch (blockType) {
    case IBlockType::ChocolateJail: return "O1";
    case IBlockType::Crow: return "O4";
    case IBlockType::RescueFriend: return "O5";
    case IBlockType::PastryBag: return "O6";
    case IBlockType::MagicalCrow: return "O7";
    case IBlockType::GreenSlime: return "O9";
    case IBlockType::MilkCarton: return "O10";
    case IBlockType::Pocket: return "O12";
    default: break;
  }
  if (v >= 3 && v <= 8) return "O3." + std::to_string(v - 2);
  if (v >= 9 && v <= 11) return "O2." + std::to_string(v - 8);
  if (v >= 21 && v <= 23) return "O8.H" + std::to_string(v - 20);
  if (v >= 24 && v <= 26) return "O8.H" + std::to_string(v - 23) + ".C1";
  if (v >= 27 && v <= 35) {
    // Three values per bomb number: 31 has offset 4, so bomb 2 and hp 2, written "O8.H2.B2".
    const int bomb = (v - 27) / 3 + 1, hp = (v - 27) % 3 + 1;
    return "O8.H" + std::to_string(hp) + ".B" + std::to_string(bomb);
  }
  if (v >= 42 && v <= 50) {
    const int grade = (v - 42) / 3 + 1, hp = (v - 42) % 3 + 1;
    // Letters in the order of the value groups, which the reader's T1 bases also follow; 46 has
    // offset 4, so grade 2 and hp 2, written "O8.S2.T1".
    static constexpr char kGradeLetter[] = {'G', 'S', 'B'};
    return std::string("O8.") + kGradeLetter[grade - 1] + std::to_string(hp) + ".T1";
  }
  if (v >= 51 && v <= 68) {
    // The offset splits the same way: 56 has offset 5, so k is 2 and hp is 3, written "O11.2.H3".
    const int k = (v - 51) / 3 + 1, hp = (v - 51) % 3 + 1;
    return "O11." + std::to_string(k) + ".H" + std::to_string(hp);
  }
  if (v >= 69 && v <= 75) return "O13." + std::to_string(v - 69);
  // A value outside the cases above has no token and gives the empty text.
  return {};
}

bool MapData::IsBlockTypeIncludingChip(IBlockType t) {
  return t == IBlockType::ChocolateJail || t == IBlockType::GreenSlimeChild;
}

// Blocks that share their cell with a piece are on layer 2, all others on layer 1.
int MapData::GetBlockLayerNo(IBlockType t) { return IsBlockTypeIncludingChip(t) ? 2 : 1; }

// The range is that of the tokens "O13.0" to "O13.6".
bool MapData::IsNumberChocolate(IBlockType t) {
  const int v = static_cast<int>(t);
  return v >= 69 && v <= 75;
}

// No powerup means a plain piece, not a missing one; a powerup without a case gives None.
ChipType MapData::GetChipTypeFromPower(Powerup power) {
  switch (power) {
    case Powerup::None: return ChipType::SimpleChip;
    case Powerup::SimpleBomb: return ChipType::SimpleBomb;
    case Powerup::RainbowBomb: return ChipType::RainbowBomb;
    case Powerup::ColorHBomb: return ChipType::HBomb;
    case Powerup::ColorVBomb: return ChipType::VBomb;
    case Powerup::CandyChip: return ChipType::CandyChip;
    case Powerup::BringDownObject: return ChipType::BringDown;
    case Powerup::Chameleon: return ChipType::ChamelonChip;
    case Powerup::OreoCracker: return ChipType::OreoCracker;
    default: return ChipType::None;
  }
}

// Not a full inverse of GetChipTypeFromPower: a plain piece, an empty one and None all become
// Powerup::None, which converts back to SimpleChip.
Powerup MapData::ChipTypeToPowerup(ChipType chipType) {
  switch (chipType) {
    case ChipType::BringDown: return Powerup::BringDownObject;
    case ChipType::SimpleBomb: return Powerup::SimpleBomb;
    case ChipType::RainbowBomb: return Powerup::RainbowBomb;
    case ChipType::CandyChip: return Powerup::CandyChip;
    case ChipType::HBomb: return Powerup::ColorHBomb;
    case ChipType::VBomb: return Powerup::ColorVBomb;
    case ChipType::ChamelonChip: return Powerup::Chameleon;
    case ChipType::OreoCracker: return Powerup::OreoCracker;
    default: return Powerup::None;
  }
}

// ---- Collect tokens ----

CollectBlockType MapDataCollectBlock::GetCollectBlockTypeFromString(std::string_view token) {
  // Built once, on the first call. The keys are views of string literals, which live as long as
  // the program; a key made from a temporary string would dangle.
  static const std::unordered_map<std::string_view, CollectBlockType> table = [] {
    using C = CollectBlockType;
    // Collect tokens are a vocabulary of their own: "N0B" is a target here, though ChipTypeOfToken
    // reads it as None. Several tokens may share one kind, as "B", "B1" and "B2" do.
    std::unordered_map<std::string_view, CollectBlockType> t = {
        {"N1", C::NormalRed},    {"N2", C::NormalOrange},   {"N3", C::NormalYellow}, {"N4", C::NormalGreen},
        {"N5", C::NormalBlue},   {"N6", C::NormalPurple},   {"RB", C::RescueGingerMan}, {"N0D", C::BringDown},
        {"B", C::RockCandy},     {"B1", C::RockCandy},      {"B2", C::RockCandy},    {"O4", C::Crow},
        {"O5", C::RescueFriend}, {"O2", C::Crunky},         {"O2.1", C::Crunky},     {"O2.2", C::Crunky},
        {"O2.3", C::Crunky},     {"O1", C::ChocolateJail},  {"J", C::Jelly},         {"N0R", C::Chameleon},
        {"O6", C::PastryBag},    {"O7", C::MagicalCrow},    {"N0B", C::MakeSimpleBomb}, {"N0H", C::MakeHBomb},
        {"N0V", C::MakeVBomb},   {"N0L", C::MakeCandyChip}, {"N0W", C::MakeRainbowChip}, {"O8", C::DiggingCandy},
        {"O8.3", C::DiggingTreasure_G3}, {"O8.2", C::DiggingTreasure_G2}, {"O8.1", C::DiggingTreasure_G1},
        {"N0O", C::OreoCracker}, {"O11", C::CarbonatedDrink}, {"N0P", C::PocketCandy}, {"O13", C::NumberChocolate},
    };
    static const char* drinks[] = {"O11.1", "O11.2", "O11.3", "O11.4", "O11.5", "O11.6"};
    for (const char* d : drinks) t.emplace(d, C::CarbonatedDrink);
    static const char* numbers[] = {"O13.0", "O13.1", "O13.2", "O13.3", "O13.4", "O13.5", "O13.6"};
    for (const char* d : numbers) t.emplace(d, C::NumberChocolate);
    return t;
  }();
  // Only an exact match counts, so "N1H" is Null even though "N1" is listed.
  auto it = table.find(token);
  return it == table.end() ? CollectBlockType::Null : it->second;
}

std::string MapDataCollectBlock::GetJsonFormat() const {
  if (blockType.empty() || count == 0) return {};
  // The token is written as stored, not rebuilt from its kind, so "B2" with count 20 stays
  // "B2:20".
  return blockType + ":" + std::to_string(count);
}

}  // namespace zoble

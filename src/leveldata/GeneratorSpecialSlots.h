#pragma once
#include <array>
#include <string_view>

namespace zoble {

/// The 27 piece tokens of a weighted generator drop list, one per slot, in the order the level
/// editor shows its drop menu.
inline constexpr std::array<std::string_view, 27> kGeneratorSpecialSlotTokens = {
    "N1",  "N2",  "N3",  "N4",  "N5",  "N6",                        //
    "N1H", "N2H", "N3H", "N4H", "N5H", "N6H",                       //
    "N1V", "N2V", "N3V", "N4V", "N5V", "N6V",                       //
    "N1B", "N2B", "N3B", "N4B", "N5B", "N6B",                       //
    "N0W", "N0L", "N0R"};

/// The slot of a piece token in the weighted drop list, -1 when the token has none.
constexpr int GetGeneratorSpecialBlockIndex(std::string_view token) {
  for (int i = 0; i < static_cast<int>(kGeneratorSpecialSlotTokens.size()); ++i)
    if (kGeneratorSpecialSlotTokens[static_cast<std::size_t>(i)] == token) return i;
  return -1;
}

}  // namespace zoble

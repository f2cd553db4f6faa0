#pragma once
// Token readers and writers shared inside the level data folder.
#include <string>
#include <string_view>

#include "leveldata/LevelTypes.h"

namespace zoble::leveltext {

/// The piece kind of a piece token; None for an unlisted token.
ChipType ChipTypeOfToken(std::string_view token);
/// Appends the token of a piece kind and colour.
void AppendChipToken(std::string& out, ChipType kind, int color);
/// The block kind of a block token; sets *malformed when a family's number is missing, is not a
/// number or lies outside the family's range (the kind is then None).
IBlockType BlockTypeOfToken(std::string_view token, bool* malformed);

}  // namespace zoble::leveltext

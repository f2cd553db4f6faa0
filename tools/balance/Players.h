#pragma once
// The two players of the balance tool, both playing through the same input path as a person.
#include <vector>

#include "play/MatchGrid.h"
#include "support/play/LevelRunner.h"

namespace zoble::balance {

enum class PlayerKind {
  Auto,    ///< a greedy player: combinations, then the biggest specials, then goal pieces
  Random,  ///< a weak player: any legal swap, picked at random
};

const char* PlayerName(PlayerKind k);

/// The move a player of that kind picks among the legal ones (index into `moves`), or -1 for none.
/// `wanted[c]` says colour c (0..5) is still a goal; `bringDown` that objects must reach the bottom.
int PickMove(PlayerKind kind, const std::vector<Move>& moves, const bool (&wanted)[6], bool bringDown);

/// Plays one move through the runner's input path; false when there is none.
bool PlayOneMove(PlayerKind kind, playtest::LevelRunner& r);

}  // namespace zoble::balance

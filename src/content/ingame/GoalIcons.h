#pragma once
// Goal icons: "UI/CollectIcon/<collect token>" is a small picture of the piece or obstacle a goal
// collects, made from the very sprites the board draws it with, so a player finds on the board what the
// panel asks for. A new collect kind adds one row to the table in GoalIcons.cpp naming its board sprites.
#include <string>
#include <vector>

namespace zoble::content {

/// One board sprite drawn into a goal icon, centred; `scale` relative to a cell filling the icon.
struct GoalIconLayer {
  std::string sprite;
  float scale = 1;
};

/// Registers "UI/CollectIcon/<token>" drawn from board sprites, back to front. Sprites not registered are
/// skipped; false when none was.
bool RegisterGoalIcon(const std::string& token, const std::vector<GoalIconLayer>& layers);

/// Registers the board's sprites (once) and every goal icon of the table.
void RegisterGoalIcons();

/// The collect tokens of the table (the kinds that have a picture of their own).
std::vector<std::string> GoalIconTokens();

}  // namespace zoble::content

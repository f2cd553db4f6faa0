#pragma once
// The boosters' content: the armed look of the bar buttons, the use guide, the hammer, candy-pack and
// refusal effects on the board, and the in-game item store.
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace zoble::content {

/// Adds the armed glow and the shuffle's price badge to a booster button.
void AddBoosterButtonParts(engine::Transform* root);
/// Adds the three pre-level booster toggles to the game-start popup's panel.
void AddPreBoosterRow(engine::Transform* panel, engine::Vector2 pos);
/// Adds the booster use guide to the panel body, drawn under `beforeSibling` (the bar).
void AddBoosterGuide(engine::Transform* body, engine::Transform* beforeSibling);
/// Registers the sprites, effect templates and popup of the boosters and hands the bar its boosters.
void RegisterBoosterContent();

/// Registers the bonus-level reward popup.
void RegisterBonusRewardContent();

}  // namespace zoble::content

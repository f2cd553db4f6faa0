#pragma once
namespace zoble {
class CPanelGameUI;
}
namespace zoble::engine {
class Transform;
}

namespace zoble::content {

/// Builds the level scene's in-game panel (its own canvas) under `parent` and returns it.
CPanelGameUI* BuildInGamePanel(engine::Transform* parent);
/// Registers the panel's sprites, the booster-button template "ButtonBooster" and the level-flow popups.
void RegisterInGameContent();

}  // namespace zoble::content

#pragma once

namespace zoble::content {

/// Registers the sprites of the UI shell and the common popups (panels, buttons, covers, coins).
/// Safe to call more than once.
void RegisterUiSprites();

}  // namespace zoble::content

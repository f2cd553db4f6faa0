#pragma once

namespace zoble::content {

/// Registers the templates of the level-flow popups (start popup, start banner, game over in both
/// variants, in-level quit, level clear, tutorial page) under their popup type names.
void RegisterLevelFlowTemplates();

}  // namespace zoble::content

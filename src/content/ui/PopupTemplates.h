#pragma once

namespace zoble::content {

// Template names the UI layer asks for.
inline constexpr const char* kPopupListTemplate = "PopupList";
inline constexpr const char* kCombinationBgTemplate = "PopupCombinationBG";
inline constexpr const char* kCoinBurstTemplate = "UIEffectGetCoinBurst";
inline constexpr const char* kCoinFlyTemplate = "UIEffectGetCoinFly";
inline constexpr const char* kCoinLandTemplate = "UIEffectGetCoinLand";
inline constexpr const char* kRibbonFireworksTemplate = "UIEffectRibbonFireworks";

/// Registers the popup templates of the common popups, the popup template table and the UI effects.
void RegisterPopupTemplates();

/// Adds a popup template to the table the popup manager reads (other content folders add theirs).
void AddPopupTemplate(int popupType, const char* templateName);

}  // namespace zoble::content

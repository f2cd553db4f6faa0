#pragma once

// The keys of the built-in text tables that the code asks for at run time (the object templates carry
// theirs on their texts). Every key named here, and every key a family of them makes, has its rows in
// the text sheets; a test walks this list.
#include <string>
#include <vector>

namespace zoble::textkey {

inline constexpr const char* kLevel = "GAME_LEVEL";
inline constexpr const char* kStartLocked = "GAME_START_LOCKED";
inline constexpr const char* kEpisodePrefix = "LOBBY_EPISODE_PREFIX";
inline constexpr const char* kLevels = "LOBBY_LEVELS";
inline constexpr const char* kNewLevelsTitle = "POPUP_UPDATED_LEVEL_TITLE";
inline constexpr const char* kNewLevelsDesc = "POPUP_UPDATED_LEVEL_DESC";

inline constexpr const char* kGuideHammer = "BOOSTER_GUIDE_HAMMER";
inline constexpr const char* kGuideCandyPack = "BOOSTER_GUIDE_CANDYPACK";
inline constexpr const char* kGuideHBomb = "BOOSTER_GUIDE_HBOMB";
inline constexpr const char* kGuideVBomb = "BOOSTER_GUIDE_VBOMB";
inline constexpr const char* kGuideShuffle = "BOOSTER_GUIDE_SHUFFLE";

inline constexpr const char* kStoreHammerTitle = "POPUP_BOOSTER_STORE_HAMMER_TITLE";
inline constexpr const char* kStoreHammerDesc = "POPUP_BOOSTER_STORE_HAMMER_DESC";
inline constexpr const char* kStoreCandyPackTitle = "POPUP_BOOSTER_STORE_CANDYPACK_TITLE";
inline constexpr const char* kStoreCandyPackDesc = "POPUP_BOOSTER_STORE_CANDYPACK_DESC";
inline constexpr const char* kStoreHBombTitle = "POPUP_BOOSTER_STORE_HBOMB_TITLE";
inline constexpr const char* kStoreHBombDesc = "POPUP_BOOSTER_STORE_HBOMB_DESC";
inline constexpr const char* kStoreVBombTitle = "POPUP_BOOSTER_STORE_VBOMB_TITLE";
inline constexpr const char* kStoreVBombDesc = "POPUP_BOOSTER_STORE_VBOMB_DESC";
inline constexpr const char* kStoreDiscount = "ITEM_STORE_DISCOUNT";

inline constexpr const char* kSettingsLogin = "SETTINGS_LOGIN";
inline constexpr const char* kSettingsLogout = "SETTINGS_LOGOUT";
inline constexpr const char* kSettingsOn = "SETTINGS_ON";
inline constexpr const char* kSettingsOff = "SETTINGS_OFF";

inline constexpr const char* kPackDiscount = "PACK_DISCOUNT";

// The combination popups take their texts as plain texts of the template.
inline constexpr const char* kConnectionLostTitle = "POPUP_CONNECTION_LOST_TITLE";
inline constexpr const char* kConnectionLostDesc = "POPUP_CONNECTION_LOST_DESC";
inline constexpr const char* kPurchaseFailedTitle = "POPUP_PURCHASE_FAILED_TITLE";
inline constexpr const char* kPurchaseFailedDesc = "POPUP_PURCHASE_FAILED_DESC";
inline constexpr const char* kCrossPromotionTitle = "POPUP_CROSS_PROMOTION_TITLE";

/// The tutorial pages the content draws; page i (from 0) reads TUTORIAL_TITLE_ and TUTORIAL_DESC_ i + 1.
inline constexpr int kTutorialPageCount = 8;
/// The coin shop's built-in bundles; row i (from 0) is named by SHOP_BUNDLE_NAME_ i + 1.
inline constexpr int kShopBundleCount = 5;
/// The level-clear popup's step-sale packs; pack i (from 0) is named by STEP_SALE_NAME_ i + 1.
inline constexpr int kStepSaleCount = 5;

inline std::string TutorialTitle(int page) { return "TUTORIAL_TITLE_" + std::to_string(page + 1); }
inline std::string TutorialDesc(int page) { return "TUTORIAL_DESC_" + std::to_string(page + 1); }
inline std::string ShopBundleName(int row) { return "SHOP_BUNDLE_NAME_" + std::to_string(row + 1); }
inline std::string StepSaleName(int pack) { return "STEP_SALE_NAME_" + std::to_string(pack + 1); }

/// A text with its "{0}" replaced by a number.
inline std::string WithNumber(std::string text, int n) {
  if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(n));
  return text;
}

/// Every key above, the families spelled out.
inline std::vector<std::string> AllCodeKeys() {
  std::vector<std::string> keys = {
      kLevel,           kStartLocked,       kEpisodePrefix,       kLevels,           kNewLevelsTitle,
      kNewLevelsDesc,   kGuideHammer,       kGuideCandyPack,      kGuideHBomb,       kGuideVBomb,
      kGuideShuffle,    kStoreHammerTitle,  kStoreHammerDesc,     kStoreCandyPackTitle, kStoreCandyPackDesc,
      kStoreHBombTitle, kStoreHBombDesc,    kStoreVBombTitle,     kStoreVBombDesc,   kStoreDiscount,
      kSettingsLogin,   kSettingsLogout,    kSettingsOn,          kSettingsOff,      kPackDiscount,
      kConnectionLostTitle, kConnectionLostDesc, kPurchaseFailedTitle, kPurchaseFailedDesc, kCrossPromotionTitle,
  };
  for (int i = 0; i < kTutorialPageCount; ++i) {
    keys.push_back(TutorialTitle(i));
    keys.push_back(TutorialDesc(i));
  }
  for (int i = 0; i < kShopBundleCount; ++i) keys.push_back(ShopBundleName(i));
  for (int i = 0; i < kStepSaleCount; ++i) keys.push_back(StepSaleName(i));
  return keys;
}

}  // namespace zoble::textkey

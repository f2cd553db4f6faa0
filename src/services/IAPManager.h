#pragma once

#include <string>

namespace zoble {

/// The in-app store. Placeholder: the store never starts, so shops that need it are not offered.
class IAPManager {
 public:
  /// Store products the game sells, by index.
  enum class StoreProductType : int { StarterPack = 14, StepPackage_1 = 16, PeriodEventChristmasPack = 23 };

  static IAPManager* Instance();
  bool IsStoreInitialized = false;
  bool IsStoreInitFailed = false;

  /// Whether the started store knows the product (never, until the store exists).
  bool HasProduct(int storeProductType) const { return IsStoreInitialized && storeProductType < 0; }
  /// The product's localised price, empty when the store does not know it.
  std::string GetPrettyLocalizedPriceString(int storeProductType) const;
};

}  // namespace zoble

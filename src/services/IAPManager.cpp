#include "services/IAPManager.h"

namespace zoble {

IAPManager* IAPManager::Instance() {
  static IAPManager instance;
  return &instance;
}

std::string IAPManager::GetPrettyLocalizedPriceString(int storeProductType) const {
  return HasProduct(storeProductType) ? std::string("$") : std::string();
}

}  // namespace zoble

#include "services/IAPManager.h"

namespace zoble {

IAPManager* IAPManager::Instance() {
  static IAPManager instance;
  return &instance;
}

}  // namespace zoble

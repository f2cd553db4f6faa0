#include "services/AdNetworkManager.h"

namespace zoble {

AdNetworkManager* AdNetworkManager::Instance() {
  static AdNetworkManager instance;
  return &instance;
}

}  // namespace zoble

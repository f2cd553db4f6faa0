/*
 * Hands out one shared instance, built on the first call.
 */
#include "services/QXCrossPromotion.h"

namespace zoble {

QXCrossPromotion* QXCrossPromotion::Instance() {
  static QXCrossPromotion instance;
  return &instance;
}

}  // namespace zoble

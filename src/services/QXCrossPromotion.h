#pragma once

namespace zoble {

/// The maker's cross-promotion service. Placeholder: `LoadData` records the request; the service
/// never completes, so no promotion image exists and callers take their no-image path.
class QXCrossPromotion {
 public:
  static QXCrossPromotion* Instance();
  void LoadData() { ++loadRequests; }
  bool IsEnable() const { return false; }
  bool IsCompleted() const { return false; }
  int loadRequests = 0;
};

}  // namespace zoble

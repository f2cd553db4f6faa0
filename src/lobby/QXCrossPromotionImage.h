#pragma once
// A scene picture of the cross-promotion (the lobby's banner row): hidden without a promotion, it takes
// its image once the promotion's images are ready, and a tap opens the promoted game's page.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "ui/QXCrossPromotion.h"

namespace zoble {

class QXCrossPromotionImage : public engine::Component, public IQXCrossPromotionObserver {
 public:
  QXXPMSource Source = QXXPMSource::Banner;
  /// Shown only with a promotion (optional).
  engine::Ref<engine::GameObject> ObjShowWithPromotion;
  engine::Ref<engine::RawImage> TargetImage;

  QXCrossPromotionImage() = default;
  QXCrossPromotionImage(const QXCrossPromotionImage&) = default;

  void SetImage() override;
  void OnPressDownloadButton();

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace zoble

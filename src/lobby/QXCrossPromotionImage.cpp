/*
 * Registers with the shared promotion object on start, then fills its picture and, for the lobby
 * banner, has the lobby lay out its rows again when SetImage is called.
 */
#include "lobby/QXCrossPromotionImage.h"

#include "engine/Engine.h"
#include "lobby/SceneLobby.h"
#include "ui/SceneControlManager.h"

namespace zoble {

using namespace zoble::engine;

void QXCrossPromotionImage::Start() {
  auto* promo = QXCrossPromotion::Instance();
  if (ObjShowWithPromotion) ObjShowWithPromotion->SetActive(promo->IsEnable());
  promo->AddObserver(this);
}

void QXCrossPromotionImage::SetImage() {
  // Start may have hidden this object while the promotion was not enabled, so it is shown again
  // here.
  if (ObjShowWithPromotion) ObjShowWithPromotion->SetActive(true);
  if (TargetImage) TargetImage->texture = QXCrossPromotion::Instance()->GetTexture(Source);
  // Other sources only change their picture; the banner also takes up height in the lobby's list,
  // so the rows must make room.
  if (Source == QXXPMSource::Banner && SceneControlManager::Instance()->CurrentSceneType == SceneType::Lobby)
    if (auto* lobby = FindObjectOfType<SceneLobby>()) lobby->CompletedQXCrossProtmotion();
}

void QXCrossPromotionImage::OnPressDownloadButton() { QXCrossPromotion::Instance()->OnPressBanner(Source); }

void QXCrossPromotionImage::OnCloned(const CloneMap& map) {
  Component::OnCloned(map);
  // References copied from the original would still name its objects, so both are passed through
  // the clone map.
  ObjShowWithPromotion = map.Map(ObjShowWithPromotion);
  TargetImage = map.Map(TargetImage);
}

}  // namespace zoble

/*
 * Turns a banner type into a running strip. Open looks up the template name in the BannerList,
 * builds the object and returns its Banner, whose Start runs the timed Cycle. OpenedBannerCount
 * links the two: Open raises it, and Cycle lowers it through CloseBanner before destroying the
 * object.
 */
#include "ui/Banner.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "ui/EngineGlue.h"
#include "ui/SoundSFX.h"
#include "ui/UIManager.h"

namespace zoble {

using namespace zoble::engine;

void BannerList::Awake() {
  dicBannerList.clear();
  // Stops at the shorter list, and emplace keeps the first name when a type appears twice.
  for (size_t i = 0; i < listBannerType.size() && i < listBannerObject.size(); ++i)
    dicBannerList.emplace(listBannerType[i], listBannerObject[i]);
}

std::string BannerList::GetBanner(BannerType type) {
  if (dicBannerList.empty()) Awake();  // lists set after the component was made
  auto it = dicBannerList.find(type);
  return it == dicBannerList.end() ? std::string() : it->second;
}

void BannerManager::Start() {
  // Open may have made the list already; this test keeps it to one.
  if (m_BannerList != nullptr || PrefabBannerList.empty()) return;
  GameObject* list = InstantiateTemplate(PrefabBannerList);
  if (list == nullptr) return;
  list->transform()->SetParent(transform(), false);
  m_BannerList = list->GetComponent<BannerList>();
}

Banner* BannerManager::Open(BannerType type) {
  if (m_BannerList == nullptr) Start();
  ++OpenedBannerCount;
  const std::string name = m_BannerList != nullptr ? m_BannerList->GetBanner(type) : std::string();
  GameObject* obj = name.empty() ? nullptr : InstantiateTemplate(name);
  if (obj == nullptr) {
    // Nothing can show it: the count goes back as if its cycle had ended.
    --OpenedBannerCount;
    Debug::LogWarning("no banner template for its type");
    return nullptr;
  }
  if (ParentPopupGroup != nullptr) obj->transform()->SetParent(ParentPopupGroup, false);
  obj->transform()->localPosition(Vector3(0, 0, 0));
  return obj->GetComponent<Banner>();
}

void Banner::Start() { StartCoroutine(Cycle()); }

void Banner::Update() {
  if (BGRectTransform == nullptr) return;
  const bool wide = Screen::width() > Screen::height();
  // Landscape insets both sides by 300: with stretched anchors a 1280-wide parent leaves 680. The
  // right value is negative because offsets grow rightwards.
  BGRectTransform->offsetMin(Vector2(wide ? 300.f : 0.f, BGRectTransform->offsetMin().y));
  BGRectTransform->offsetMax(Vector2(wide ? -300.f : 0.f, BGRectTransform->offsetMax().y));
}

Routine Banner::Cycle() {
  fromY = 55;
  if (auto* own = dynamic_cast<RectTransform*>(transform())) own->anchoredPosition(Vector2(0, 0));
  if (ObjectMainView == nullptr) co_return;
  ObjectMainView->localPosition(Vector3(0, fromY, 0));
  DOLocalMoveY(ObjectMainView, -fromY, tweenValueInTime).SetEase(Ease::OutCubic);
  SoundSFX::Play(SFXIndex::SlidePopupShow);
  co_await WaitForSeconds(tweenValueInTime);
  isShowing = true;
  co_await WaitForSeconds(tweenValueShowingTime);
  isShowing = false;
  DOLocalMoveY(ObjectMainView, fromY, tweenValueOutTime).SetEase(Ease::InCubic);
  // The wait is split to place the sound: 0.1125 s into the 0.45 s slide, then 0.3375 s more, so
  // the object goes only when the slide has had its full time.
  co_await WaitForSeconds(tweenValueOutTime * 0.25f);
  SoundSFX::Play(SFXIndex::SlidePopupHide);
  co_await WaitForSeconds(tweenValueOutTime * 0.75f);
  CloseBanner();
  DestroyObject(gameObject());
}

// An override must call this base version, or the count stays one too high.
void Banner::CloseBanner() { --BannerManager::Instance()->OpenedBannerCount; }

void BannerUpdateNotification::PressGoToMarketButton() { OpenUrl(UIManager::StoreURL()); }

}  // namespace zoble

/*
 * Holds a popup's callbacks, layouts and opening animation. Open only records the type and
 * callbacks; the animation starts from Start or OnEnable, depending on DontDestroy. The OnEvent
 * methods close the popup through PopupManager, unless a hold flag keeps it, and then run the
 * recorded action. PlayOpenAnimation works out the delays first and passes each visible object to
 * TweenScaleObject, which shares the remembered base scales across replays.
 */
#include "ui/Popup.h"

#include <algorithm>

#include "engine/Time.h"
#include "data/GlobalSetting.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/SoundSFX.h"
#include "ui/UITween.h"

namespace zoble {

using namespace zoble::engine;

namespace {

// Empty references and switched-off objects take no part in the animation or its delays.
bool Usable(const Ref<GameObject>& obj) { return obj && obj->activeSelf(); }

}  // namespace

void Popup::Awake() { PopupOpenDateTime = WallClock::LocalNow(); }

// Start and OnEnable test DontDestroy in opposite ways, so the first showing plays the animation
// once.
void Popup::Start() {
  if (!DontDestroy) PlayOpenAnimation();
}

void Popup::OnEnable() {
  // A kept popup replays its animation every time it is shown again.
  if (DontDestroy) PlayOpenAnimation();
}

// Points the copied references at the clone's own objects. The base scales are dropped because
// they are keyed by instance ids, which differ for the clone's objects.
void Popup::OnCloned(const CloneMap& map) {
  for (auto* list : {&DefaultTweeningButtons, &CloseTweeningButtons, &ListTweenObjects, &layoutObjects})
    for (auto& obj : *list) obj = map.Map(obj);
  for (auto& t : tweeningObjects) t.obj = map.Map(t.obj);
  for (auto& l : layouts) l.obj = map.Map(l.obj);
  dicTweeningBaseScale.clear();
}

void Popup::Open(PopupType popupType, Action actionEvent, Action actionNegativeEvent, Action actionCloseEvent,
                 bool holdOK, bool holdNegative) {
  m_PopupType = popupType;
  eventOK = std::move(actionEvent);
  eventNegative = std::move(actionNegativeEvent);
  eventClose = std::move(actionCloseEvent);
  holdEventOK = holdOK;
  holdEventNegative = holdNegative;
}

void Popup::SoundPlayShow() {
  if (m_PopupType != PopupType::PopupRewardItems) SoundSFX::Play(SFXIndex::ZoomPopupShow);
}

void Popup::SoundPlayHide() {}

void Popup::OnEventOK() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  // The action is copied first: closing destroys this popup's object at the end of the frame,
  // and the action may open the next popup.
  Action action = eventOK;
  // Closing comes before the action, so a popup that the action opens is not the one closed here.
  if (!holdEventOK) PopupManager::Instance()->Close();
  if (action) action();
}

void Popup::OnEventNegative() {
  Action action = eventNegative;
  if (!holdEventNegative) PopupManager::Instance()->Close();
  if (action) action();
}

void Popup::OnEventClose() {
  SoundSFX::Play(SFXIndex::PopupHideAfterClick);
  // There is no hold flag for this event, so it closes in every case.
  Action action = eventClose;
  PopupManager::Instance()->Close();
  if (action) action();
}

// Names this popup explicitly, while the event handlers call Close without saying which one.
void Popup::CloseSelf() { PopupManager::Instance()->ClosePopup(this); }

void Popup::ChangeLayout(LayoutType type) {
  // Everything is hidden first, so an object that is also part of the chosen layout ends up
  // visible.
  for (auto& obj : layoutObjects)
    if (obj) obj->SetActive(false);
  for (auto& l : layouts) {
    if (l.type != type || !l.obj) continue;
    l.obj->SetActive(true);
    const float* p = l.posAndScale;
    // Four zeros mean the object keeps its own place and size; a single nonzero value applies all
    // four.
    if (p[0] != 0 || p[1] != 0 || p[2] != 0 || p[3] != 0) {
      l.obj->transform()->localPosition(Vector3(p[0], p[1], 0));
      SetObjectSize(l.obj, p[2], p[3]);
    }
  }
}

// Adds an entry without replacing earlier ones of the same type, and posAndScale must hold four
// floats. To be hidden by other layouts, the object must also be in layoutObjects.
void Popup::SetLayout(LayoutType type, GameObject* obj, const float posAndScale[4]) {
  PopupLayout l;
  l.type = type;
  l.obj = obj;
  std::copy(posAndScale, posAndScale + 4, l.posAndScale);
  layouts.push_back(l);
}

void Popup::TweenScaleObject(GameObject* obj, float duration, float delay) {
  if (obj == nullptr) return;
  auto it = dicTweeningBaseScale.find(obj->GetInstanceID());
  // The scale is remembered only the first time. A replay during a running tween would otherwise
  // take a half-grown or zero scale as its target.
  if (it == dicTweeningBaseScale.end())
    it = dicTweeningBaseScale.emplace(obj->GetInstanceID(), obj->transform()->localScale()).first;
  obj->transform()->localScale(Vector3(0, 0, 0));
  // While the popup itself scales up, its parts wait 0.2 seconds longer: a delay of 0.1 becomes
  // 0.3.
  ScaleTo(obj->transform(), it->second, duration, delay + (ShowOpenCloseTweenEffect ? 0.2f : 0.f));
}

void Popup::PlayOpenAnimation() {
  PopupOpenDateTime = WallClock::LocalNow();

  if (ShowOpenCloseTweenEffect) {
    Application::targetFrameRate(GlobalSetting::FPS);
    orgScale = transform()->localScale();
    transform()->localScale(Vector3(0, 0, 0));
    // The popup may be gone before the tween ends, so the callback checks this reference before
    // touching it.
    Ref<Popup> self(this);
    ScaleTo(transform(), orgScale, tweenTimeToOpen, 0.f, [self] {
      if (!self) return;
      self->transform()->localScale(self->orgScale);
      if (SceneControlManager::Instance()->CurrentSceneType == SceneType::Game) Application::targetFrameRate(GlobalSetting::LOW_FPS);
    });
  }

  // With visible delays 0.1 and 0.4, listTweenObjectsDelay 0.2 and three visible list objects,
  // tweeningMaxDelay is 0.4 and totalListDelay 0.9. Close buttons then start at 0.5 and the list
  // at 0.7, 0.8 and 0.9, before the extra wait in TweenScaleObject.
  tweeningMaxDelay = 0;
  for (auto& t : tweeningObjects)
    if (Usable(t.obj)) tweeningMaxDelay = std::max(tweeningMaxDelay, t.delay);
  totalListDelay = tweeningMaxDelay + listTweenObjectsDelay;
  for (auto& obj : ListTweenObjects)
    if (Usable(obj)) totalListDelay += 0.1f;

  for (auto& obj : DefaultTweeningButtons)
    if (Usable(obj)) TweenScaleObject(obj, 0.3f, 0.f);
  if (!DefaultTweeningButtons.empty()) SoundSFX::PlayCap(SFXIndex::PopupOpenEffectLow, "");

  for (auto& t : tweeningObjects)
    if (Usable(t.obj)) TweenScaleObject(t.obj, t.duration, t.delay);
  if (!tweeningObjects.empty())
    SoundSFX::PlayCapDelay(this, tweeningObjects.front().delay, SFXIndex::PopupOpenEffectMid, "");

  for (auto& obj : CloseTweeningButtons)
    if (Usable(obj)) TweenScaleObject(obj, 0.3f, tweeningMaxDelay + 0.1f);
  if (!CloseTweeningButtons.empty())
    SoundSFX::PlayCapDelay(this, tweeningMaxDelay + 0.2f, SFXIndex::PopupOpenEffectHigh, "");

  float d = tweeningMaxDelay + 0.1f + listTweenObjectsDelay;
  for (size_t i = 0; i < ListTweenObjects.size(); ++i) {
    auto& obj = ListTweenObjects[i];
    if (Usable(obj)) {
      TweenScaleObject(obj, 0.3f, d);
      const bool last = i + 1 == ListTweenObjects.size();
      SoundSFX::PlayDelay(this, d, last ? SFXIndex::PopupOpenEffectLow : SFXIndex::PopupOpenEffectHigh);
      // Only visible entries advance the delay, so hidden ones leave no gap in the sequence.
      d += 0.1f;
    }
  }
}

}  // namespace zoble

/*
 * Drives the cover of a scene switch. FadeIn picks the effect's panel as current_ and starts
 * fade_; Update steps fade_ each frame and copies its opacity to that panel, and FadeOut runs the
 * same path back. Update also hands Step a callback that deactivates the whole object.
 */
#include "ui/UISceneLoading.h"

#include "engine/Time.h"

namespace zoble {

using namespace zoble::engine;

float UISceneLoading::FadeOutDefaultTimes = 0.8f;

void UISceneLoading::Awake() {
  for (auto& panel : PanelsGroupChangeEffect)
    if (panel) panel->gameObject()->SetActive(false);
}

void UISceneLoading::OnCloned(const CloneMap& map) {
  for (auto& panel : PanelsGroupChangeEffect) panel = map.Map(panel);
  ImageColorFade = map.Map(ImageColorFade);
}

void UISceneLoading::FadeIn(SceneType, SceneChangeEffect effect, std::function<void()> onEventFadeInEnd,
                            Color fadeColor, float fromOpacity) {
  // An effect outside the list gives an empty current_, which the opacity and fade-out code accept
  // as having no panel.
  const int index = static_cast<int>(effect);
  current_ = index >= 0 && index < static_cast<int>(PanelsGroupChangeEffect.size())
                 ? PanelsGroupChangeEffect[static_cast<size_t>(index)]
                 : Ref<CanvasGroup>();
  // Shown first: the cover's creation step (which hides every panel) may only run now.
  gameObject()->SetActive(true);
  // Clears the panel of an earlier effect, which may still be active.
  for (auto& panel : PanelsGroupChangeEffect)
    if (panel) panel->gameObject()->SetActive(false);
  if (current_) current_->gameObject()->SetActive(true);
  fade_.fadeInTimes = FadeInDefaultTimes;
  fade_.fadeOutTimes = FadeOutDefaultTimes;
  if (ImageColorFade) ImageColorFade->color(fadeColor);
  fade_.BeginFadeIn(std::move(onEventFadeInEnd), fromOpacity);
  ApplyOpacity();
}

void UISceneLoading::FadeOut(std::function<void()> onEventFadeOutEnd) {
  if (!current_) {
    fade_.Stop();
    // Called inside FadeOut itself, so the caller must be ready for it before the call returns.
    if (onEventFadeOutEnd) onEventFadeOutEnd();
    return;
  }
  fade_.BeginFadeOut(std::move(onEventFadeOutEnd));
  ApplyOpacity();
}

void UISceneLoading::ApplyOpacity() {
  if (current_) current_->alpha(fade_.Opacity());
}

void UISceneLoading::Update() {
  if (fade_.CurFadeState() == FadeState::None) return;
  fade_.Step(Time::deltaTime(), [this] {
    ApplyOpacity();
    gameObject()->SetActive(false);
  });
  ApplyOpacity();
}

}  // namespace zoble

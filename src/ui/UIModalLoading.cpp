/*
 * Shows a fade object's opacity on the loading panel: FadeIn and FadeOut start a fade, Update
 * steps it each frame, and the step's callback switches the object off.
 */
#include "ui/UIModalLoading.h"

#include "engine/Time.h"

namespace zoble {

using namespace zoble::engine;

void UIModalLoading::Apply() {
  if (PanelObject) PanelObject->alpha(fade_.Opacity());
}

void UIModalLoading::FadeIn(std::function<void()> onEnd) {
  fade_.fadeInTimes = FadeInTimes;
  fade_.fadeOutTimes = FadeOutTimes;
  // Switched on first, since an inactive object gets no Update to advance the fade.
  gameObject()->SetActive(true);
  fade_.BeginFadeIn(std::move(onEnd));
  Apply();
}

void UIModalLoading::FadeOut(std::function<void()> onEnd) {
  fade_.fadeInTimes = FadeInTimes;
  fade_.fadeOutTimes = FadeOutTimes;
  fade_.BeginFadeOut(std::move(onEnd));
  Apply();
}

void UIModalLoading::Update() {
  if (fade_.CurFadeState() == FadeState::None) return;
  fade_.Step(Time::deltaTime(), [this] {
    Apply();
    gameObject()->SetActive(false);
  });
  Apply();
}

}  // namespace zoble

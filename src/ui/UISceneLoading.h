#pragma once

#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "ui/CoverFade.h"
#include "ui/SceneType.h"

namespace zoble {

/// The full-screen cover of scene switches: fades in to a colour and out again.
class UISceneLoading : public engine::Component {
 public:
  /// Cover panels by change effect, each with its own opacity.
  std::vector<engine::Ref<engine::CanvasGroup>> PanelsGroupChangeEffect;
  engine::Ref<engine::Image> ImageColorFade;
  static constexpr float FadeInDefaultTimes = 0.6f;
  static float FadeOutDefaultTimes;

  UISceneLoading() = default;
  UISceneLoading(const UISceneLoading&) = default;

  /// Prepares and starts the fade-in of the effect's panel to `fadeColor`, from `fromOpacity`.
  void FadeIn(SceneType newSceneType, SceneChangeEffect effect, std::function<void()> onEventFadeInEnd,
              engine::Color fadeColor, float fromOpacity = 0.f);
  /// Starts the fade-out; without a panel (nothing faded in) it ends at once.
  void FadeOut(std::function<void()> onEventFadeOutEnd);

  FadeState CurFadeState() const { return fade_.CurFadeState(); }
  bool IsOpaque() const { return fade_.CurFadeState() == FadeState::None && fade_.Opacity() >= 1.f && current_; }
  float Opacity() const { return fade_.Opacity(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void ApplyOpacity();
  CoverFade fade_;
  engine::Ref<engine::CanvasGroup> current_;
};

}  // namespace zoble

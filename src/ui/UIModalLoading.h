#pragma once

#include <functional>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "ui/CoverFade.h"

namespace zoble {

/// The modal loading cover: a panel that fades in over everything while the game waits.
class UIModalLoading : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> PanelObject;
  static constexpr float FadeInTimes = 0.4f;
  static constexpr float FadeOutTimes = 0.4f;

  UIModalLoading() = default;
  UIModalLoading(const UIModalLoading&) = default;

  void FadeIn(std::function<void()> onEnd = nullptr);
  void FadeOut(std::function<void()> onEnd = nullptr);
  FadeState CurFadeState() const { return fade_.CurFadeState(); }
  float Opacity() const { return fade_.Opacity(); }

 protected:
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override { PanelObject = map.Map(PanelObject); }

 private:
  void Apply();
  CoverFade fade_;
};

}  // namespace zoble

#pragma once
// Small widgets of the in-game panel: a goal icon, the scale pulses, the particle scaler and the
// two-colour text gradient of the move counter.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "ui/ingame/PanelLogic.h"

namespace zoble {

/// Scale pulses of panel elements on unscaled time: to `peak` and back, one after the other.
class PulseTweens : public engine::Component {
 public:
  PulseTweens() = default;
  PulseTweens(const PulseTweens& o) : engine::Component(o) {}
  /// Scales `target` to `peak` in `up` seconds and back to 1 in `down` seconds, starting back at `downAt`.
  void Pulse(engine::Transform* target, float peak, float up, float downAt, float down);
};

/// Lays its active children out in one centred row, `spacing` apart (goal icons, booster buttons).
class UIRowLayout : public engine::Component {
 public:
  float spacing = 90;
  /// When above 0, a row wider than this is drawn closer and smaller so that it fits.
  float fitWidth = 0;
  UIRowLayout() = default;
  UIRowLayout(const UIRowLayout&) = default;
  void Apply();

 protected:
  void LateUpdate() override { Apply(); }
};

/// One goal icon of the panel.
class InGameUICollectBlock : public engine::Component {
 public:
  int collectType = -1;
  int targetCount = 0;
  engine::Ref<engine::Image> ImageTarget;
  engine::Ref<engine::Text> TextTargetCount;
  engine::Ref<engine::GameObject> ObjCheck;

  InGameUICollectBlock() = default;
  InGameUICollectBlock(const InGameUICollectBlock&) = default;

  virtual void SetData(int collectType, int targetCount, const std::string& targetSprite);
  virtual void UpdateTargetCount(int targetCount, int grade);
  virtual void Reset();

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

/// Scales the particle systems below it for the screen's shape each time it is enabled.
class UIEffectScaler : public engine::Component {
 public:
  /// k = s x 960 / (l x 640) with s the smaller and l the larger screen side.
  static float ScaleFor(int width, int height);

 protected:
  void OnEnable() override;
};

/// The two-colour vertical gradient of a text (the move counter).
class Gradient : public engine::Component {
 public:
  Rgba topColor{255, 255, 255, 255};
  Rgba bottomColor{0, 0, 0, 255};
  float Offset = 0.5f;

  Gradient() = default;
  Gradient(const Gradient&) = default;
  void ChangeColor(Rgba top, Rgba bottom);
  /// Colour of a vertex by its index in the glyph quads' triangle stream.
  Rgba VertexColor(int index) const;

 protected:
  void OnEnable() override { Apply(); }
  void OnDisable() override;

 private:
  void Apply();
};

}  // namespace zoble

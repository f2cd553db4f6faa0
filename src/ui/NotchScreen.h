#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace zoble {

/// On tall screens (height / width of 2 or more) the canvas scaler takes its own width-or-height match.
class SupportNotchScreenCanvasScaler : public engine::Component {
 public:
  float matchWidthOrHeight = 1.f;
  float originalMatch = 0.f;

  /// Whether a screen of that size counts as tall.
  static bool IsTallScreen(int width, int height) { return width > 0 && height >= 2 * width; }

 protected:
  void Start() override;
};

/// Keeps its anchored position; moving it for notched screens never happens, as no screen counts as one.
class SupportNotchScreenAnchoredPosition : public engine::Component {
 public:
  float yPosition = 0.f;
  engine::Vector2 originalPosition;
  void SetPosition();

 protected:
  void Start() override;
};

}  // namespace zoble

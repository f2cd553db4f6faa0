/*
 * Adapts canvas scaling and an anchored position to the screen, each component saving its original
 * value in Start.
 */
#include "ui/NotchScreen.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIManager.h"

namespace zoble {

using namespace zoble::engine;

void SupportNotchScreenCanvasScaler::Start() {
  auto* scaler = GetComponent<CanvasScaler>();
  if (scaler == nullptr) return;
  // Saved before the override below. A 1080 by 2160 screen counts as tall; 1080 by 1920 keeps this
  // match.
  originalMatch = scaler->matchWidthOrHeight;
  auto& platform = Engine::Current().platform();
  if (IsTallScreen(platform.ScreenWidth(), platform.ScreenHeight())) {
    scaler->matchWidthOrHeight = matchWidthOrHeight;
    scaler->Apply();
  }
}

void SupportNotchScreenAnchoredPosition::Start() {
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) originalPosition = rt->anchoredPosition();
}

void SupportNotchScreenAnchoredPosition::SetPosition() {
  if (!UIManager::IsNotchScreen()) return;
  // Only y changes; x comes from the position saved in Start, which must have run.
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) rt->anchoredPosition(Vector2(originalPosition.x, yPosition));
}

}  // namespace zoble

/*
 * Draws and animates small pieces of the in-game panel: scale pulses, a centred row, goal icons, a
 * screen-shape scaler and a two-colour text fill. A goal icon asks GoalIconFor what to show, then
 * borrows the PulseTweens found on a parent to pulse its count. SetData comes first for an icon,
 * since later updates and resets read the kind and target it stores. The board, play and scene
 * managers are reached through globals that may be null, and each has a fallback.
 */
#include "ui/ingame/InGameWidgets.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "play/GameMain.h"
#include "ui/SceneControlManager.h"
#include "ui/ingame/PanelRules.h"

namespace zoble {

using namespace zoble::engine;

// Both tweens are queued at once, and `downAt` counts from this call, not from the end of the
// rise. With peak 2 and 0.2 for the three times, the scale reaches 2 at 0.2 s and is back at 1 by
// 0.4 s. The end scale is 1 whatever it was before, so this suits elements that rest at 1.
void PulseTweens::Pulse(Transform* target, float peak, float up, float downAt, float down) {
  if (!target) return;
  // The lambdas outlive this call, so they hold a Ref and test it on each use in case the target
  // goes away mid-pulse.
  Ref<Transform> t(target);
  auto get = [t] { return t ? t->localScale().x : 1.f; };
  auto set = [t](float v) {
    if (t) t->localScale(Vector3(v, v, t->localScale().z));
  };
  // Linear, on unscaled time, and only while this component steps.
  DOTween::To(get, set, peak, up).SetEase(Ease::Linear).SetUpdate(true).SetLink(this);
  DOTween::To(get, set, 1.f, down).SetDelay(downAt).SetEase(Ease::Linear).SetUpdate(true).SetLink(this);
}

void UIRowLayout::Apply() {
  std::vector<Transform*> shown;
  for (Transform* c : transform()->children())
    if (c->gameObject()->activeSelf()) shown.push_back(c);
  const float n = static_cast<float>(shown.size());
  // Width is counted as items times spacing: five items 90 apart need 450, so a fitWidth of 360
  // gives a scale of 0.8. An empty row keeps scale 1.
  if (fitWidth > 0) {
    // The whole row shrinks, so each item keeps its own scale (goal icons pulse when collected).
    const float k = n * spacing > fitWidth ? fitWidth / (n * spacing) : 1.f;
    transform()->localScale(Vector3(k, k, 1));
  }
  // Centres the row on 0: three items 90 apart land at -90, 0 and 90, two at -45 and 45.
  const float start = -spacing * (n - 1) / 2.f;
  for (size_t i = 0; i < shown.size(); ++i) {
    const float x = start + spacing * static_cast<float>(i);
    if (auto* rt = dynamic_cast<RectTransform*>(shown[i]))
      rt->anchoredPosition(Vector2(x, rt->anchoredPosition().y));
    else
      shown[i]->localPosition(Vector3(x, shown[i]->localPosition().y, shown[i]->localPosition().z));
  }
}

// Copying leaves the refs as the source icon had them; the clone map turns them to the new icon's
// own parts.
void InGameUICollectBlock::OnCloned(const CloneMap& map) {
  ImageTarget = map.Map(ImageTarget);
  TextTargetCount = map.Map(TextTargetCount);
  ObjCheck = map.Map(ObjCheck);
}

void InGameUICollectBlock::SetData(int type, int count, const std::string& sprite) {
  // Hidden first because UpdateTargetCount only ever switches the check on; a reused icon would
  // otherwise keep its old mark.
  if (ObjCheck) ObjCheck->SetActive(false);
  collectType = type;
  targetCount = count;
  if (ImageTarget) {
    ImageTarget->sprite(sprite);
    ImageTarget->SetNativeSize();
  }
  UpdateTargetCount(count, 0);
}

namespace {
bool FromEditor() {
  auto* scm = SceneControlManager::Instance();
  return scm && scm->OldSceneType == SceneType::MapTool;
}
int BoardRescueCount() { return BoardManager::main ? BoardManager::main->remainRescueFriendInBoard : 0; }
}  // namespace

// The road-connect goal has no number, so its text is hidden and only the check can change. Other
// goals rewrite the count and pulse it, including on the first call from SetData.
void InGameUICollectBlock::UpdateTargetCount(int count, int) {
  const bool connected = GameMain::main && GameMain::main->isConnectedOnlyTansymoor;
  const GoalIconView v = GoalIconFor(collectType, count, connected, BoardRescueCount(), FromEditor());
  if (collectType == kCollectTansymoorConnect) {
    if (TextTargetCount) TextTargetCount->gameObject()->SetActive(false);
    if (v.check && ObjCheck) ObjCheck->SetActive(true);
    return;
  }
  if (!TextTargetCount) return;
  TextTargetCount->text(v.countText);
  if (auto* p = GetComponentInParent<PulseTweens>()) p->Pulse(TextTargetCount->transform(), 2.f, 0.2f, 0.2f, 0.2f);
  if (v.check && ObjCheck) ObjCheck->SetActive(true);
}

void InGameUICollectBlock::Reset() {
  if (ObjCheck) ObjCheck->SetActive(false);
  if (TextTargetCount) {
    // Goes back to the stored target without a pulse. The road flag can be false here because only
    // the text of the view is used.
    const GoalIconView v = GoalIconFor(collectType, targetCount, false, BoardRescueCount(), FromEditor());
    TextTargetCount->text(v.countText);
  }
}

// Gives 1 for 640 x 960 in either orientation; 1080 x 1920 gives 1080 x 960 / (1920 x 640), about
// 0.84. A zero-sized screen falls back to 1 to avoid the division.
float UIEffectScaler::ScaleFor(int w, int h) {
  const float s = static_cast<float>(std::min(w, h));
  const float l = static_cast<float>(std::max(w, h));
  return l <= 0 ? 1.f : s * 960.f / (l * 640.f);
}

void UIEffectScaler::OnEnable() {
  const float k = ScaleFor(Screen::width(), Screen::height());
  // The scale is set outright rather than multiplied, so enabling again does not compound it.
  for (Transform* c : transform()->children())
    if (c->gameObject()->activeSelf()) c->localScale(Vector3(k, k, k));
}

void Gradient::ChangeColor(Rgba top, Rgba bottom) {
  topColor = top;
  bottomColor = bottom;
  Apply();
}

namespace {
Rgba Blend(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  auto ch = [t](std::uint8_t x, std::uint8_t y) {
    // The added 0.5 turns the truncating cast into rounding: halfway from 164 to 255 is 209.5,
    // stored as 210.
    return static_cast<std::uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f);
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}
}  // namespace

// Indices 0, 1 and 5 of each six are top corners, the others bottom ones. At Offset 0.5 both ends
// are pure colours; at 0 the top end becomes an even mix, and at 1 the bottom end does.
Rgba Gradient::VertexColor(int i) const {
  const int k = i % 6;
  if (k == 0 || k == 1 || k == 5) return Blend(bottomColor, topColor, Offset + 0.5f);
  return Blend(topColor, bottomColor, 1.5f - Offset);
}

void Gradient::Apply() {
  // The glyphs' top corners take the top colour and their bottom corners the bottom one: the text's
  // vertical fill does the blend between them.
  if (!GetComponent<Text>()) return;
  auto* fill = GetComponent<TextGradient>();
  if (!fill) fill = gameObject()->AddComponent<TextGradient>();
  const auto colour = [](Rgba c) { return Color(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f); };
  fill->topColor = colour(VertexColor(0));
  fill->bottomColor = colour(VertexColor(2));
  // Needed after OnDisable, which leaves the fill in place but switched off.
  fill->enabled(true);
}

void Gradient::OnDisable() {
  if (auto* fill = GetComponent<TextGradient>()) fill->enabled(false);
}

}  // namespace zoble

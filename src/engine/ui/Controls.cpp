/*
 * These controls turn pointer, key and text events into state changes, then push that state out to
 * graphics, rect anchors and change events. Selectable supplies the shared press, hover and
 * interactable state, and the controls derived from it check that state before acting on input.
 * Toggle, Slider and Dropdown send every value change through a private Set, which stores the
 * value and refreshes the visuals before any listener runs, so a listener sees a finished state.
 * ScrollRect moves its content from drag and wheel events, while LateUpdate handles springing,
 * inertia and change detection. The layout half measures children recursively through
 * LayoutPreferredSize, then places them or resizes their container.
 */
#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPass.h"

namespace zoble::engine {

// ---- Selectable ----

void Selectable::Awake() {
  // A graphic assigned beforehand is kept; otherwise the one on this object takes the tint.
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::interactable(bool v) {
  interactable_ = v;
  ApplyTint();
}

// Walks from this object to the root, so a group on the object itself counts too. One enabled
// group that is not interactable is enough to block the control. Disabled groups have no say.
bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (Transform* t = transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable()) return false;
      if (g->ignoreParentGroups()) stop = true;
    }
    // Tested only after all groups on this object were read, so a blocking group beside one that
    // ignores its parents still counts. Objects further up are then skipped.
    if (stop) break;
  }
  return true;
}

// Picks one colour by priority: disabled, pressed, highlighted, normal. Without a target graphic,
// or with the transition set to None, the graphic's tint is left as it is.
void Selectable::ApplyTint() {
  Graphic* g = targetGraphic_.get();
  if (!g || transition != Transition::ColorTint) return;
  Color c = colors.normalColor;
  // Pressed needs both flags: a press dragged off the control shows normal, and dragging back on
  // while still held shows pressed again.
  if (!IsInteractable()) c = colors.disabledColor;
  else if (down_ && inside_) c = colors.pressedColor;
  else if (inside_) c = colors.highlightedColor;
  g->tint(c * colors.colorMultiplier);
}

void Selectable::OnDisable() {
  // Exit and up events may not reach a disabled control, so both flags are cleared here. Otherwise
  // it could come back looking hovered or pressed.
  inside_ = down_ = false;
  ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  inside_ = true;
  ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
  inside_ = false;
  ApplyTint();
}
void Selectable::OnPointerDown(PointerEventData& e) {
  // Other buttons leave down_ alone, so releasing the right button during a left press does not
  // end the pressed look.
  if (e.button != PointerButton::Left) return;
  down_ = true;
  ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  down_ = false;
  ApplyTint();
}

// ---- Button ----

void Button::OnPointerClick(PointerEventData& e) {
  // The state is tested at click time, so a button that was disabled between press and release
  // does not fire.
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// ---- Toggle ----

void Toggle::group(ToggleGroup* g) {
  if (group_.get() == g) return;
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = g;
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    // Joining while on makes this toggle the group's choice: the others are switched off, and
    // their value-changed events run.
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) {
    g->RegisterToggle(this);
    // A toggle that is on when enabled wins over one already on in the group.
    if (isOn_) g->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
  // Unregistering twice does no harm, because removing a toggle that is not listed changes
  // nothing.
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

// References are passed through the clone map, so that a copied toggle can point at the copied
// checkmark and group instead of the source's.
void Toggle::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  graphic = map.Map(graphic);
  group_ = map.Map(group_);
}

// Stores the new state first and then lets the group object. Switching off the last toggle of a
// strict group sets isOn_ to false, finds no toggle on, and puts it back to true. The state then
// equals before, so no event runs.
void Toggle::Set(bool v, bool notify) {
  if (isOn_ == v) return;
  const bool before = isOn_;
  // Must precede the group calls. NotifyToggleOn switches the others off through this same method,
  // and each of them asks AnyTogglesOn. If this toggle did not yet count as on, they would turn
  // themselves back on.
  isOn_ = v;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // In a group that must keep one toggle on, the last one on cannot be switched off.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  // Compared with the earlier state and not with v, since the group may have reversed the change.
  if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* gr = graphic.get()) gr->enabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  isOn(!isOn_);
}

// Registering a listed toggle again is ignored, so OnEnable and the group setter can both call
// this without making duplicates.
void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Also drops entries whose toggle no longer exists, which keeps dead references from piling up.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [t](const Ref<Toggle>& r) { return !r || r.get() == t; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
  // Loops over a copy because Set can run listeners, and a listener that enables, disables or
  // regroups a toggle changes toggles_ during the loop. Each reference is tested at its turn, as
  // an earlier listener may have destroyed the toggle.
  auto copy = toggles_;
  for (auto& r : copy)
    if (Toggle* o = r.get(); o && o != t) o->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (r && r->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r && r->isOn()) out.push_back(r.get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Lifted for the length of the loop, because a strict group would turn its last toggle back on.
  // The caller's setting is restored afterwards.
  allowSwitchOff = true;
  auto copy = toggles_;
  for (auto& r : copy)
    if (r) r->Set(false, notify);
  allowSwitchOff = keep;
}

// ---- Slider ----

float Slider::normalizedValue() const {
  // An empty range has no meaningful fraction, so it counts as the start instead of dividing by
  // zero.
  if (Mathf::Approximately(min_, max_)) return 0;
  return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::normalizedValue(float v) { value(Mathf::Lerp(min_, max_, v)); }

// Also called with the unchanged value when a bound or the whole-number flag changes. Those calls
// pass notify as false, so they can clamp the value without an event.
void Slider::Set(float v, bool notify) {
  // min_ may be larger than max_, but std::clamp needs ordered bounds. With min 10 and max 0 the
  // value is held between 0 and 10.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  float nv = std::clamp(v, lo, hi);
  if (whole_) nv = std::round(nv);
  bool changed = nv != value_;
  value_ = nv;
  // Runs even when the value is unchanged, because the fraction depends on the bounds too. With
  // value 5, raising max from 10 to 20 moves the fill from 0.5 to 0.25.
  UpdateVisuals();
  if (notify && changed) onValueChanged.Invoke(value_);
}

// Shows the value through anchors, as fractions of the parent rectangle, so fill and handle follow
// when the parent is resized. At 0.3, left to right, the fill spans 0 to 0.3; right to left it
// spans 0.7 to 1.
void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  if (RectTransform* f = fillRect.get()) {
    Vector2 mn{0, 0}, mx{1, 1};
    if (axis == 0) {
      if (reverse) mn.x = 1 - n; else mx.x = n;
    } else {
      if (reverse) mn.y = 1 - n; else mx.y = n;
    }
    // Read before the anchors change and written back after, so the fill keeps its offset from the
    // new anchors.
    Vector2 ap = f->anchoredPosition();
    f->anchorMin(mn);
    f->anchorMax(mx);
    f->anchoredPosition(ap);
  }
  if (RectTransform* h = handleRect.get()) {
    Vector2 mn{0, 0}, mx{1, 1};
    // Both anchors on the sliding axis meet at one point, so the handle moves without stretching;
    // across that axis it spans the parent.
    float p = reverse ? 1 - n : n;
    if (axis == 0) mn.x = mx.x = p;
    else mn.y = mx.y = p;
    h->anchorMin(mn);
    h->anchorMax(mx);
  }
}

// Inverse of UpdateVisuals: turns a screen position into a fraction of the sliding area, then into
// a value. A position that cannot be mapped into the area leaves the value alone.
void Slider::FromPointer(const PointerEventData& e) {
  RectTransform* area = nullptr;
  // The parent of the handle, or else of the fill, is measured because their anchors are fractions
  // of that rectangle. This keeps the handle under the pointer. The slider's own rectangle is the
  // last resort.
  if (handleRect && dynamic_cast<RectTransform*>(handleRect->parent())) area = dynamic_cast<RectTransform*>(handleRect->parent());
  else if (fillRect && dynamic_cast<RectTransform*>(fillRect->parent())) area = dynamic_cast<RectTransform*>(fillRect->parent());
  else area = dynamic_cast<RectTransform*>(transform());
  Vector2 local;
  if (!area || !ScreenPointToLocalPointInRectangle(area, e.position, local)) return;
  Rect r = area->rect();
  int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  // With r.x at -50, a width of 200 and local.x at 100, t is 150 / 200 = 0.75, which a
  // right-to-left slider turns into 0.25. A rectangle without size gives 0 before any reversal.
  float t = axis == 0 ? (r.width > 0 ? (local.x - r.x) / r.width : 0) : (r.height > 0 ? (local.y - r.y) / r.height : 0);
  // A drag may run past the ends, where the value stays at the limit.
  t = Mathf::Clamp01(t);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  normalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base call records the press for the tint. The value then jumps to the pressed point
  // without waiting for a drag.
  Selectable::OnPointerDown(e);
  if (e.button == PointerButton::Left && IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) FromPointer(e);
}

void Slider::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  fillRect = map.Map(fillRect);
  handleRect = map.Map(handleRect);
}

// ---- ScrollRect ----

namespace {
// Moves current towards target like a critically damped spring, carrying the speed between calls
// in vel. The factor e approximates exp(-x), which keeps the step stable for long frames.
float SmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
  // A floor on the time avoids dividing by zero when elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step passed the target, in either direction. The result then snaps to the target
  // with zero speed, so the content does not swing around the edge.
  if ((originalTo - current > 0) == (out > originalTo)) {
    out = originalTo;
    vel = dt > 0 ? (out - originalTo) / dt : 0;
  }
  return out;
}

// Turns an overshoot into a smaller visible one that approaches viewSize but does not reach it,
// keeping the sign. With a view of 100, pulling 100 past the edge gives (1 - 1 / 1.55) * 100,
// about 35.5.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (viewport) return viewport.get();
  return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::ScreenToViewLocal(Vector2 screen, Vector2& local) const {
  return ScreenPointToLocalPointInRectangle(ViewRect(), screen, local);
}

// Brings view and content into one space, the view's local one, so their edges can be compared
// directly. Callers refresh the bounds before using CalculateOffset, which reads only these stored
// rectangles.
void ScrollRect::UpdateBounds() {
  RectTransform* view = ViewRect();
  if (!view) return;
  viewBounds_ = view->rect();
  if (!content) {
    contentBounds_ = {};
    return;
  }
  Vector3 corners[4];
  content->GetWorldCorners(corners);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // Takes the smallest upright box around all four corners, so scaled or rotated content is
  // covered as well.
  for (auto& c : corners) {
    Vector3 l = view->InverseTransformPoint(c);
    x0 = std::min(x0, l.x);
    y0 = std::min(y0, l.y);
    x1 = std::max(x1, l.x);
    y1 = std::max(y1, l.y);
  }
  float sx = x1 - x0, sy = y1 - y0, cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // Content smaller than the view behaves as if it filled it, placed by its pivot.
  Vector2 pivot = content->pivot();
  float ex = viewBounds_.width - sx, ey = viewBounds_.height - sy;
  // For a view from 0 to 100 and content from 0 to 60 with pivot x 0, ex is 40 and the centre
  // moves from 30 to 50, giving bounds of 0 to 100. The left edge stays put; pivot x 1 would keep
  // the right edge.
  if (ex > 0) { cx -= ex * (pivot.x - 0.5f); sx = viewBounds_.width; }
  if (ey > 0) { cy -= ey * (pivot.y - 0.5f); sy = viewBounds_.height; }
  contentBounds_ = {cx - sx / 2, cy - sy / 2, sx, sy};
}

// Returns the correction that brings the content back to the view's edge after a proposed move of
// delta. With a view of 0 to 100 and content of 0 to 300, a delta of 20 leaves a gap at the left
// and yields -20. A zero result means no gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 off;
  if (movementType == MovementType::Unrestricted) return off;
  float minx = contentBounds_.xMin() + delta.x, maxx = contentBounds_.xMax() + delta.x;
  float miny = contentBounds_.yMin() + delta.y, maxy = contentBounds_.yMax() + delta.y;
  if (horizontal) {
    // The left edge is tested first, and the top edge below, so those sides win when both ends
    // show a gap.
    if (minx > viewBounds_.xMin()) off.x = viewBounds_.xMin() - minx;
    else if (maxx < viewBounds_.xMax()) off.x = viewBounds_.xMax() - maxx;
  }
  if (vertical) {
    if (maxy < viewBounds_.yMax()) off.y = viewBounds_.yMax() - maxy;
    else if (miny > viewBounds_.yMin()) off.y = viewBounds_.yMin() - miny;
  }
  return off;
}

// The one path for drag, wheel and LateUpdate moves. A locked axis keeps its current coordinate,
// and the bounds are refreshed after a move so that later calculations see the new place.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  if (!content) return;
  Vector2 cur = content->anchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p != cur) {
    content->anchoredPosition(p);
    UpdateBounds();
  }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  pointerStart_ = {};
  // From the press, so the distance moved before the drag threshold is not lost.
  ScreenToViewLocal(e.pressPosition, pointerStart_);
  // OnDrag measures from this fixed start instead of adding up steps, so clamping on one event
  // does not distort the next.
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  // Needs a drag accepted by OnBeginDrag, since the start positions would otherwise be stale.
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!ScreenToViewLocal(e.position, local)) return;
  UpdateBounds();
  // The pointer moves in view space; the content's anchored position moves in its parent's space.
  Vector2 delta = local - pointerStart_;
  Vector2 position = contentStart_ + delta;
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  // This puts the content exactly at the edge. Clamped movement stops there, while Elastic gives
  // back part of the overshoot below. With a view of 100 and an offset of -100, the content ends
  // about 35.5 past the edge.
  position += offset;
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  dragging_ = false;
}

// With both axes free and a sensitivity of 1, a scrollDelta of (2, 3) moves the content by (-2,
// +3): y is negated twice and x once.
void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 d = e.scrollDelta;
  d.y *= -1;
  if (vertical && !horizontal) {
    // In a view that scrolls on one axis, the stronger wheel component drives that axis, so a
    // sideways wheel still scrolls a vertical list.
    if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    d.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    d.y = 0;
  }
  Vector2 position = content->anchoredPosition() + d * scrollSensitivity * -1.f;
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  // Only Clamped corrects the overshoot at once; Elastic leaves it for LateUpdate to pull back.
  if (movementType == MovementType::Clamped) position += offset;
  SetContentAnchoredPosition(position);
}

// Runs in a fixed order: settle the content, sample the drag speed, then report changes. The speed
// sample needs prevPosition_ from the previous pass, so that field is updated last.
void ScrollRect::LateUpdate() {
  if (!content) return;
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({0, 0});
  // During a drag OnDrag decides the position, so springing and inertia wait for the release. A
  // frame time of zero is skipped, as it would give no movement and a division by zero further
  // down.
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{}) && dt > 0) {
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& pos = axis == 0 ? position.x : position.y;
      float& vel = axis == 0 ? velocity_.x : velocity_.y;
      float off = axis == 0 ? offset.x : offset.y;
      float cur = axis == 0 ? content->anchoredPosition().x : content->anchoredPosition().y;
      // The spring takes over an axis that is past its edge, starting from the current velocity so
      // that a fling flows into it. The axes are handled separately, so one can spring while the
      // other glides.
      if (movementType == MovementType::Elastic && off != 0) {
        float speed = vel;
        pos = SmoothDamp(cur, cur + off, speed, elasticity, dt);
        // Speeds below one unit per second become zero, which lets the motion end instead of
        // creeping on.
        if (std::fabs(speed) < 1) speed = 0;
        vel = speed;
      } else if (inertia) {
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.135,
        // a speed of 1000 falls to 135 in a second.
        vel *= std::pow(decelerationRate, dt);
        if (std::fabs(vel) < 1) vel = 0;
        pos += vel * dt;
      } else {
        vel = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Inertia can carry the content past an edge within this frame, so the new position is
      // corrected before it is applied.
      Vector2 o = CalculateOffset(position - content->anchoredPosition());
      position += o;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 nv = (content->anchoredPosition() - prevPosition_) / dt;
    // Blends the measured speed in gradually, so one jerky frame does not set the fling. At a
    // frame time of 0.02 it moves 20 % of the way to the new speed.
    velocity_ = Vector2::Lerp(velocity_, nv, dt * 10);
  }
  // Comparing with the last pass catches every cause of change, including resized content and
  // moves made by other code. The first pass only records the state and sends no event.
  if (first_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      content->anchoredPosition() != prevPosition_) {
    if (!first_) onValueChanged.Invoke(normalizedPosition());
    first_ = false;
    prevPosition_ = content->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
  }
}

// 0 shows the left end and 1 the right. With a view of 0 to 100 and content of -50 to 150, the
// result is 50 / 100 = 0.5.
float ScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  // Nothing is hidden when the content fits, and dividing by the difference would fail, so only
  // the ends 0 or 1 are returned.
  if (contentBounds_.width <= viewBounds_.width || Mathf::Approximately(contentBounds_.width, viewBounds_.width))
    return viewBounds_.xMin() > contentBounds_.xMin() ? 1.f : 0.f;
  return (viewBounds_.xMin() - contentBounds_.xMin()) / (contentBounds_.width - viewBounds_.width);
}

float ScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  if (contentBounds_.height <= viewBounds_.height || Mathf::Approximately(contentBounds_.height, viewBounds_.height))
    return viewBounds_.yMin() > contentBounds_.yMin() ? 1.f : 0.f;
  return (viewBounds_.yMin() - contentBounds_.yMin()) / (contentBounds_.height - viewBounds_.height);
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

// Finds where the content's lower edge must lie for the value and shifts the local position by the
// difference. With a view of 0 to 100 and content 200 wide, 0.5 asks for a left edge at -50. The
// value is not limited to 0 to 1 here.
void ScrollRect::SetNormalized(float value, int axis) {
  if (!content) return;
  UpdateBounds();
  float viewMin = axis == 0 ? viewBounds_.xMin() : viewBounds_.yMin();
  float viewSize = axis == 0 ? viewBounds_.width : viewBounds_.height;
  float contentMin = axis == 0 ? contentBounds_.xMin() : contentBounds_.yMin();
  float contentSize = axis == 0 ? contentBounds_.width : contentBounds_.height;
  float hidden = contentSize - viewSize;
  float wantedMin = viewMin - value * hidden;
  Vector3 lp = content->localPosition();
  float& p = axis == 0 ? lp.x : lp.y;
  float np = p + wantedMin - contentMin;
  // Tiny differences are ignored, so setting the current position again does not stop a glide.
  if (std::fabs(np - p) > 0.01f) {
    p = np;
    content->localPosition(lp);
    // Stops this axis only, as leftover speed would carry the content away from the requested
    // place.
    velocity_ = axis == 0 ? Vector2{0, velocity_.y} : Vector2{velocity_.x, 0};
    UpdateBounds();
  }
}

void ScrollRect::horizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollRect::verticalNormalizedPosition(float v) { SetNormalized(v, 1); }
void ScrollRect::normalizedPosition(Vector2 v) {
  SetNormalized(v.x, 0);
  SetNormalized(v.y, 1);
}

void ScrollRect::OnCloned(const CloneMap& map) {
  content = map.Map(content);
  viewport = map.Map(viewport);
}

// ---- InputField ----

std::string InputField::Filter(const std::string& in) const {
  std::string out;
  for (char c : in) {
    // The character tests are undefined for negative values, which the bytes of non-ASCII UTF-8
    // text can be when char is signed.
    unsigned char u = static_cast<unsigned char>(c);
    switch (contentType) {
      case ContentType::IntegerNumber:
        if (std::isdigit(u) || (c == '-' && out.empty() && text_.empty())) out += c;
        break;
      case ContentType::DecimalNumber:
        // A point must be the first in the old text and in this input together: with "1." present,
        // ".5" adds only "5".
        if (std::isdigit(u) || (c == '-' && out.empty() && text_.empty()) ||
            (c == '.' && text_.find('.') == std::string::npos && out.find('.') == std::string::npos))
          out += c;
        break;
      case ContentType::Alphanumeric:
        if (std::isalnum(u)) out += c;
        break;
      default:
        // This break leaves the switch before the append, so a single-line field drops the
        // newline.
        if (c == '\n' && lineType == LineType::SingleLine) break;
        out += c;
    }
  }
  return out;
}

// The limit counts code points and not bytes, so cutting cannot split a multi-byte character.
void InputField::SetTextWithoutNotify(std::string t) {
  if (characterLimit > 0) {
    std::u32string u = DecodeUtf8(t);
    if (static_cast<int>(u.size()) > characterLimit) t = EncodeUtf8(u.substr(0, characterLimit));
  }
  text_ = std::move(t);
  Show();
}

void InputField::text(std::string t) {
  std::string before = text_;
  SetTextWithoutNotify(std::move(t));
  // Compared after the limit is applied: with a limit of 3 and "abc" present, setting "abcd"
  // changes nothing and sends no event.
  if (text_ != before) onValueChanged.Invoke(text_);
}

// The bar is a caret added only to the displayed string; text_ and the events never contain it.
void InputField::Show() {
  if (Text* tc = textComponent.get()) tc->text(focused_ ? text_ + "|" : text_);
  if (Graphic* ph = placeholder.get()) ph->enabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (readOnly || !IsInteractable() || focused_) return;
  focused_ = true;
  UIInputModule::Instance().SetSelectedGameObject(gameObject());
  Show();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection is touched. If that leads back here through OnDeselect, the
  // nested call returns at once and end-edit runs a single time.
  focused_ = false;
  // When another object has already taken the selection, it must keep it, so only our own is
  // cleared.
  if (UIInputModule::Instance().currentSelectedGameObject() == gameObject())
    UIInputModule::Instance().SetSelectedGameObject(nullptr);
  Show();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  ActivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || readOnly) return;
  std::string add = Filter(utf8);
  if (add.empty()) return;
  if (characterLimit > 0) {
    std::u32string cur = DecodeUtf8(text_), a = DecodeUtf8(add);
    // With a limit of 5 and 3 characters present, room is 2, so only the first two of a longer
    // input are added.
    int room = characterLimit - static_cast<int>(cur.size());
    if (room <= 0) return;
    if (static_cast<int>(a.size()) > room) add = EncodeUtf8(a.substr(0, room));
  }
  text(text_ + add);
}

void InputField::OnKeyInput(const std::string& key) {
  if (!focused_) return;
  if (key == "Backspace") {
    if (readOnly || text_.empty()) return;
    // Decoding first removes a whole code point, where dropping the last byte could leave broken
    // UTF-8.
    std::u32string u = DecodeUtf8(text_);
    u.pop_back();
    text(EncodeUtf8(u));
  } else if (key == "Return" || key == "Enter" || key == "KeypadEnter") {
    // A read-only multi-line field cannot take the newline, so Return ends its editing as in a
    // single-line one.
    if (lineType == LineType::MultiLineNewline && !readOnly) text(text_ + "\n");
    else DeactivateInputField();
  } else if (key == "Escape") {
    DeactivateInputField();
  }
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  // A canvas group above can be switched off during editing without telling this field, so the
  // state is checked every frame.
  if (focused_ && !IsInteractable()) DeactivateInputField();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Disabling in the middle of an edit also ends it with the end-edit event.
  if (focused_) DeactivateInputField();
}

void InputField::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  textComponent = map.Map(textComponent);
  placeholder = map.Map(placeholder);
}

// ---- Dropdown ----

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back({t, {}});
  RefreshShownValue();
}

// The value returns to 0 without an event, so a caller that depends on it must react by itself.
void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

// A value outside the list gives an empty caption and hides the image; an option without a sprite
// name hides it too. Call this after editing options directly, as the list does not report
// changes.
void Dropdown::RefreshShownValue() {
  const OptionData* o = (value_ >= 0 && value_ < static_cast<int>(options.size())) ? &options[value_] : nullptr;
  if (Text* t = captionText.get()) t->text(o ? o->text : std::string());
  if (Image* i = captionImage.get()) {
    i->sprite(o ? o->image : std::string());
    i->enabled(o && !o->image.empty());
  }
}

void Dropdown::Set(int v, bool notify) {
  int n = static_cast<int>(options.size());
  // An empty list is handled apart, because std::clamp must not get an upper bound of -1.
  v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
  if (v == value_) {
    // The same index may now stand for different text, so the caption is refreshed even without a
    // change.
    RefreshShownValue();
    return;
  }
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  if (IsExpanded()) Hide();
  else Show();
}

// Builds the blocker and the list anew on each opening, so the rows match the current options. It
// does nothing when already open, inactive, without options or outside a canvas.
void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled() || options.empty()) return;
  Canvas* parentCanvas = GetComponentInParent<Canvas>();
  if (!parentCanvas) return;
  Canvas* root = parentCanvas->rootCanvas();
  auto* self = dynamic_cast<RectTransform*>(transform());
  if (!self) return;
  // A large step above the root canvas lifts the list over ordinary content. The blocker gets one
  // less, so rows receive clicks before it does.
  const int order = root->sortingOrder() + 30000;

  // A full-screen blocker under the list: a press outside the list closes it.
  GameObject* blocker = GameObject::Create("Blocker", root->transform());
  RectTransform* brt = EnsureRectTransform(blocker);
  brt->anchorMin({0, 0});
  brt->anchorMax({1, 1});
  brt->sizeDelta({0, 0});
  brt->anchoredPosition({0, 0});
  Canvas* bc = blocker->AddComponent<Canvas>();
  bc->overrideSorting(true);
  bc->sortingOrder(order - 1);
  blocker->AddComponent<GraphicRaycaster>();
  Image* bi = blocker->AddComponent<Image>();
  // Fully transparent: the image is there to take pointer hits, not to be seen.
  bi->color({0, 0, 0, 0});
  Button* bb = blocker->AddComponent<Button>();
  // The listeners hold a reference they can test, so a click after the dropdown was destroyed does
  // nothing.
  Ref<Dropdown> me(this);
  bb->onClick.AddListener([me] { if (me) me->Hide(); });
  blocker_ = blocker;

  GameObject* list = GameObject::Create("Dropdown List", transform());
  RectTransform* lrt = EnsureRectTransform(list);
  const int n = static_cast<int>(options.size());
  // Anchored along the dropdown's bottom edge with the pivot at its own top, the list hangs below
  // at the same width. Three rows of 40 make it 120 high.
  lrt->anchorMin({0, 0});
  lrt->anchorMax({1, 0});
  lrt->pivot({0.5f, 1});
  lrt->sizeDelta({0, itemHeight * n});
  lrt->anchoredPosition({0, 0});
  Canvas* lc = list->AddComponent<Canvas>();
  lc->overrideSorting(true);
  lc->sortingOrder(order);
  list->AddComponent<GraphicRaycaster>();
  Image* bg = list->AddComponent<Image>();
  bg->color({1, 1, 1, 1});
  ToggleGroup* group = list->AddComponent<ToggleGroup>();
  group->allowSwitchOff = true;
  for (int i = 0; i < n; ++i) {
    GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + options[i].text, list->transform());
    RectTransform* irt = EnsureRectTransform(item);
    irt->anchorMin({0, 1});
    irt->anchorMax({1, 1});
    irt->pivot({0.5f, 1});
    irt->sizeDelta({0, itemHeight});
    // Rows are placed downwards from the list's top: with a height of 40, row 2 starts at -80.
    irt->anchoredPosition({0, -itemHeight * i});
    Image* ib = item->AddComponent<Image>();
    ib->color(i == value_ ? Color{0.85f, 0.85f, 0.95f, 1} : Color{1, 1, 1, 1});
    Toggle* tg = item->AddComponent<Toggle>();
    // Toggles start on, so the rows not chosen must be switched off here. The listener is added
    // later and does not see this setup.
    tg->SetIsOnWithoutNotify(i == value_);
    tg->targetGraphic(ib);
    GameObject* label = GameObject::Create("Item Label", item->transform());
    RectTransform* trt = EnsureRectTransform(label);
    trt->anchorMin({0, 0});
    trt->anchorMax({1, 1});
    trt->sizeDelta({-20, 0});
    trt->anchoredPosition({0, 0});
    Text* tx = label->AddComponent<Text>();
    tx->text(options[i].text);
    tx->alignment(TextAnchor::MiddleLeft);
    tx->color({0.15f, 0.15f, 0.2f, 1});
    if (Text* cap = captionText.get()) {
      tx->fontSize(cap->fontSize());
      tx->font(cap->font());
    }
    // The label covers the row, so it must let pointer hits through to the row's image.
    tx->raycastTarget(false);
    // The new state is ignored on purpose: clicking the chosen row switches it off, yet should
    // still close the list. Setting the same value again sends no event.
    tg->onValueChanged.AddListener([me, i](bool) {
      if (!me) return;
      me->value(i);
      me->Hide();
    });
  }
  list_ = list;
}

// Harmless when nothing is open. Deactivating first takes the objects out of view and input even
// if their destruction happens later, and the cleared references make IsExpanded false at once.
void Dropdown::Hide() {
  if (GameObject* l = list_.get()) {
    l->SetActive(false);
    Destroy(l);
  }
  if (GameObject* b = blocker_.get()) {
    b->SetActive(false);
    Destroy(b);
  }
  list_.reset();
  blocker_.reset();
}

void Dropdown::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  captionText = map.Map(captionText);
  captionImage = map.Map(captionImage);
  // An open list belongs to the source dropdown, so the copy starts closed and cannot destroy it.
  list_.reset();
  blocker_.reset();
}

// ---- Layout ----

Vector2 LayoutPreferredSize(GameObject* go) {
  Vector2 size{-1, -1};
  if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled()) {
    size.x = le->preferredWidth >= 0 ? le->preferredWidth : (le->minWidth >= 0 ? le->minWidth : -1);
    size.y = le->preferredHeight >= 0 ? le->preferredHeight : (le->minHeight >= 0 ? le->minHeight : -1);
  }
  if (size.x < 0 || size.y < 0) {
    Vector2 inner{-1, -1};
    // A nested group measures its own children through this same function, so sizes build up from
    // the innermost level.
    if (auto* lg = go->GetComponent<LayoutGroup>(); lg && lg->enabled()) inner = lg->PreferredSize();
    else if (auto* g = go->GetComponent<Graphic>(); g && g->enabled()) inner = {g->preferredWidth(), g->preferredHeight()};
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    Rect r = rt ? rt->rect() : Rect{};
    if (size.x < 0) size.x = inner.x >= 0 ? inner.x : r.width;
    if (size.y < 0) size.y = inner.y >= 0 ? inner.y : r.height;
  }
  return size;
}

namespace {
// Used for both measuring and placing, so the two agree on which children count. Inactive children
// and those told to ignore the layout leave no gap.
std::vector<RectTransform*> LayoutChildren(Transform* t) {
  std::vector<RectTransform*> out;
  for (Transform* c : t->children()) {
    auto* rt = dynamic_cast<RectTransform*>(c);
    if (!rt || !c->gameObject()->activeSelf()) continue;
    if (auto* le = c->gameObject()->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

// Measures all children first, because centred and end alignment need the total length before the
// first one can be placed.
void ArrangeAxis(LayoutGroup& g, bool vertical) {
  auto* self = dynamic_cast<RectTransform*>(g.transform());
  if (!self) return;
  Rect r = self->rect();
  auto kids = LayoutChildren(g.transform());
  // The alignment is read as a 3 by 3 grid, row by row: index 5 gives h = 2 and v = 1, the right
  // edge at middle height.
  const int h = static_cast<int>(g.childAlignment) % 3, v = static_cast<int>(g.childAlignment) / 3;
  float innerW = r.width - g.padding.left - g.padding.right;
  float innerH = r.height - g.padding.top - g.padding.bottom;
  std::vector<Vector2> sizes;
  float total = 0;
  for (RectTransform* k : kids) {
    Vector2 pref = LayoutPreferredSize(k->gameObject());
    Rect kr = k->rect();
    Vector2 s{g.childControlWidth ? pref.x : kr.width, g.childControlHeight ? pref.y : kr.height};
    // Stretching works only across the stacking direction, and only when the group controls that
    // size.
    if (vertical && g.childControlWidth && g.childForceExpandWidth) s.x = innerW;
    if (!vertical && g.childControlHeight && g.childForceExpandHeight) s.y = innerH;
    sizes.push_back(s);
    total += vertical ? s.y : s.x;
  }
  total += g.spacing * std::max(0, static_cast<int>(kids.size()) - 1);
  float along = vertical ? (v == 0 ? 0 : (v == 1 ? (innerH - total) / 2 : innerH - total))
                         : (h == 0 ? 0 : (h == 1 ? (innerW - total) / 2 : innerW - total));
  // Children longer than the space start at the leading edge: with 100 available and 140 needed,
  // centring would give -20, which becomes 0.
  along = std::max(0.f, along);
  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform* k = kids[i];
    Vector2 s = sizes[i];
    // With both anchors in the top left corner, sizeDelta is the child's full size and positions
    // count from that corner, y being negative downwards.
    k->anchorMin({0, 1});
    k->anchorMax({0, 1});
    k->sizeDelta(s);
    Vector2 p = k->pivot();
    float x, y;
    if (vertical) {
      float free = innerW - s.x;
      x = g.padding.left + (h == 0 ? 0 : (h == 1 ? free / 2 : free)) + s.x * p.x;
      // The position is that of the pivot. With top padding 10, height 40 and pivot 0.5 the first
      // child gets y = -30; with spacing 5 the next one gets -75.
      y = -(g.padding.top + along) - s.y * (1 - p.y);
      along += s.y + g.spacing;
    } else {
      float free = innerH - s.y;
      x = g.padding.left + along + s.x * p.x;
      y = -(g.padding.top + (v == 0 ? 0 : (v == 1 ? free / 2 : free))) - s.y * (1 - p.y);
      along += s.x + g.spacing;
    }
    k->anchoredPosition({x, y});
  }
}

// Adds sizes and gaps along the stack and takes the largest size across it. Forced expansion is
// left out, since it depends on the space given. Three children of 40 with spacing 5 need 130 plus
// padding; no children need the padding alone.
Vector2 PreferredAxis(const LayoutGroup& g, bool vertical) {
  auto kids = LayoutChildren(g.transform());
  float along = 0, across = 0;
  for (RectTransform* k : kids) {
    Vector2 pref = LayoutPreferredSize(k->gameObject());
    Rect kr = k->rect();
    Vector2 s{g.childControlWidth ? pref.x : kr.width, g.childControlHeight ? pref.y : kr.height};
    along += vertical ? s.y : s.x;
    across = std::max(across, vertical ? s.x : s.y);
  }
  along += g.spacing * std::max(0, static_cast<int>(kids.size()) - 1);
  if (vertical) return {across + g.padding.left + g.padding.right, along + g.padding.top + g.padding.bottom};
  return {along + g.padding.left + g.padding.right, across + g.padding.top + g.padding.bottom};
}
}  // namespace

void VerticalLayoutGroup::Arrange() { ArrangeAxis(*this, true); }
Vector2 VerticalLayoutGroup::PreferredSize() const { return PreferredAxis(*this, true); }
void HorizontalLayoutGroup::Arrange() { ArrangeAxis(*this, false); }
Vector2 HorizontalLayoutGroup::PreferredSize() const { return PreferredAxis(*this, false); }

// Registration follows the enabled state here and in the fitter, so each enable is paired with a
// removal on disable.
void LayoutGroup::OnEnable() { RegisterLayoutController(this); }
void LayoutGroup::OnDisable() { UnregisterLayoutController(this); }
void ContentSizeFitter::OnEnable() { RegisterLayoutController(this); }
void ContentSizeFitter::OnDisable() { UnregisterLayoutController(this); }

// Takes the size from an enabled layout group first, else from an enabled graphic, and leaves the
// rectangle alone when there is neither. An unconstrained axis or a negative size is skipped.
void ContentSizeFitter::Fit() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return;
  Vector2 pref;
  if (auto* lg = GetComponent<LayoutGroup>(); lg && lg->enabled()) pref = lg->PreferredSize();
  else if (auto* gr = GetComponent<Graphic>(); gr && gr->enabled()) pref = {gr->preferredWidth(), gr->preferredHeight()};
  else return;
  if (horizontalFit != FitMode::Unconstrained && pref.x >= 0)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, pref.x);
  if (verticalFit != FitMode::Unconstrained && pref.y >= 0)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, pref.y);
}

}  // namespace zoble::engine

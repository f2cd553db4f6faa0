/*
 * Turns engine input into calls on the handler interfaces that UI components implement. Input
 * events arrive in OnInput, become PointerSamples, and Process ray casts each one and compares the
 * top hit with the hover, press and drag state kept in data_ between samples. Enter, exit, click
 * and drag calls go to one chosen object through Execute, while down and scroll climb the parents
 * to the nearest object that handles them. Text and keys skip the ray cast and go to the selected
 * object.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPass.h"

namespace zoble::engine {

void EventTrigger::Add(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
  entries_.emplace_back(type, std::move(fn));
}

void EventTrigger::Fire(EventTriggerType t, PointerEventData& e) {
  // Iterates over a copy because a handler may call Add on this trigger, which can reallocate
  // entries_ under the loop. A handler added during a call first runs on the next event.
  auto copy = entries_;
  for (auto& [type, fn] : copy)
    if (type == t && fn) fn(e);
}

namespace {

// Calls fn on the handlers of one object only (no bubbling). True when it had one.
template <class H>
bool Execute(GameObject* go, const std::function<void(H&)>& fn) {
  if (!go) return false;
  // Handlers are gathered before the first call, since a handler may add or remove components and
  // upset a loop over components().
  std::vector<H*> hs;
  for (auto& c : go->components()) {
    if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c.get())) hs.push_back(h);
  }
  Ref<GameObject> keep(go);
  // The pointers in hs belong to components of this object, so the calls stop as soon as the Ref
  // no longer resolves.
  for (H* h : hs) {
    if (!keep) break;
    fn(*h);
  }
  return !hs.empty();
}

// Finds the nearest object, from go upwards, with an active handler of type H, without calling it.
// It filters components just as Execute does, so an object returned here has something to run. A
// null go gives nullptr.
template <class H>
GameObject* HandlerOf(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components())
      if (c && !c->IsDestroying() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return t->gameObject();
  }
  return nullptr;
}

// A batch can be hit when its own canvas or its root canvas carries an enabled GraphicRaycaster;
// RaycastAll skips the other batches.
bool HasRaycaster(const UICanvasBatch& b) {
  auto has = [](Canvas* c) {
    auto* r = c ? c->GetComponent<GraphicRaycaster>() : nullptr;
    return r && r->enabled();
  };
  return has(b.canvas) || has(b.root);
}

}  // namespace

UIInputModule& UIInputModule::Instance() {
  // One module per engine, kept with the engine so a new engine starts with fresh pointer state.
  Engine* e = Engine::CurrentOrNull();
  // Without an engine a shared static module is returned. It is not registered with Input, so
  // samples must be passed to it directly.
  if (!e) {
    static UIInputModule detached;
    return detached;
  }
  UIInputModule& m = e->Service<UIInputModule>();
  // The flag keeps repeated calls from adding a second listener, which would deliver every event
  // twice. The listener looks up Instance() again instead of capturing m, so it follows the
  // current engine.
  if (!m.listening_) {
    m.listening_ = true;
    // The engine's input step hands every event to the UI, in order, after updating its own state.
    Input::AddListener([](const InputEvent& ev) { Instance().OnInput(ev); });
  }
  return m;
}

void UIInputModule::OnInput(const InputEvent& ev) {
  auto button = [&] {
    // Button 1 is right and 2 is middle; any other number counts as left.
    return ev.button == 1 ? PointerButton::Right : (ev.button == 2 ? PointerButton::Middle : PointerButton::Left);
  };
  switch (ev.kind) {
    case InputEvent::Kind::PointerDown: Process({PointerSample::Kind::Down, ev.position, button(), {}}); break;
    case InputEvent::Kind::PointerUp: Process({PointerSample::Kind::Up, ev.position, button(), {}}); break;
    case InputEvent::Kind::PointerMove: Process({PointerSample::Kind::Move, ev.position, PointerButton::Left, {}}); break;
    case InputEvent::Kind::Scroll: {
      // The position for a scroll is read from the input state instead of the event, so the ray
      // cast finds what is under the mouse.
      Vector3 m = Input::mousePosition();
      Process({PointerSample::Kind::Scroll, {m.x, m.y}, PointerButton::Left, ev.scroll});
      break;
    }
    case InputEvent::Kind::KeyDown:
      if (ev.key == KeyCode::Return || ev.key == KeyCode::Backspace || ev.key == KeyCode::Escape)
        ProcessKey(KeyCodeName(ev.key));
      break;
    case InputEvent::Kind::Text: ProcessText(ev.text); break;
    default: break;
  }
}

// Clears state silently: no exit, up or deselect handler is called. listening_ stays set so the
// listener isn't added again, and enabled and the drag threshold keep their values.
void UIInputModule::Reset() {
  data_ = PointerEventData{};
  pressed_ = false;
  selected_.reset();
  havePosition_ = false;
}

std::vector<RaycastResult> UIInputModule::RaycastAll(Vector2 screen) const {
  std::vector<RaycastResult> hits;
  // Input comes before the frame's layout step: what changed since the last one (a popup built, a
  // button moved, the window resized) is laid out before it is hit.
  LayoutCanvases();
  std::vector<UICanvasBatch> batches = CollectCanvasBatches();
  // Both loops run backwards through the drawing order, so the hit drawn last, on top, comes first
  // in the result. Process depends on this when it takes hits.front().
  for (int bi = static_cast<int>(batches.size()) - 1; bi >= 0; --bi) {
    const UICanvasBatch& b = batches[bi];
    if (!HasRaycaster(b)) continue;
    for (int gi = static_cast<int>(b.graphics.size()) - 1; gi >= 0; --gi) {
      const UIGraphicEntry& e = b.graphics[gi];
      Graphic* g = e.graphic;
      if (!g->raycastTarget() || !e.blocksRaycasts || !InClip(e, screen)) continue;
      Vector2 local;
      if (!ScreenPointToLocalPointInRectangle(g->rectTransform(), screen, local)) continue;
      if (!g->RaycastLocal(local)) continue;
      RaycastResult r;
      r.gameObject = g->gameObject();
      r.graphic = g;
      r.screenPosition = screen;
      r.sortingOrder = b.sortingOrder;
      r.depth = e.depth;
      hits.push_back(r);
    }
  }
  return hits;
}

// Casts again at the last sample's position, so the answer reflects the present layout even if the
// pointer has not moved. It is false until a first sample has arrived.
bool UIInputModule::IsPointerOverGameObject() const {
  return havePosition_ && !RaycastAll(lastPosition_).empty();
}

void UIInputModule::SetSelectedGameObject(GameObject* go) {
  GameObject* old = selected_.get();
  if (old == go) return;
  // Stored before the callbacks, so a handler that asks for the selection sees the new object, and
  // one that selects the same object again returns at the test above.
  selected_ = go;
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

// Moves the hover from the old target to the new one. Going from a button to a label beside it in
// the same panel exits the button, leaves the panel hovered and enters the label.
void UIInputModule::HandleEnterExit(PointerEventData& e, GameObject* target) {
  GameObject* old = e.pointerEnter.get();
  if (old == target) return;
  // Exit every hovered object that is not an ancestor of the new target; enter the new chain.
  auto isAncestorOf = [](GameObject* a, GameObject* of) {
    // The walk starts at the object itself, so going from a child to its parent keeps the parent
    // hovered without a second enter.
    for (Transform* t = of ? of->transform() : nullptr; t; t = t->parent())
      if (t->gameObject() == a) return true;
    return false;
  };
  std::vector<Ref<GameObject>> keep;
  for (auto& h : e.hovered) {
    GameObject* o = h.get();
    if (!o) continue;
    if (target && isAncestorOf(o, target)) {
      keep.push_back(h);
      continue;
    }
    Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
  }
  e.hovered = keep;
  e.pointerEnter = target;
  if (!target) return;
  std::vector<GameObject*> chain;
  for (Transform* t = target->transform(); t; t = t->parent()) {
    GameObject* o = t->gameObject();
    bool already = std::any_of(e.hovered.begin(), e.hovered.end(), [o](const Ref<GameObject>& r) { return r.get() == o; });
    // Ancestors were entered together with a hovered object, so the climb can stop at the first
    // one found.
    if (already) break;
    chain.push_back(o);
  }
  for (GameObject* o : chain) {
    e.hovered.emplace_back(o);
    Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
  }
}

void UIInputModule::Process(const PointerSample& s) {
  // A dropped sample leaves lastPosition_ alone, so the next accepted delta spans the whole gap.
  if (!enabled || !EventSystem::enabled()) return;
  PointerEventData& e = data_;
  // The first sample has no earlier position to compare with, so its delta is zero.
  e.delta = havePosition_ ? s.position - lastPosition_ : Vector2{};
  e.position = s.position;
  lastPosition_ = s.position;
  havePosition_ = true;
  e.used = false;
  std::vector<RaycastResult> hits = RaycastAll(s.position);
  RaycastResult top = hits.empty() ? RaycastResult{} : hits.front();
  e.pointerCurrentRaycast = top;
  GameObject* target = top.gameObject.get();

  switch (s.kind) {
    case PointerSample::Kind::Down: {
      e.button = s.button;
      // Enter and exit calls caused by the press itself still count as plain hovering; the flag is
      // set after them and stays on until the release has been handled.
      e.buttonHeld = false;
      HandleEnterExit(e, target);
      pressed_ = true;
      e.buttonHeld = true;
      e.pressPosition = s.position;
      e.pointerPressRaycast = top;
      e.eligibleForClick = true;
      e.dragging = false;
      e.useDragThreshold = true;
      // A press anywhere else ends the editing of the selected field.
      if (GameObject* sel = selected_.get(); sel && (!target || !HandlerOf<ITextInputHandler>(target) ||
                                                     HandlerOf<ITextInputHandler>(target) != sel))
        SetSelectedGameObject(nullptr);
      GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
          target, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
      // An object with a click handler but no down handler still has to be remembered as pressed,
      // or the release could not click it.
      if (!pressed) pressed = HandlerOf<IPointerClickHandler>(target);
      float now = Engine::CurrentOrNull() ? Time::unscaledTime() : 0;
      if (pressed && pressed == e.pointerPress.get() && now - e.clickTime < 0.3f) ++e.clickCount;
      else e.clickCount = 1;
      e.clickTime = now;
      e.pointerPress = pressed;
      e.rawPointerPress = target;
      e.pointerDrag = HandlerOf<IDragHandler>(target);
      // The handler may clear useDragThreshold here, which lets the next move start the drag at
      // once.
      if (GameObject* d = e.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
      break;
    }
    case PointerSample::Kind::Move: {
      HandleEnterExit(e, target);
      if (!pressed_) break;
      GameObject* drag = e.pointerDrag.get();
      // Measures the straight distance from the press point, not the path travelled. With a
      // threshold of 10, a press at (100, 100) starts dragging at (106, 108).
      if (drag && !e.dragging &&
          (!e.useDragThreshold || (s.position - e.pressPosition).magnitude() >= pixelDragThreshold)) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        // Dragging something else than what was pressed releases the press without a click.
        if (GameObject* p = e.pointerPress.get(); p && p != drag) {
          Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
          e.eligibleForClick = false;
          e.pointerPress.reset();
          e.rawPointerPress.reset();
        }
      }
      // The move that begins a drag also delivers its first OnDrag.
      if (e.dragging && drag) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
      break;
    }
    case PointerSample::Kind::Up: {
      e.button = s.button;
      HandleEnterExit(e, target);
      if (GameObject* p = e.pointerPress.get()) {
        Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clickHandler = HandlerOf<IPointerClickHandler>(target);
        // A click needs the nearest click handler under the release to be the pressed object
        // itself, so sliding off a button before letting go cancels it.
        if (clickHandler == p && e.eligibleForClick)
          Execute<IPointerClickHandler>(p, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
      }
      if (GameObject* d = e.pointerDrag.get(); d && e.dragging)
        Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
      // The press and drag state is cleared after the up, click and end-drag calls, whose handlers
      // can still read it.
      e.eligibleForClick = false;
      e.pointerPress.reset();
      e.rawPointerPress.reset();
      e.pointerDrag.reset();
      e.dragging = false;
      pressed_ = false;
      e.buttonHeld = false;
      break;
    }
    case PointerSample::Kind::Scroll: {
      e.scrollDelta = s.scroll;
      ExecuteHierarchy<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
      // Cleared so that later pointer events don't carry an old scroll amount.
      e.scrollDelta = {};
      break;
    }
  }
}

void UIInputModule::ProcessText(const std::string& utf8) {
  if (!enabled || !EventSystem::enabled()) return;
  // Text goes to the selected object alone, without climbing to its parents; with nothing selected
  // it is dropped.
  if (GameObject* sel = selected_.get())
    Execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void UIInputModule::ProcessKey(const std::string& key) {
  if (!enabled || !EventSystem::enabled()) return;
  if (GameObject* sel = selected_.get())
    Execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnKeyInput(key); });
}

}  // namespace zoble::engine

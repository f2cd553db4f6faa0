#pragma once
// Pointer events for the UI: the event data, the handler interfaces components implement, the event
// trigger for handlers bound by content, and the input module that turns pointer samples into
// enter/exit/down/up/click/drag events through the graphic ray caster.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/UIEvent.h"

namespace zoble::engine {

class GameObject;
class Graphic;
struct InputEvent;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

/// One hit of a ray cast: the object, the graphic and its place in the drawing order.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vector2 screenPosition;
  int sortingOrder = 0;
  int depth = 0;  ///< larger is drawn later (on top)
  bool isValid() const { return gameObject.get() != nullptr; }
};

/// What handlers receive. `button` is the button the event is about; for enter and exit while a
/// button is held it is that held button and `buttonHeld` is set.
struct PointerEventData {
  Vector2 position, delta, pressPosition, scrollDelta;
  PointerButton button = PointerButton::Left;
  bool buttonHeld = false;
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;
  bool used = false;
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

// Handler interfaces: a component implementing one receives that event when its object (or a child
// without its own handler) is the target.
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler { virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };
/// Keyboard for the selected object: text typed and keys (by name: "Return", "Backspace", "Escape", ...).
struct ITextInputHandler {
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKeyInput(const std::string& key) = 0;
};

enum class EventTriggerType {
  PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, BeginDrag, EndDrag, Scroll,
};

/// Handlers bound by content to the pointer events of one object.
class EventTrigger : public Component,
                     public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                     public IPointerUpHandler, public IPointerClickHandler, public IBeginDragHandler,
                     public IDragHandler, public IEndDragHandler, public IScrollHandler {
 public:
  /// Adds a handler for one kind of event.
  void Add(EventTriggerType type, std::function<void(PointerEventData&)> fn);
  void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
  void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
  void OnScroll(PointerEventData& e) override { Fire(EventTriggerType::Scroll, e); }

 private:
  void Fire(EventTriggerType t, PointerEventData& e);
  std::vector<std::pair<EventTriggerType, std::function<void(PointerEventData&)>>> entries_;
};

/// Calls fn on every enabled component of type H on the first object, from `go` up its parents, that has
/// one. Returns that object, or nullptr when none handles H.
template <class H>
GameObject* ExecuteHierarchy(GameObject* go, const std::function<void(H&)>& fn);

/// A pointer sample from the platform or a script, in screen pixels with y up.
struct PointerSample {
  enum class Kind { Down, Move, Up, Scroll } kind = Kind::Move;
  Vector2 position;
  PointerButton button = PointerButton::Left;
  Vector2 scroll;
};

/// Turns pointer samples into UI events. One per engine (Instance()); it listens to the engine's input
/// step, so injected and platform events arrive in order each frame. While the event system is switched
/// off (EventSystem::enabled) or `enabled` is false, samples are dropped.
class UIInputModule {
 public:
  static UIInputModule& Instance();
  /// Ray casts every canvas at a screen point; hits top first.
  std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
  /// Delivers one sample now.
  void Process(const PointerSample& s);
  /// Text typed and keys pressed, for the selected object.
  void ProcessText(const std::string& utf8);
  void ProcessKey(const std::string& key);
  /// The object receiving keyboard input (an input field), or none.
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go);
  /// Whether the pointer is over a UI graphic.
  bool IsPointerOverGameObject() const;
  bool enabled = true;
  /// Pixels the pointer must move before a drag begins.
  float pixelDragThreshold = 10;
  /// Forgets every pointer state (a new engine, a scene reset).
  void Reset();

 private:
  void OnInput(const InputEvent& ev);
  void HandleEnterExit(PointerEventData& e, GameObject* target);
  PointerEventData data_;
  bool pressed_ = false;
  Ref<GameObject> selected_;
  Vector2 lastPosition_;
  bool havePosition_ = false;
  bool listening_ = false;
};

// ---- template body ----
template <class H>
GameObject* ExecuteHierarchy(GameObject* go, const std::function<void(H&)>& fn);

}  // namespace zoble::engine

#include "engine/GameObject.h"

namespace zoble::engine {
template <class H>
GameObject* ExecuteHierarchy(GameObject* go, const std::function<void(H&)>& fn) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    std::vector<H*> handlers;
    for (auto& c : o->components()) {
      if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<H*>(c.get())) handlers.push_back(h);
    }
    if (handlers.empty()) continue;
    Ref<GameObject> keep(o);
    for (H* h : handlers) {
      if (!keep) break;
      fn(*h);
    }
    return o;
  }
  return nullptr;
}
}  // namespace zoble::engine

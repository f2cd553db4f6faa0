/*
 * Turns queued input events into state that the game polls, and hands those events on to
 * listeners. The Inject calls only append to a queue, so nothing they carry shows in the getters
 * until ProcessFrame runs. ProcessFrame drops the previous frame's edges, then takes the events
 * one at a time: state first, listeners second. All of it lives in one InputState fetched from the
 * current engine, and the getters fall back to neutral values when no engine exists.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <exception>
#include <set>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace zoble::engine {
namespace {

// Two lifetimes share this struct. mouse, held, keysHeld and the unfinished touches carry over
// between frames, while down, up, scroll, keysDown, keysUp and text describe a single frame and
// are emptied at the start of ProcessFrame.
struct InputState {
  std::vector<InputEvent> queue;
  Vector2 mouse;
  std::array<bool, 3> held{}, down{}, up{};
  Vector2 scroll;
  std::vector<Touch> touches;
  std::set<KeyCode> keysHeld, keysDown, keysUp;
  std::string text;
  // Pairs of id and callback. An empty callback marks a removed listener whose entry is swept at
  // the end of ProcessFrame.
  std::vector<std::pair<int, std::function<void(const InputEvent&)>>> listeners;
  int nextId = 1;
  bool eventSystem = true;
};

// Used by the getters and RemoveListener, so they can be called with no engine running.
InputState* StateOrNull() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->Service<InputState>() : nullptr;
}

InputState& State() { return Engine::Current().Service<InputState>(); }

// Guards the indexing of held, down and up, so the limit must match their size of 3.
bool ValidButton(int b) { return b >= 0 && b < 3; }

// Searched from the front in both directions. A KeyCode without an entry here is named "None", and
// its name does not map back to it.
const std::pair<KeyCode, const char*> kKeyNames[] = {
    {KeyCode::None, "None"}, {KeyCode::Escape, "Escape"}, {KeyCode::Return, "Return"}, {KeyCode::Space, "Space"},
    {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"}, {KeyCode::Delete, "Delete"},
    {KeyCode::LeftShift, "LeftShift"}, {KeyCode::RightShift, "RightShift"}, {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightControl, "RightControl"}, {KeyCode::UpArrow, "UpArrow"}, {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::LeftArrow, "LeftArrow"}, {KeyCode::RightArrow, "RightArrow"}, {KeyCode::Home, "Home"},
    {KeyCode::End, "End"}, {KeyCode::PageUp, "PageUp"}, {KeyCode::PageDown, "PageDown"},
    {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"}, {KeyCode::D, "D"}, {KeyCode::E, "E"},
    {KeyCode::F, "F"}, {KeyCode::G, "G"}, {KeyCode::H, "H"}, {KeyCode::I, "I"}, {KeyCode::J, "J"},
    {KeyCode::K, "K"}, {KeyCode::L, "L"}, {KeyCode::M, "M"}, {KeyCode::N, "N"}, {KeyCode::O, "O"},
    {KeyCode::P, "P"}, {KeyCode::Q, "Q"}, {KeyCode::R, "R"}, {KeyCode::S, "S"}, {KeyCode::T, "T"},
    {KeyCode::U, "U"}, {KeyCode::V, "V"}, {KeyCode::W, "W"}, {KeyCode::X, "X"}, {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"}, {KeyCode::Alpha0, "Alpha0"}, {KeyCode::Alpha1, "Alpha1"}, {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"}, {KeyCode::Alpha4, "Alpha4"}, {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"}, {KeyCode::Alpha7, "Alpha7"}, {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"}, {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"}, {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"}, {KeyCode::F5, "F5"}, {KeyCode::F6, "F6"}, {KeyCode::F7, "F7"}, {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"}, {KeyCode::F10, "F10"}, {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"},
};

// The pointer points into the touches vector, so it must not be kept across a push_back or erase.
Touch* FindTouch(InputState& s, int finger) {
  for (auto& t : s.touches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

}  // namespace

const char* KeyCodeName(KeyCode key) {
  for (auto& [k, n] : kKeyNames)
    if (k == key) return n;
  return "None";
}

KeyCode KeyCodeFromName(const std::string& name) {
  for (auto& [k, n] : kKeyNames)
    if (name == n) return k;
  return KeyCode::None;
}

Vector3 Input::mousePosition() {
  auto* s = StateOrNull();
  return s ? Vector3(s->mouse.x, s->mouse.y, 0) : Vector3{};
}
bool Input::GetMouseButton(int b) {
  auto* s = StateOrNull();
  return s && ValidButton(b) && s->held[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) {
  auto* s = StateOrNull();
  return s && ValidButton(b) && s->down[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
  auto* s = StateOrNull();
  return s && ValidButton(b) && s->up[static_cast<size_t>(b)];
}
Vector2 Input::mouseScrollDelta() {
  auto* s = StateOrNull();
  return s ? s->scroll : Vector2{};
}
int Input::touchCount() {
  auto* s = StateOrNull();
  return s ? static_cast<int>(s->touches.size()) : 0;
}
// The index is a place in the list, not a finger id. Places shift when an ended touch is erased:
// with fingers 0 and 1 down, finger 1 moves from index 1 to index 0 in the frame after finger 0's
// release. Follow a finger by its fingerId.
Touch Input::GetTouch(int i) {
  auto* s = StateOrNull();
  if (!s || i < 0 || i >= static_cast<int>(s->touches.size())) return {};
  return s->touches[static_cast<size_t>(i)];
}
bool Input::GetKey(KeyCode k) {
  auto* s = StateOrNull();
  return s && s->keysHeld.count(k);
}
bool Input::GetKeyDown(KeyCode k) {
  auto* s = StateOrNull();
  return s && s->keysDown.count(k);
}
bool Input::GetKeyUp(KeyCode k) {
  auto* s = StateOrNull();
  return s && s->keysUp.count(k);
}
bool Input::anyKeyDown() {
  auto* s = StateOrNull();
  return s && !s->keysDown.empty();
}
std::string Input::inputString() {
  auto* s = StateOrNull();
  return s ? s->text : std::string();
}

void Input::Inject(const InputEvent& e) { State().queue.push_back(e); }

void Input::InjectPointerDown(Vector2 p, int button) {
  InputEvent e;
  e.kind = InputEvent::Kind::PointerDown;
  e.position = p;
  e.button = button;
  Inject(e);
}
void Input::InjectPointerMove(Vector2 p) {
  InputEvent e;
  e.kind = InputEvent::Kind::PointerMove;
  e.position = p;
  Inject(e);
}
void Input::InjectPointerUp(Vector2 p, int button) {
  InputEvent e;
  e.kind = InputEvent::Kind::PointerUp;
  e.position = p;
  e.button = button;
  Inject(e);
}
void Input::InjectScroll(Vector2 d) {
  InputEvent e;
  e.kind = InputEvent::Kind::Scroll;
  e.scroll = d;
  Inject(e);
}
void Input::InjectTouch(TouchPhase phase, Vector2 p, int finger) {
  InputEvent e;
  // Five phases fold into three event kinds. Canceled travels as TouchUp, so it reads back as
  // Ended, and Stationary travels as a TouchMove to the given point.
  e.kind = phase == TouchPhase::Began   ? InputEvent::Kind::TouchDown
           : phase == TouchPhase::Ended || phase == TouchPhase::Canceled ? InputEvent::Kind::TouchUp
                                                                         : InputEvent::Kind::TouchMove;
  e.position = p;
  e.fingerId = finger;
  Inject(e);
}
void Input::InjectKeyDown(KeyCode k) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.key = k;
  Inject(e);
}
void Input::InjectKeyUp(KeyCode k) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyUp;
  e.key = k;
  Inject(e);
}
void Input::InjectText(const std::string& utf8) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = utf8;
  Inject(e);
}

// Ids count up from 1 and are not reused while this state lives, so an old id cannot remove a
// newer listener.
int Input::AddListener(std::function<void(const InputEvent&)> fn) {
  auto& s = State();
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(fn));
  return id;
}

// Blanks the callback instead of erasing the entry. During dispatch the current event's copy of
// the list still holds the callback; from the next event on it is empty and skipped.
void Input::RemoveListener(int id) {
  if (auto* s = StateOrNull())
    for (auto& l : s->listeners)
      if (l.first == id) l.second = nullptr;
}

// The order matters: last frame's edges are cleared before new events set theirs, and ended
// touches are erased before the survivors are reset to Stationary.
void Input::ProcessFrame() {
  auto& s = State();
  s.down = {};
  s.up = {};
  s.scroll = {};
  s.keysDown.clear();
  s.keysUp.clear();
  s.text.clear();
  // Touches that ended last frame are gone; the rest are stationary until they move.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Draining a local queue lets listeners inject while it is being walked. Their events land in
  // s.queue and wait for the next frame, so a listener that answers each event with another cannot
  // loop forever here.
  auto queue = std::move(s.queue);
  s.queue.clear();
  for (const InputEvent& e : queue) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        s.mouse = e.position;
        // An event with a button outside 0 to 2 still moves the pointer and reaches the listeners;
        // it just leaves the button arrays alone.
        if (ValidButton(e.button)) {
          s.held[static_cast<size_t>(e.button)] = true;
          s.down[static_cast<size_t>(e.button)] = true;
        }
        break;
      case InputEvent::Kind::PointerMove: s.mouse = e.position; break;
      case InputEvent::Kind::PointerUp:
        s.mouse = e.position;
        if (ValidButton(e.button)) {
          // down is left set, so a press and release within one frame reads as down and up both
          // true with held false, and a quick click is not lost.
          s.held[static_cast<size_t>(e.button)] = false;
          s.up[static_cast<size_t>(e.button)] = true;
        }
        break;
      case InputEvent::Kind::Scroll: s.scroll += e.scroll; break;
      case InputEvent::Kind::KeyDown:
        // A repeated KeyDown for a key already held gives no new down edge. The check must come
        // before the insert into keysHeld, or no press would ever count as new.
        if (!s.keysHeld.count(e.key)) s.keysDown.insert(e.key);
        s.keysHeld.insert(e.key);
        break;
      case InputEvent::Kind::KeyUp:
        s.keysHeld.erase(e.key);
        s.keysUp.insert(e.key);
        break;
      case InputEvent::Kind::Text: s.text += e.text; break;
      case InputEvent::Kind::TouchDown: {
        // A finger that already has an entry restarts in place, which keeps one entry per finger
        // id.
        Touch* t = FindTouch(s, e.fingerId);
        if (!t) {
          s.touches.push_back({});
          t = &s.touches.back();
        }
        *t = Touch{e.fingerId, e.position, {}, TouchPhase::Began, 1};
        break;
      }
      case InputEvent::Kind::TouchMove:
        if (Touch* t = FindTouch(s, e.fingerId)) {
          // Deltas add up over the frame: from x = 10, moves to 14 and then 20 give 4 + 6 = 10.
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          // Began outlasts moves in the same frame, so the game still sees the touch start.
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      case InputEvent::Kind::TouchUp:
        if (Touch* t = FindTouch(s, e.fingerId)) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          // The entry stays for the rest of this frame so the game can read the end; the next
          // ProcessFrame erases it.
          t->phase = TouchPhase::Ended;
        }
        break;
    }
    // Copied for each event because a callback may add or remove listeners, which would upset a
    // loop over the live list. One added during an event first hears the next event. Callbacks see
    // the state as of this event, with later ones in the queue not yet applied.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) {
      if (!fn) continue;
      try {
        fn(e);
      } catch (const std::exception& ex) {
        Debug::LogException(ex.what(), "input listener");
      }
    }
  }
  std::erase_if(s.listeners, [](const auto& l) { return !l.second; });
}

// Reads as on when there is no engine, matching the default of the stored flag.
bool EventSystem::enabled() {
  auto* s = StateOrNull();
  return !s || s->eventSystem;
}

void EventSystem::enabled(bool on) { State().eventSystem = on; }

}  // namespace zoble::engine

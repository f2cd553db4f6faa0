#pragma once
// Input: pointer (mouse) buttons, touches and keys as the game reads them each frame, the event-system
// switch, and the injection path. The platform backend and tests feed events through the same Inject
// calls; queued events are applied in the input step of the next frame, in order, and passed to listeners
// (the UI's input module listens there).
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace zoble::engine {

/// Keys the game and the editor use. Escape is the phone's back key.
enum class KeyCode {
  None, Escape, Return, Space, Backspace, Tab, Delete, LeftShift, RightShift, LeftControl, RightControl,
  UpArrow, DownArrow, LeftArrow, RightArrow, Home, End, PageUp, PageDown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

/// The key's name ("Escape", "A", "Alpha1", ...).
const char* KeyCodeName(KeyCode key);
/// The key with that name; None for an unknown name.
KeyCode KeyCodeFromName(const std::string& name);

/// Phase of a touch in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen.
struct Touch {
  int fingerId = 0;
  Vector2 position;       ///< screen pixels from the bottom-left
  Vector2 deltaPosition;  ///< movement since the last frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

/// One input event as injected and as listeners receive it.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Scroll, KeyDown, KeyUp, Text, TouchDown, TouchMove, TouchUp };
  Kind kind = Kind::PointerMove;
  Vector2 position;  ///< screen pixels from the bottom-left (pointer and touch events)
  int button = 0;    ///< mouse button 0 (left), 1 (right), 2 (middle)
  int fingerId = 0;  ///< touch events
  Vector2 scroll;    ///< Scroll
  KeyCode key = KeyCode::None;
  std::string text;  ///< Text (UTF-8)
};

/// The frame's input state (read by the game) and the injection path (used by the platform and tests).
class Input {
 public:
  /// Pointer position in screen pixels (z = 0).
  static Vector3 mousePosition();
  /// Button held.
  static bool GetMouseButton(int button);
  /// Button went down this frame.
  static bool GetMouseButtonDown(int button);
  /// Button went up this frame.
  static bool GetMouseButtonUp(int button);
  /// Scroll movement this frame.
  static Vector2 mouseScrollDelta();
  /// Number of touches this frame (ended ones are still counted in the frame they end).
  static int touchCount();
  /// A touch by index (a default touch when out of range).
  static Touch GetTouch(int index);
  /// Key held.
  static bool GetKey(KeyCode key);
  /// Key went down this frame.
  static bool GetKeyDown(KeyCode key);
  /// Key went up this frame.
  static bool GetKeyUp(KeyCode key);
  /// Some key went down this frame.
  static bool anyKeyDown();
  /// Text typed this frame.
  static std::string inputString();

  /// Queues a pointer press at a screen point.
  static void InjectPointerDown(Vector2 position, int button = 0);
  /// Queues a pointer move.
  static void InjectPointerMove(Vector2 position);
  /// Queues a pointer release.
  static void InjectPointerUp(Vector2 position, int button = 0);
  /// Queues a scroll.
  static void InjectScroll(Vector2 delta);
  /// Queues a finger down / move / up.
  static void InjectTouch(TouchPhase phase, Vector2 position, int fingerId = 0);
  /// Queues a key press.
  static void InjectKeyDown(KeyCode key);
  /// Queues a key release.
  static void InjectKeyUp(KeyCode key);
  /// Queues typed text.
  static void InjectText(const std::string& utf8);
  /// Queues any event.
  static void Inject(const InputEvent& e);

  /// Adds a listener called for every event in the input step; returns an id.
  static int AddListener(std::function<void(const InputEvent&)> fn);
  /// Removes a listener.
  static void RemoveListener(int id);

  /// Applies the queued events for this frame (the engine calls it in the input step).
  static void ProcessFrame();
};

/// The switch of the event system: while off, the UI's input module ignores pointer events (the raw
/// Input state above still updates, as the game reads it itself).
class EventSystem {
 public:
  /// Whether UI input is on.
  static bool enabled();
  /// Switches UI input on or off.
  static void enabled(bool on);
};

}  // namespace zoble::engine

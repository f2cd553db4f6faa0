#pragma once
// Scripted input: a text file of timed pointer and key events played through the normal input path, in
// the window and headless. Format, one event per line ('#' starts a comment, blank lines are skipped):
//
//   <when> <event> [arguments]
//   when   f<N>        at frame N (the first frame is 1)
//          <T>s        at the first frame whose unscaled time is at least T seconds (e.g. 1.5s)
//   down X Y [left|right|middle]    press          up X Y [button]   release
//   move X Y                        move the pointer (with the button held, this drags)
//   click X Y [button]              press now, release one frame later
//   drag X1 Y1 X2 Y2 N              press at 1, move to 2 over N frames, release on the frame after
//   key NAME                        press and release a key (escape, return, backspace, space, tab,
//                                   left, right, up, down, a-z, 0-9)
//   keydown NAME / keyup NAME       press or release only
//   text STRING                     type the rest of the line into the selected input field
//   scroll DY                       wheel (positive up)
//   quit                            ask the app to quit
//
// X and Y are canvas pixels from the top-left corner of the 720 x 1280 canvas, as read off a screenshot.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"

namespace zoble::engine {

class Engine;

/// One primitive event of a script.
struct ScriptEvent {
  enum class Kind { Down, Up, Move, KeyDown, KeyUp, Text, Scroll, Quit } kind = Kind::Move;
  bool byTime = false;
  long frame = 0;       ///< when !byTime
  double time = 0;      ///< when byTime (seconds of unscaled time)
  int frameOffset = 0;  ///< frames after the trigger (expanded clicks and drags)
  Vector2 position;     ///< canvas pixels, y down (as written)
  PointerButton button = PointerButton::Left;
  std::string key;      ///< key name, lower case
  std::string text;
  float scroll = 0;
  int line = 0;
};

/// Parses a script; malformed lines are skipped and described in `errors` ("line 3: ...").
std::vector<ScriptEvent> ParseInputScript(const std::string& text, std::vector<std::string>* errors = nullptr);
/// Reads and parses a file; false when it cannot be read.
bool LoadInputScript(const std::string& path, std::vector<ScriptEvent>& out, std::vector<std::string>* errors = nullptr);

/// Where platform and scripted input enter the engine: pointer samples (screen pixels, y up), keys and text.
struct InputRouter {
  /// A pointer sample: to the engine's input and to the UI event system.
  static void Pointer(const PointerSample& s);
  /// A key by name ("escape" is the back key): to the engine's input and to the selected input field.
  static void Key(const std::string& name, bool down);
  /// Typed text: to the selected input field.
  static void Text(const std::string& utf8);
};

/// Delivers a parsed script's events as the platform's own events of each frame (before the engine applies
/// the frame's input), so an event written for frame N is seen by the game in frame N. Events due in the
/// same frame keep their script order.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(std::vector<ScriptEvent> events);
  /// Delivers the events due in the engine's current frame.
  void Deliver(Engine& engine);
  /// Whether every event has been delivered.
  bool finished() const;
  int delivered() const { return delivered_; }

 private:
  struct Pending {
    ScriptEvent ev;
    long dueFrame = -1;  // set once its trigger has fired
    bool done = false;
  };
  std::vector<Pending> events_;
  int delivered_ = 0;
  Vector2 lastPointer_;
};

/// A platform that plays a script on top of another platform (the window, or headless).
class ScriptedPlatform final : public IPlatformBackend {
 public:
  ScriptedPlatform(std::unique_ptr<IPlatformBackend> inner, std::vector<ScriptEvent> events)
      : inner_(std::move(inner)), player_(std::move(events)) {}
  bool HasDisplay() const override { return inner_->HasDisplay(); }
  double RealTime() override { return inner_->RealTime(); }
  void PollEvents(Engine& engine) override {
    inner_->PollEvents(engine);
    player_.Deliver(engine);
  }
  bool QuitRequested() const override { return inner_->QuitRequested(); }
  void PaceFrame(int fps) override { inner_->PaceFrame(fps); }
  int ScreenWidth() const override { return inner_->ScreenWidth(); }
  int ScreenHeight() const override { return inner_->ScreenHeight(); }
  const InputScriptPlayer& player() const { return player_; }

 private:
  std::unique_ptr<IPlatformBackend> inner_;
  InputScriptPlayer player_;
};

}  // namespace zoble::engine

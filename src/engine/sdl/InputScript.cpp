/*
 * Script text becomes a flat list of primitive events, and the player feeds those events, frame by
 * frame, into the same router that the SDL platform uses for real input. The parser expands
 * clicks, drags and key presses into several primitives that share one trigger and differ only in
 * frameOffset. The player waits for each trigger, adds the offset and delivers what is due in
 * script order. Positions stay y down, as written, until delivery flips them to the y-up pixels
 * the router expects.
 */
#include "engine/sdl/InputScript.h"

#include <cmath>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Input.h"

namespace zoble::engine {

namespace {

// Coordinates and counts beyond these are mistakes in the script, not events a player could make.
constexpr float kMaxCoordinate = 1e6f;
constexpr int kMaxDragFrames = 3600;

// The whole token has to be a number: strtof must stop at its end, so "12px" fails, and so do
// "nan", "inf" and values beyond kMaxCoordinate. The token is consumed even when it is rejected,
// so callers give up on the line after a failure.
bool ReadNumber(std::istringstream& in, float& out) {
  std::string tok;
  if (!(in >> tok)) return false;
  char* end = nullptr;
  out = std::strtof(tok.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out) && std::fabs(out) <= kMaxCoordinate;
}

// An empty name counts as left, which is what makes the button argument optional. An unknown name
// leaves b as it was.
bool ParseButton(const std::string& s, PointerButton& b) {
  if (s.empty() || s == "left") b = PointerButton::Left;
  else if (s == "right") b = PointerButton::Right;
  else if (s == "middle") b = PointerButton::Middle;
  else return false;
  return true;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, and bytes of non-ASCII UTF-8 text can be negative as
  // plain char, hence the cast first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Events come out in script order, not sorted by time. A bad line is reported through fail and
// adds no events, and parsing goes on with the next line; errors may be null.
std::vector<ScriptEvent> ParseInputScript(const std::string& text, std::vector<std::string>* errors) {
  std::vector<ScriptEvent> out;
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (errors) errors->push_back("line " + std::to_string(lineNo) + ": " + why);
  };
  while (std::getline(lines, line)) {
    ++lineNo;
    {
      // '#' starts a comment, except inside the string of a text event.
      std::istringstream peek(line);
      // Only the second word decides, so "f10 text #1" keeps its '#', while "f10 quit # done" is
      // cut before it.
      std::string w1, w2;
      peek >> w1 >> w2;
      // Without a '#', find returns npos and substr keeps the whole line.
      if (Lower(w2) != "text") line = line.substr(0, line.find('#'));
    }
    std::istringstream in(line);
    std::string when, verb;
    // A line with no word left, whether blank or cut at a leading '#', is skipped without an
    // error.
    if (!(in >> when)) continue;
    if (!(in >> verb)) {
      fail("missing event");
      continue;
    }
    verb = Lower(verb);
    ScriptEvent base;
    base.line = lineNo;
    if (when.size() > 1 && (when[0] == 'f' || when[0] == 'F')) {
      char* end = nullptr;
      // strtol has to use up everything after the 'f', so "f12x" is rejected, and so is "f0"
      // because frames count from 1.
      long f = std::strtol(when.c_str() + 1, &end, 10);
      if (!end || *end || f < 1) {
        fail("bad frame '" + when + "'");
        continue;
      }
      base.frame = f;
    } else if (when.size() > 1 && when.back() == 's') {
      char* end = nullptr;
      double t = std::strtod(when.c_str(), &end);
      // strtod must stop exactly at a final 's': "1.5s" passes and "1.5xs" does not. The isfinite
      // test is still needed because strtod also accepts words such as "inf".
      if (!end || *end != 's' || end[1] != '\0' || !std::isfinite(t) || t < 0) {
        fail("bad time '" + when + "'");
        continue;
      }
      base.byTime = true;
      base.time = t;
    } else {
      fail("bad time '" + when + "' (use f<N> or <T>s)");
      continue;
    }
    // Reads X and then Y from the rest of the line; the position is set only when both are valid.
    auto point = [&](ScriptEvent& e) {
      float x, y;
      if (!ReadNumber(in, x) || !ReadNumber(in, y)) return false;
      e.position = {x, y};
      return true;
    };
    ScriptEvent e = base;
    if (verb == "down" || verb == "up" || verb == "click") {
      std::string b;
      if (!point(e)) { fail("expects X Y"); continue; }
      in >> b;
      // With no third argument b is still empty here, and ParseButton turns that into left.
      if (!ParseButton(Lower(b), e.button)) { fail("unknown button '" + b + "'"); continue; }
      // The same event is pushed twice, as Down at offset 0 and Up at offset 1, so the press and
      // the release fall in different frames.
      if (verb == "click") {
        e.kind = ScriptEvent::Kind::Down;
        out.push_back(e);
        e.kind = ScriptEvent::Kind::Up;
        e.frameOffset = 1;
      } else {
        e.kind = verb == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Up;
      }
      out.push_back(e);
    } else if (verb == "move") {
      if (!point(e)) { fail("expects X Y"); continue; }
      e.kind = ScriptEvent::Kind::Move;
      out.push_back(e);
    } else if (verb == "drag") {
      float x1, y1, x2, y2, n;
      if (!ReadNumber(in, x1) || !ReadNumber(in, y1) || !ReadNumber(in, x2) || !ReadNumber(in, y2) || !ReadNumber(in, n)) {
        fail("expects X1 Y1 X2 Y2 FRAMES");
        continue;
      }
      // The count is read as a float, so it is checked for range and wholeness before the cast to
      // int; the upper limit also bounds how many events one line can create.
      if (n < 1 || n > kMaxDragFrames || n != std::floor(n)) {
        fail("drag FRAMES must be a whole number from 1 to " + std::to_string(kMaxDragFrames));
        continue;
      }
      int frames = static_cast<int>(n);
      e.kind = ScriptEvent::Kind::Down;
      e.position = {x1, y1};
      out.push_back(e);
      // Moves start one frame after the press and end on the target. "drag 0 0 100 0 4" presses at
      // x 0, moves to 25, 50, 75 and 100 at offsets 1 to 4, and releases at offset 5.
      for (int i = 1; i <= frames; ++i) {
        ScriptEvent m = e;
        m.kind = ScriptEvent::Kind::Move;
        m.frameOffset = i;
        m.position = {x1 + (x2 - x1) * i / frames, y1 + (y2 - y1) * i / frames};
        out.push_back(m);
      }
      ScriptEvent u = e;
      u.kind = ScriptEvent::Kind::Up;
      u.frameOffset = frames + 1;
      u.position = {x2, y2};
      out.push_back(u);
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      std::string k;
      if (!(in >> k)) { fail("expects a key name"); continue; }
      e.key = Lower(k);
      // "key" passes both this test and the next one and so yields a press and a release;
      // "keydown" and "keyup" pass one each.
      if (verb != "keyup") {
        e.kind = ScriptEvent::Kind::KeyDown;
        out.push_back(e);
      }
      if (verb != "keydown") {
        e.kind = ScriptEvent::Kind::KeyUp;
        // A full key press is released a frame after its trigger, while a lone keyup happens on
        // the trigger frame itself.
        e.frameOffset = verb == "key" ? 1 : 0;
        out.push_back(e);
      }
    } else if (verb == "text") {
      std::string rest;
      std::getline(in, rest);
      // getline continues right after the verb, so the separating space is still there. Just that
      // one is removed; further spaces belong to the text.
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      e.kind = ScriptEvent::Kind::Text;
      e.text = rest;
      out.push_back(e);
    } else if (verb == "scroll") {
      float dy;
      if (!ReadNumber(in, dy)) { fail("expects DY"); continue; }
      e.kind = ScriptEvent::Kind::Scroll;
      e.scroll = dy;
      out.push_back(e);
    } else if (verb == "quit") {
      e.kind = ScriptEvent::Kind::Quit;
      out.push_back(e);
    } else {
      fail("unknown event '" + verb + "'");
    }
  }
  return out;
}

// When the file cannot be opened, out is left untouched. Malformed lines do not make the result
// false; they show up only in errors.
bool LoadInputScript(const std::string& path, std::vector<ScriptEvent>& out, std::vector<std::string>* errors) {
  std::ifstream f(path);
  if (!f) return false;
  std::stringstream ss;
  ss << f.rdbuf();
  out = ParseInputScript(ss.str(), errors);
  return true;
}

// The finger state is static and so shared by real and scripted input. Began is sent only while
// the finger is up and Ended only while it is down, so a repeated press or a stray release does
// not unbalance the touch.
void InputRouter::Pointer(const PointerSample& s) {
  // The mouse stands in for the phone's touch screen: the primary button is also finger 0.
  static bool fingerDown = false;
  int b = static_cast<int>(s.button);
  switch (s.kind) {
    case PointerSample::Kind::Down:
      Input::InjectPointerDown(s.position, b);
      if (b == 0 && !fingerDown) {
        fingerDown = true;
        Input::InjectTouch(TouchPhase::Began, s.position, 0);
      }
      break;
    case PointerSample::Kind::Up:
      Input::InjectPointerUp(s.position, b);
      if (b == 0 && fingerDown) {
        fingerDown = false;
        Input::InjectTouch(TouchPhase::Ended, s.position, 0);
      }
      break;
    case PointerSample::Kind::Move:
      Input::InjectPointerMove(s.position);
      if (fingerDown) Input::InjectTouch(TouchPhase::Moved, s.position, 0);
      break;
    case PointerSample::Kind::Scroll: Input::InjectScroll(s.scroll); break;
  }
}

// The name is tried as given first, since the SDL platform already passes engine names. Script
// names then go through the aliases, and single characters are converted last: "a" becomes "A" and
// "7" becomes "Alpha7".
void InputRouter::Key(const std::string& name, bool down) {
  KeyCode k = KeyCodeFromName(name);
  if (k == KeyCode::None) {
    // Script key names are lower case; the engine's are "Escape", "A", "Alpha1", "UpArrow".
    static const std::pair<const char*, const char*> aliases[] = {
        {"escape", "Escape"}, {"back", "Escape"}, {"return", "Return"}, {"enter", "Return"}, {"space", "Space"},
        {"backspace", "Backspace"}, {"tab", "Tab"}, {"delete", "Delete"}, {"up", "UpArrow"}, {"down", "DownArrow"},
        {"left", "LeftArrow"}, {"right", "RightArrow"}, {"home", "Home"}, {"end", "End"}};
    for (auto& [from, to] : aliases)
      if (name == from) k = KeyCodeFromName(to);
    if (k == KeyCode::None && name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
      k = KeyCodeFromName(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))));
    if (k == KeyCode::None && name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
      k = KeyCodeFromName("Alpha" + name);
  }
  if (k == KeyCode::None) {
    Debug::LogWarning("unknown key name: " + name);
    return;
  }
  if (down) Input::InjectKeyDown(k);
  else Input::InjectKeyUp(k);
}

void InputRouter::Text(const std::string& utf8) { Input::InjectText(utf8); }

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptEvent> events) {
  for (auto& e : events) events_.push_back({std::move(e), -1, false});
}

// Also true for a script with no events.
bool InputScriptPlayer::finished() const {
  return std::all_of(events_.begin(), events_.end(), [](const Pending& p) { return p.done; });
}

// Meant to run once per frame, after the engine's time has moved to that frame, since triggers are
// compared with the current frame count and unscaled time.
void InputScriptPlayer::Deliver(Engine& engine) {
  const long frame = engine.time().frameCount;
  const double t = engine.time().unscaledTime;
  const float H = static_cast<float>(Screen::height());
  for (Pending& p : events_) {
    if (p.done) continue;
    // The due frame is fixed once, when the trigger fires, so offsets count from that frame even
    // for timed events. If "1.5s click 10 10" fires in frame 90, the press goes out in 90 and the
    // release in 91.
    if (p.dueFrame < 0) {
      // The small tolerance accepts a time that rounding left just short of the target. Both tests
      // use >=, so a trigger that falls between frames or was passed over still fires.
      bool fired = p.ev.byTime ? t + 1e-9 >= p.ev.time : frame >= p.ev.frame;
      if (!fired) continue;
      p.dueFrame = frame + p.ev.frameOffset;
    }
    if (frame < p.dueFrame) continue;
    p.done = true;
    ++delivered_;
    const ScriptEvent& e = p.ev;
    // Flips y: on a screen 1280 high, a script y of 100 becomes 1180.
    Vector2 screen{e.position.x, H - e.position.y};
    switch (e.kind) {
      case ScriptEvent::Kind::Down: InputRouter::Pointer({PointerSample::Kind::Down, screen, e.button, {}}); break;
      case ScriptEvent::Kind::Up: InputRouter::Pointer({PointerSample::Kind::Up, screen, e.button, {}}); break;
      case ScriptEvent::Kind::Move: InputRouter::Pointer({PointerSample::Kind::Move, screen, e.button, {}}); break;
      case ScriptEvent::Kind::Scroll:
        // A scroll line has no position, so the sample carries that of the last delivered pointer
        // event.
        InputRouter::Pointer({PointerSample::Kind::Scroll, lastPointer_, PointerButton::Left, {0, e.scroll}});
        break;
      case ScriptEvent::Kind::KeyDown: InputRouter::Key(e.key, true); break;
      case ScriptEvent::Kind::KeyUp: InputRouter::Key(e.key, false); break;
      case ScriptEvent::Kind::Text: InputRouter::Text(e.text); break;
      case ScriptEvent::Kind::Quit: engine.Quit(); break;
    }
    // Other kinds carry only the default position, which must not replace the real pointer
    // position.
    if (e.kind == ScriptEvent::Kind::Down || e.kind == ScriptEvent::Kind::Up || e.kind == ScriptEvent::Kind::Move)
      lastPointer_ = screen;
  }
}

}  // namespace zoble::engine

/*
 * An SDL window serves here as the engine's source of time, input and frame pacing. Each poll
 * drains the SDL queue, turns window positions into y-up canvas pixels and hands pointer, key and
 * text input to InputRouter, while window events pause or resume the engine or set the quit flag.
 * Pacing then sleeps out what is left of the frame, measured from the end of the previous pacing
 * call. The minimised flag set while polling also slows the pacing.
 */
#include "engine/sdl/SdlPlatform.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/render/WindowScaler.h"
#include "engine/sdl/InputScript.h"

namespace zoble::engine {

SdlPlatform::SdlPlatform(SDL_Window* window, int w, int h, bool mapPointer)
    : window_(window), width_(w), height_(h), mapPointer_(mapPointer) {
  // One reading starts both clocks, so RealTime counts from construction and the first PaceFrame
  // has a valid earlier frame to measure from.
  start_ = lastFrame_ = SDL_GetPerformanceCounter();
  // SDL sends SDL_TEXTINPUT events only while text input is started.
  SDL_StartTextInput();
}

double SdlPlatform::RealTime() {
  // The ticks are subtracted as integers before the conversion, so a large counter value costs no
  // precision.
  return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Falls back to 450 x 800 when SDL reports no usable bounds. Otherwise the height is 90% of the
// usable height, at least 480, and the width follows from it: 1000 usable gives 900 high and 506
// wide.
void SdlPlatform::DefaultWindowSize(int& w, int& h) {
  w = 450;
  h = 800;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    h = std::max(480, static_cast<int>(usable.h * 0.9));
    w = h * 9 / 16;
  }
}

// Letters, digits and F1 to F12 each have consecutive key codes, so an offset from the first gives
// the name. An empty result makes PollEvents drop the key.
std::string SdlPlatform::KeyName(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return "Alpha" + std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(1 + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return "Escape";
    case SDLK_RETURN: case SDLK_KP_ENTER: return "Return";
    case SDLK_SPACE: return "Space";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_TAB: return "Tab";
    case SDLK_DELETE: return "Delete";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftControl";
    case SDLK_RCTRL: return "RightControl";
    case SDLK_UP: return "UpArrow";
    case SDLK_DOWN: return "DownArrow";
    case SDLK_LEFT: return "LeftArrow";
    case SDLK_RIGHT: return "RightArrow";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    default: return {};
  }
}

// Leaves the point alone when SDL already maps it, or when there is no window or visible viewport.
// Otherwise it removes the letter-box offset and divides by the scale: with the view at x 100 and
// scale 0.5, window x 150 becomes 100. Points on the bars are not clamped and land outside the
// canvas.
void SdlPlatform::ToCanvas(int& x, int& y) const {
  if (!mapPointer_ || !window_) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  float scale = 1;
  const SDL_Rect view = CanvasViewport(ww, wh, width_, height_, &scale);
  if (view.w <= 0 || scale <= 0) return;
  x = static_cast<int>(static_cast<float>(x - view.x) / scale);
  y = static_cast<int>(static_cast<float>(y - view.y) / scale);
}

void SdlPlatform::PollEvents(Engine& engine) {
  SDL_Event ev;
  const float H = static_cast<float>(height_);
  auto button = [](Uint8 b) {
    return b == SDL_BUTTON_RIGHT ? PointerButton::Right : (b == SDL_BUTTON_MIDDLE ? PointerButton::Middle : PointerButton::Left);
  };
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        // The minimised_ checks here and below let the engine hear of each change once, although
        // SDL may send several of these events for a single restore.
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
          minimised_ = true;
          engine.SetApplicationPaused(true);
        } else if ((ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                    ev.window.event == SDL_WINDOWEVENT_MAXIMIZED) && minimised_) {
          minimised_ = false;
          engine.SetApplicationPaused(false);
        }
        break;
      // In canvas pixels (y down): mapped by SDL for a renderer on the window with a logical size, else here.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int x = ev.button.x, y = ev.button.y;
        ToCanvas(x, y);
        InputRouter::Pointer({ev.type == SDL_MOUSEBUTTONDOWN ? PointerSample::Kind::Down : PointerSample::Kind::Up,
                              {static_cast<float>(x), H - y}, button(ev.button.button), {}});
        break;
      }
      case SDL_MOUSEMOTION: {
        int x = ev.motion.x, y = ev.motion.y;
        ToCanvas(x, y);
        InputRouter::Pointer({PointerSample::Kind::Move, {static_cast<float>(x), H - y}, PointerButton::Left, {}});
        break;
      }
      case SDL_MOUSEWHEEL:
        InputRouter::Pointer({PointerSample::Kind::Scroll, {}, PointerButton::Left,
                              {static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)}});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Repeats of a held key are dropped so that the game sees one press; backspace is let
        // through so that holding it keeps deleting.
        if (ev.key.repeat && ev.type == SDL_KEYDOWN && ev.key.keysym.sym != SDLK_BACKSPACE) break;
        std::string name = KeyName(ev.key.keysym.sym);
        if (!name.empty()) InputRouter::Key(name, ev.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT: InputRouter::Text(ev.text.text); break;
      default: break;
    }
  }
}

void SdlPlatform::PaceFrame(int fps) {
  if (fps <= 0) fps = 60;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  // The length of a frame in counter ticks; with a 10 MHz counter and 60 fps it is 166666.
  const Uint64 target = freq / static_cast<Uint64>(fps);
  const Uint64 now = SDL_GetPerformanceCounter();
  if (now - lastFrame_ < target) {
    // Sleep out the rest of the frame: the system's timers wake within a fraction of a millisecond, so
    // nothing is gained by spinning the processor for the last one.
    const double left = static_cast<double>(target - (now - lastFrame_)) / static_cast<double>(freq);
    std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
  // While minimised nothing is drawn: sleep so the loop does not spin.
  if (minimised_) SDL_Delay(50);
  // Taken after the sleeps, so the next frame is measured from here and a late frame is not made
  // up by shortening later ones.
  lastFrame_ = SDL_GetPerformanceCounter();
}

}  // namespace zoble::engine

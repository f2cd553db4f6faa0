#pragma once
// The desktop platform: a resizable portrait SDL2 window showing the letter-boxed logical canvas, mouse as
// touch, keyboard (Escape is the back key), pause on minimise and resume on restore, quit on close, and
// frame pacing to the target frame rate.
#include <SDL.h>

#include <string>

#include "engine/Backend.h"

namespace zoble::engine {

class SdlPlatform : public IPlatformBackend {
 public:
  /// Uses the window of a windowed render device; the screen is the logical canvas (pixels, y up).
  /// `mapPointer`: the window reports pointer positions in its own pixels (no renderer of SDL's maps
  /// them onto the canvas), so they are mapped here, through the canvas's letter-boxed place.
  SdlPlatform(SDL_Window* window, int logicalWidth, int logicalHeight, bool mapPointer = false);
  bool HasDisplay() const override { return true; }
  double RealTime() override;
  void PollEvents(Engine& engine) override;
  bool QuitRequested() const override { return quit_; }
  void PaceFrame(int targetFrameRate) override;
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }

  /// The key name the engine uses for an SDL key ("" when unmapped).
  static std::string KeyName(SDL_Keycode key);
  /// Window size for a portrait 9:16 window that fits the desktop.
  static void DefaultWindowSize(int& w, int& h);

 private:
  SDL_Window* window_;
  int width_, height_;
  bool mapPointer_ = false;
  /// A window position in canvas pixels (y down), truncated as SDL maps it for a renderer.
  void ToCanvas(int& x, int& y) const;
  bool quit_ = false;
  bool minimised_ = false;
  Uint64 start_ = 0, lastFrame_ = 0;
};

}  // namespace zoble::engine

#pragma once
// The seams between the engine core and the platform: a window/platform backend (events, real time,
// frame pacing, screen size) and a drawing backend. Headless runs use the null backends below.
#include <memory>

namespace zoble::engine {

class Engine;

/// Window and device side of the engine (SDL2 window, or nothing when headless).
class IPlatformBackend {
 public:
  virtual ~IPlatformBackend() = default;
  /// Whether a real display is behind this backend.
  virtual bool HasDisplay() const = 0;
  /// Seconds from a monotonic clock since the backend started.
  virtual double RealTime() = 0;
  /// Delivers pending window and device events to the engine's input (start of each frame).
  virtual void PollEvents(Engine& engine) = 0;
  /// Whether the user closed the window.
  virtual bool QuitRequested() const = 0;
  /// Waits as needed to keep to the target frame rate (after each frame).
  virtual void PaceFrame(int targetFrameRate) = 0;
  /// Screen width in pixels.
  virtual int ScreenWidth() const = 0;
  /// Screen height in pixels.
  virtual int ScreenHeight() const = 0;
};

/// Draws the scene's drawing components once per frame (the drawing step).
class IRenderBackend {
 public:
  virtual ~IRenderBackend() = default;
  /// Draws the current frame.
  virtual void Render(Engine& engine) = 0;
};

/// A platform without a display: no events of its own, a fake real time, no pacing, a fixed screen size.
class NullPlatform final : public IPlatformBackend {
 public:
  /// A headless platform with the given screen size in pixels.
  NullPlatform(int width = 720, int height = 1280) : width_(width), height_(height) {}
  bool HasDisplay() const override { return false; }
  double RealTime() override { return 0; }
  void PollEvents(Engine&) override {}
  bool QuitRequested() const override { return false; }
  void PaceFrame(int) override {}
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }

 private:
  int width_, height_;
};

/// A drawing backend that draws nothing.
class NullRenderer final : public IRenderBackend {
 public:
  void Render(Engine&) override {}
};

}  // namespace zoble::engine

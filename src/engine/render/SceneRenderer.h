#pragma once
// The drawing backend: draws every camera's sprites, particles and lines (cameras by depth, renderers by
// sorting layer and order), the canvases drawn by cameras, then the overlay canvases, on a RenderDevice.
// It can save frames as PNG files (screenshots) at chosen frame numbers.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/render/RenderDevice.h"

namespace zoble::engine {

class Engine;
struct UICanvasBatch;

class SceneRenderer : public IRenderBackend {
 public:
  /// Takes the device it draws on.
  explicit SceneRenderer(std::unique_ptr<RenderDevice> device);
  ~SceneRenderer() override;

  void Render(Engine& engine) override;
  RenderDevice& device() { return *device_; }

  /// Saves the frame drawn at frame number `frame` (Time::frameCount) to a PNG file.
  void ScreenshotAt(long frame, std::string path);
  /// Saves the last drawn frame now; false when it cannot be written.
  bool SaveScreenshot(const std::string& path);
  /// The last drawn frame.
  Bitmap LastFrame() { return device_->ReadPixels(); }
  /// Colour of the canvas where no camera clears (and the first camera's default).
  Rgba8 clearColour{0, 0, 0, 255};
  /// Paths written so far (for the app's log and tests).
  const std::vector<std::string>& written() const { return written_; }

  /// Draws one canvas batch (the world pass calls it for camera canvases).
  void DrawCanvasBatch(const UICanvasBatch& batch);

 private:
  std::unique_ptr<RenderDevice> device_;
  std::multimap<long, std::string> shots_;
  std::vector<std::string> written_;
  std::map<const void*, std::pair<std::uint64_t, std::shared_ptr<DeviceTexture>>> rawTextures_;
  friend struct SceneDraw;
};

/// The running engine's scene renderer, when the drawing backend is one (nullptr headless without frames).
SceneRenderer* CurrentSceneRenderer();

}  // namespace zoble::engine

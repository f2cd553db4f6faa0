#include "UiFixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "ui/PopupCommon.h"

namespace zoble::uitest {
namespace {

using namespace zoble::engine;

// Draws the first scene with the software renderer and checks that the information popup and the
// loading cover are drawn; the frames are kept in the build folder for a look.
class ScreenshotFixture : public UiFixture {
 protected:
  SceneRenderer* renderer = nullptr;
  bool windowed = false;
  void SetUp() override {
    UiFixture::SetUp();
    // In a window when a display is there (a virtual one under xvfb-run), else off-screen.
    std::unique_ptr<RenderDevice> device;
    if (std::getenv("DISPLAY") != nullptr) device = RenderDevice::CreateWindowed("zoble screenshots", 405, 720);
    if (!device) device = RenderDevice::CreateHeadless(720, 1280);
    windowed = std::getenv("DISPLAY") != nullptr;
    auto r = std::make_unique<SceneRenderer>(std::move(device));
    renderer = r.get();
    h.engine().SetRenderer(std::move(r));
  }
  std::string Shot(const std::string& name) {
    const std::string dir = std::string(ZOBLE_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + (windowed ? "window_" : "") + name;
    EXPECT_TRUE(renderer->SaveScreenshot(path));
    return path;
  }
  Rgba8 Pixel(const Bitmap& b, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)) * 4;
    return Rgba8(b.rgba[i], b.rgba[i + 1], b.rgba[i + 2], b.rgba[i + 3]);
  }
};

TEST_F(ScreenshotFixture, InformationPopupAndLoadingCoverAreDrawn) {
  BootToLobby();
  Popups()->OpenCommonPopup(PopupType::PopupCommonInfo, "New levels!",
                            "Fresh levels have arrived.\nKeep playing to explore them!");
  h.Step(30);
  Shot("popup_info.png");
  Bitmap frame = renderer->LastFrame();
  ASSERT_GT(frame.width, 0);
  // The panel in the middle is light; the dimmed screen around it is dark.
  Rgba8 centre = Pixel(frame, frame.width / 2, frame.height / 2 + frame.height / 12);
  Rgba8 corner = Pixel(frame, 10, 10);
  EXPECT_GT(centre.r + centre.g + centre.b, 600);
  EXPECT_LT(corner.r + corner.g + corner.b, 150);

  Popups()->CloseAllPopup(false);
  Shell()->ShowLoading();
  h.Step(25);
  Shot("loading_cover.png");
  frame = renderer->LastFrame();
  Rgba8 cover = Pixel(frame, 10, frame.height / 2);
  EXPECT_LT(cover.r + cover.g + cover.b, 200);
}

}  // namespace
}  // namespace zoble::uitest

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Time.h"

using namespace zoble::engine;

namespace {

// A window whose frames take uneven real time (a busy machine).
class UnevenWindow final : public IPlatformBackend {
 public:
  bool HasDisplay() const override { return true; }
  double RealTime() override {
    now_ += step_;
    step_ = step_ > 0.03 ? 0.005 : 0.05;
    return now_;
  }
  void PollEvents(Engine&) override {}
  bool QuitRequested() const override { return false; }
  void PaceFrame(int) override {}
  int ScreenWidth() const override { return 720; }
  int ScreenHeight() const override { return 1280; }

 private:
  double now_ = 0, step_ = 0.05;
};

std::vector<float> FrameTimes(bool fixedStep) {
  EngineOptions o;
  o.headless = false;
  o.fixedStep = fixedStep;
  o.targetFrameRate = 50;
  Engine e(o);
  e.SetPlatform(std::make_unique<UnevenWindow>());
  std::vector<float> out;
  for (int i = 0; i < 6; ++i) {
    e.Step();
    out.push_back(Time::deltaTime());
  }
  return out;
}

// A scripted window run must see the frames a headless run sees, whatever the real clock does; an
// ordinary window run follows the real clock.
TEST(FrameTime, FixedStepInAWindowIgnoresTheRealClock) {
  for (float dt : FrameTimes(true)) EXPECT_FLOAT_EQ(dt, 0.02f);
  std::vector<float> real = FrameTimes(false);
  bool uneven = false;
  for (size_t i = 1; i < real.size(); ++i) uneven = uneven || real[i] != real[1];
  EXPECT_TRUE(uneven);
}

}  // namespace

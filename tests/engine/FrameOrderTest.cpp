/*
 * Pins down the order of steps within a frame, the time values each frame sees, how runs end, and
 * that equal seeds give equal results. The order test lets a component, a renderer, hooks and
 * coroutines append to one shared list during a single Step, then compares the whole list. The
 * determinism test builds a new engine for each run and compares final positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {

// Recorder and RecordingRenderer write through this without a null check, so it must point to a
// live list before the first Step.
std::vector<std::string>* g_order = nullptr;

class Recorder : public Component {
 protected:
  void Start() override { g_order->push_back("Start"); }
  void Update() override { g_order->push_back("Update"); }
  void LateUpdate() override {
    g_order->push_back("LateUpdate");
    // Destroying itself here puts the Destroy step into the same frame, so one Step covers the
    // full order.
    Destroy(gameObject());
  }
  void OnDestroy() override { g_order->push_back("Destroy"); }
};

class RecordingRenderer : public IRenderBackend {
 public:
  void Render(Engine&) override { g_order->push_back("Render"); }
};

TEST(FrameOrder, StepsRunInTheDocumentedOrder) {
  Harness h;
  std::vector<std::string> order;
  g_order = &order;
  h.engine().SetRenderer(std::make_unique<RecordingRenderer>());
  h.engine().AddFrameHook(FramePhase::Input, [&] { order.push_back("Input"); });
  h.engine().AddFrameHook(FramePhase::Tweens, [&] { order.push_back("Tweens"); });
  GameObject* go = GameObject::Create("r");
  Recorder* r = go->AddComponent<Recorder>();
  // The captures live in the lambda object, not in the coroutine frame, so the lambda has to
  // outlast the suspension. That is why RoutineOf receives the lambda itself and not the Routine
  // from calling it.
  r->StartCoroutine(RoutineOf([&]() -> Routine {
    co_await NextFrame();
    order.push_back("Routines");
  }));
  r->StartCoroutine(RoutineOf([&]() -> Routine {
    co_await WaitForEndOfFrame();
    order.push_back("EndOfFrame");
  }));
  GlobalScheduler::Start(RoutineOf([&]() -> Routine {
    co_await NextFrame();
    order.push_back("GlobalRoutines");
  }));
  h.Step();
  g_order = nullptr;
  // The order comes from the phases, not from registration: the Tweens hook was added before the
  // routines were started, yet runs after them.
  EXPECT_EQ(order, (std::vector<std::string>{"Input", "Start", "Update", "Routines", "GlobalRoutines", "Tweens",
                                             "LateUpdate", "Render", "EndOfFrame", "Destroy"}));
}

TEST(FrameOrder, HeadlessFrameTimeIsOneOverTargetRate) {
  Harness h;  // 50 fps
  h.Step();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  EXPECT_EQ(Time::frameCount(), 1);
  Application::targetFrameRate(30);
  h.Step(30);
  // One frame of 0.02 s plus 30 of 1/30 s. The tolerance is tight enough to require a sum in
  // double: 1/30 rounded to float is off by about 1.7e-9, which 30 frames would add up to about
  // 5e-8.
  EXPECT_NEAR(Time::timeAsDouble(), 0.02 + 1.0, 1e-9);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.02f, 1e-5);
  Time::timeScale(0.5f);
  h.Step();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 30);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.f / 30);
}

TEST(FrameOrder, StepUntilStopsAtTheFrameLimit) {
  Harness h;
  EXPECT_TRUE(h.StepUntil([] { return Time::frameCount() == 7; }, 100));
  EXPECT_EQ(h.frame(), 7);
  EXPECT_FALSE(h.StepUntil([] { return false; }, 5));
  // The failed wait uses up its whole limit: 7 + 5 = 12.
  EXPECT_EQ(h.frame(), 12);
}

TEST(FrameOrder, RunStopsOnQuitAndRunsQuitSteps) {
  Harness h;
  int quitHooks = 0;
  h.engine().AddQuitHook([&] { ++quitHooks; });
  h.engine().AddFrameHook(FramePhase::Destroy, [] {
    // Quit is called in the last phase of frame 4, so Run ends without a fifth frame, returns 4
    // and has run the quit hooks itself.
    if (Time::frameCount() == 4) Application::Quit();
  });
  EXPECT_EQ(h.engine().Run(100), 4);
  EXPECT_EQ(quitHooks, 1);
}

}  // namespace

#include "engine/Tween.h"

namespace {

// Mixes random numbers, frame time and pointer input into one position, so a difference in any of
// them shows in the result.
class Wanderer : public Component {
 protected:
  void Update() override {
    transform()->Translate(Vector3{Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), 0} * Time::deltaTime());
    if (Input::GetMouseButtonDown(0)) transform()->Translate(Input::mousePosition() * 0.001f);
  }
};

Vector3 RunOnce(uint32_t seed) {
  zoble::test::HarnessOptions o;
  o.seed = seed;
  Harness h(o);
  GameObject* go = GameObject::Create("w");
  go->AddComponent<Wanderer>();
  DOShakePosition(go->transform(), 0.5f, 3.f);
  for (int i = 0; i < 60; ++i) {
    // Presses fall on rounds 0, 7, 14 and so on, releases three rounds later. The script depends
    // on i alone and is the same for each seed.
    if (i % 7 == 0) h.PointerDown({static_cast<float>(i), 5});
    if (i % 7 == 3) h.PointerUp({static_cast<float>(i), 5});
    h.Step();
  }
  return go->transform()->position();
}

TEST(Determinism, SameSeedSameInputSameFrames) {
  EXPECT_EQ(RunOnce(7), RunOnce(7));
  // Guards the check above: if the seed had no effect, equal results there would prove nothing.
  EXPECT_NE(RunOnce(7), RunOnce(8));
}

}  // namespace

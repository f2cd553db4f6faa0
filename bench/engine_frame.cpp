// One headless frame of a busy scene: 500 objects each running an Update, 200 tweens and 200 routines
// (half waiting frame by frame, half waiting on seconds). Target: at most 50 microseconds per frame.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"

using namespace zoble::engine;

namespace {

class Spinner : public Component {
 public:
  float angle = 0;

 protected:
  void Update() override {
    // Turns 90 degrees a second, 1.8 at a delta of 0.02 s. One subtraction is enough to wrap as
    // long as a frame adds less than 360.
    angle += 90.f * Time::deltaTime();
    if (angle > 360.f) angle -= 360.f;
  }
};

// Never returns, so the number of live routines stays constant. `ticks` is kept by reference
// across each wait and must exist whenever the routine resumes.
Routine FrameWaiter(int& ticks) {
  for (;;) {
    co_await NextFrame();
    ++ticks;
  }
}

Routine SecondsWaiter(int& ticks) {
  for (;;) {
    // At 50 frames a second this wakes about every fifth frame; in the others the scheduler only
    // checks the wait.
    co_await WaitForSeconds(0.1f);
    ++ticks;
  }
}

void BM_EngineFrame(benchmark::State& state) {
  Debug::EchoToStderr(false);
  EngineOptions o;
  o.targetFrameRate = 50;
  Engine engine(o);
  int ticks = 0;
  std::vector<Spinner*> spinners;
  for (int i = 0; i < 500; ++i) {
    GameObject* go = GameObject::Create("obj");
    go->transform()->localPosition({static_cast<float>(i % 25), static_cast<float>(i / 25), 0});
    spinners.push_back(go->AddComponent<Spinner>());
  }
  for (int i = 0; i < 200; ++i) {
    Transform* t = spinners[static_cast<size_t>(i)]->transform();
    // Durations run from 0.50 to 0.59 s, so the tweens do not all turn on the same frame, and
    // endless loops keep all 200 active.
    DOLocalMoveY(t, t->localPosition().y + 1, 0.5f + 0.01f * static_cast<float>(i % 10))
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (int i = 0; i < 200; ++i) {
    // Hosts start at 250, past the 200 tweened objects, so no object carries both a tween and a
    // routine.
    Spinner* host = spinners[static_cast<size_t>(250 + i)];
    if (i % 2)
      host->StartCoroutine(FrameWaiter(ticks));
    else
      GlobalScheduler::Start(SecondsWaiter(ticks));
  }
  // Runs the first frames untimed, so start-up work stays out of the figures.
  engine.StepFrames(5);
  for (auto _ : state) {
    engine.Step();
  }
  benchmark::DoNotOptimize(ticks);
  state.counters["tweens"] = DOTween::TotalActiveTweens();
  state.counters["routines"] = engine.routines().Count() + engine.globalRoutines().Count();
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

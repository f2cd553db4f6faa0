// Drawing one frame with the software renderer: 300 sprites under a camera and 50 texts on an overlay
// canvas (720 x 1280). Target: at most 4 ms per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/sprites/Sprites.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

using namespace zoble::engine;

namespace {

struct Scene {
  std::unique_ptr<Engine> engine;
  SceneRenderer* renderer = nullptr;
  std::vector<Text*> texts;

  explicit Scene(int rotatedEvery, int sprites = 300, int textCount = 50) {
    zoble::content::RegisterBaseSprites();
    EngineOptions o;
    o.headless = true;
    engine = std::make_unique<Engine>(o);
    auto r = std::make_unique<SceneRenderer>(RenderDevice::CreateHeadless(720, 1280));
    renderer = r.get();
    renderer->device().PrepareAllSprites();
    engine->SetRenderer(std::move(r));
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize(640);
    camGo->transform()->position({0, 0, -10});
    static const char* colours[] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
    RandomSource rnd(7);
    for (int i = 0; i < sprites; ++i) {
      GameObject* go = GameObject::Create("piece");
      auto* sr = go->AddComponent<SpriteRenderer>();
      sr->sprite(std::string("Piece/") + colours[i % 6] + (i % 10 == 0 ? "/LineH" : ""));
      sr->sortingOrder(i % 3);
      go->transform()->position({rnd.Range(-330.f, 330.f), rnd.Range(-600.f, 600.f), 0});
      if (rotatedEvery > 0 && i % rotatedEvery == 0) go->transform()->localEulerAngles({0, 0, 30});
    }
    GameObject* canvasGo = GameObject::Create("Canvas");
    EnsureRectTransform(canvasGo);
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
    for (int i = 0; i < textCount; ++i) {
      GameObject* go = GameObject::Create("text", canvasGo->transform());
      RectTransform* rt = EnsureRectTransform(go);
      rt->sizeDelta({300, 40});
      rt->anchoredPosition({-180.f + 360.f * (i % 2), -600.f + 24.f * i});
      Text* t = go->AddComponent<Text>();
      t->text("Score " + std::to_string(1000 * i));
      t->fontSize(24);
      t->font(i % 2 ? "Bold" : "Regular");
      t->alignment(TextAnchor::MiddleCenter);
      if (i % 5 == 0) go->AddComponent<Outline>();
      texts.push_back(t);
    }
    engine->Step();  // first frame: textures and text caches warm up
  }
};

void BM_RenderFrame(benchmark::State& state) {
  Scene s(0);
  for (auto _ : state) s.renderer->Render(*s.engine);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// Every tenth sprite rotated (rotated copies are slower in the software renderer).
void BM_RenderFrameRotated(benchmark::State& state) {
  Scene s(10);
  for (auto _ : state) s.renderer->Render(*s.engine);
}
BENCHMARK(BM_RenderFrameRotated)->Unit(benchmark::kMillisecond);

// Five of the fifty texts change every frame (score counters), so their textures are made anew.
void BM_RenderFrameChangingTexts(benchmark::State& state) {
  Scene s(0);
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (int i = 0; i < 5; ++i) s.texts[i]->text(std::to_string(n * 10 + i));
    s.renderer->Render(*s.engine);
  }
}
BENCHMARK(BM_RenderFrameChangingTexts)->Unit(benchmark::kMillisecond);

// The parts on their own: an empty frame (clearing), sprites only, texts only.
void BM_RenderFrameParts(benchmark::State& state) {
  Scene s(0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) s.renderer->Render(*s.engine);
}
BENCHMARK(BM_RenderFrameParts)->Args({0, 0})->Args({300, 0})->Args({0, 50})->Unit(benchmark::kMillisecond);

}  // namespace

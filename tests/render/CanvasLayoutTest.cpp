// Canvas layout as a step of the frame: headless logic reads the rectangles a window shows, right after
// building as after each frame, and only a change the layout reads lays the trees out again.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIPass.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {

// Screen rectangle (pixels, y up) of a UI object, from its world corners and nothing else.
Rect ScreenRect(GameObject* go) {
  auto* rt = dynamic_cast<RectTransform*>(go->transform());
  Vector3 c[4];
  rt->GetWorldCorners(c);
  Canvas* root = go->GetComponentInParent<Canvas>()->rootCanvas();
  const Vector2 lo = root->WorldToScreen(c[0]), hi = root->WorldToScreen(c[2]);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 Centre(GameObject* go) {
  const Rect r = ScreenRect(go);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

RectTransform* Ui(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                  Vector2 size, Vector2 pos) {
  auto* rt = EnsureRectTransform(GameObject::Create(name, parent));
  rt->anchorMin(anchorMin);
  rt->anchorMax(anchorMax);
  rt->pivot(pivot);
  rt->sizeDelta(size);
  rt->anchoredPosition(pos);
  return rt;
}

// A small screen with what the layout has to work out: a corner anchor, a bar stretched across the
// bottom with a child at its right end, and a column stacked by a layout group.
struct Screen1 {
  std::map<std::string, GameObject*> parts;
  Button* button = nullptr;
  Text* label = nullptr;
  VerticalLayoutGroup* column = nullptr;
  int clicks = 0;

  Screen1() {
    BuildScope scope;
    GameObject* root = GameObject::Create("Canvas");
    EnsureRectTransform(root);
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();  // 720 x 1280 reference, width matched
    root->AddComponent<GraphicRaycaster>();
    Transform* r = root->transform();
    RectTransform* corner = Ui("Corner", r, {1, 1}, {1, 1}, {1, 1}, {120, 80}, {-20, -30});
    corner->gameObject()->AddComponent<Image>();
    button = corner->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    RectTransform* bar = Ui("Bar", r, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 100}, {0, 60});
    RectTransform* end = Ui("BarEnd", bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {50, 50}, {-10, 0});
    RectTransform* list = Ui("Column", r, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 400}, {0, 0});
    column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    for (int i = 0; i < 3; ++i) {
      RectTransform* row = Ui("Row" + std::to_string(i), list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 50}, {});
      parts[row->gameObject()->name()] = row->gameObject();
    }
    RectTransform* tag = Ui("Tag", r, {0, 1}, {0, 1}, {0, 1}, {10, 40}, {16, -16});
    label = tag->gameObject()->AddComponent<Text>();
    label->text("Level 1");
    auto* fit = tag->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (RectTransform* t : {corner, bar, end, list, tag}) parts[t->gameObject()->name()] = t->gameObject();
    parts["Canvas"] = root;
  }

  std::map<std::string, Rect> Rects() const {
    std::map<std::string, Rect> out;
    for (auto& [name, go] : parts)
      if (name != "Canvas") out[name] = ScreenRect(go);
    return out;
  }
};

void ExpectSame(const std::map<std::string, Rect>& a, const std::map<std::string, Rect>& b, const char* what) {
  ASSERT_EQ(a.size(), b.size());
  for (auto& [name, r] : a) {
    const Rect& o = b.at(name);
    EXPECT_NEAR(r.x, o.x, 1e-3f) << name << ": " << what;
    EXPECT_NEAR(r.y, o.y, 1e-3f) << name << ": " << what;
    EXPECT_NEAR(r.width, o.width, 1e-3f) << name << ": " << what;
    EXPECT_NEAR(r.height, o.height, 1e-3f) << name << ": " << what;
  }
}

}  // namespace

TEST(CanvasLayout, HeadlessLogicReadsTheRectanglesADrawnFrameShows) {
  std::map<std::string, Rect> built, headless, drawn;
  {
    Harness h;  // no drawing at all
    Screen1 s;
    built = s.Rects();  // read right after building, before any frame
    h.Step();
    headless = s.Rects();
  }
  {
    Harness h;
    h.engine().SetRenderer(std::make_unique<SceneRenderer>(RenderDevice::CreateHeadless(720, 1280)));
    Screen1 s;
    h.Step();
    drawn = s.Rects();
  }
  ExpectSame(built, drawn, "read right after building");
  ExpectSame(headless, drawn, "after a headless frame");
  // And what was drawn is where the anchors say, on the 720 x 1280 screen.
  struct Want {
    const char* name;
    Rect r;
  };
  for (const Want& w : {Want{"Corner", {580, 1170, 120, 80}}, Want{"Bar", {20, 60, 680, 100}},
                        Want{"BarEnd", {640, 85, 50, 50}}, Want{"Row0", {210, 790, 200, 50}},
                        Want{"Row2", {210, 670, 200, 50}}}) {
    const Rect& r = drawn.at(w.name);
    EXPECT_NEAR(r.x, w.r.x, 1e-3f) << w.name;
    EXPECT_NEAR(r.y, w.r.y, 1e-3f) << w.name;
    EXPECT_NEAR(r.width, w.r.width, 1e-3f) << w.name;
    EXPECT_NEAR(r.height, w.r.height, 1e-3f) << w.name;
  }
  EXPECT_GT(drawn.at("Tag").width, 40.f) << "the label's fitter sized it to its text";
}

TEST(CanvasLayout, APressLandsWhereTheButtonsRectangleSaysWithoutDrawing) {
  Harness h;
  Screen1 s;
  GameObject* corner = s.parts["Corner"];
  h.Tap(Centre(corner));  // freshly built: nothing laid it out by hand
  EXPECT_EQ(s.clicks, 1);

  // Moved between frames: the press goes to the new place, not the old one.
  const Vector2 old = Centre(corner);
  auto* rt = dynamic_cast<RectTransform*>(corner->transform());
  rt->anchorMin({0, 0});
  rt->anchorMax({0, 0});
  rt->pivot({0, 0});
  rt->anchoredPosition({40, 40});
  const Vector2 moved = Centre(corner);
  EXPECT_NEAR(moved.x, 100, 1e-3f);
  EXPECT_NEAR(moved.y, 80, 1e-3f);
  h.Tap(old);
  EXPECT_EQ(s.clicks, 1);
  h.Tap(moved);
  EXPECT_EQ(s.clicks, 2);

  // A smaller screen: the canvas scales down and the rectangle follows before the next frame.
  h.engine().SetPlatform(std::make_unique<NullPlatform>(540, 960));
  EXPECT_NEAR(Centre(corner).x, 75, 1e-3f) << "read before any frame or press";
  h.Tap({125, 85});
  EXPECT_EQ(s.clicks, 2) << "inside the button at full size, outside it at three quarters";
  const Vector2 scaled = Centre(corner);
  EXPECT_NEAR(scaled.x, 75, 1e-3f);
  EXPECT_NEAR(scaled.y, 60, 1e-3f);
  h.Tap(scaled);
  EXPECT_EQ(s.clicks, 3);
}

TEST(CanvasLayout, TheStepFallsAfterLateUpdateAndBeforeDrawing) {
  // A LateUpdate widens the bar; what the drawing reads in the same frame already follows it.
  struct Widen : Component {
    RectTransform* bar = nullptr;
    void LateUpdate() override { bar->sizeDelta({-240, 100}); }
  };
  struct Reader : IRenderBackend {
    Transform* end = nullptr;
    std::vector<float> seen;
    void Render(Engine&) override { seen.push_back(end->localPosition().x); }
  };
  Harness h;
  auto reader = std::make_unique<Reader>();
  Reader* r = reader.get();
  h.engine().SetRenderer(std::move(reader));
  Screen1 s;
  r->end = s.parts["BarEnd"]->transform();
  h.Step();
  const float before = r->seen.back();
  s.parts["Bar"]->AddComponent<Widen>()->bar = dynamic_cast<RectTransform*>(s.parts["Bar"]->transform());
  h.Step();  // its Start, Update and LateUpdate run in this frame
  EXPECT_NEAR(r->seen.back(), before - 100, 1e-3f) << "the bar's right end moved in by half of 200";
}

TEST(CanvasLayout, OnlyAChangeTheLayoutReadsLaysTheTreesOutAgain) {
  struct Case {
    const char* change;
    std::function<void(Screen1&)> apply;
    long passes;  // layouts of trees for the change, read at once and then over frames
  };
  auto rt = [](Screen1& s, const char* n) { return dynamic_cast<RectTransform*>(s.parts[n]->transform()); };
  const std::vector<Case> cases = {
      {"nothing", [](Screen1&) {}, 0},
      {"a rectangle moves", [&](Screen1& s) { rt(s, "Corner")->anchoredPosition({-60, -60}); }, 0},
      {"a rectangle scales and turns",
       [&](Screen1& s) {
         rt(s, "Bar")->localScale({1.2f, 1.2f, 1});
         rt(s, "Bar")->localEulerAngles({0, 0, 10});
       },
       0},
      {"a label's text changes", [](Screen1& s) { s.label->text("Level 100"); }, 0},
      {"a parent is resized", [&](Screen1& s) { rt(s, "Bar")->sizeDelta({-100, 100}); }, 1},
      {"a parent is resized again to the same size", [&](Screen1& s) { rt(s, "Bar")->sizeDelta({-40, 100}); }, 0},
      {"anchors change", [&](Screen1& s) { rt(s, "BarEnd")->anchorMin({0.9f, 0.5f}); }, 1},
      {"an object moves to another parent", [&](Screen1& s) { rt(s, "Row2")->SetParent(rt(s, "Bar")); }, 1},
      {"an object is hidden", [](Screen1& s) { s.parts["Row1"]->SetActive(false); }, 0},
      {"an object is hidden, and shown a frame later",
       [](Screen1& s) {
         s.parts["Row1"]->SetActive(false);
         Engine::Current().StepFrames(1);
         s.parts["Row1"]->SetActive(true);
       },
       1},
      {"the screen scales, keeping its shape",
       [](Screen1&) { Engine::Current().SetPlatform(std::make_unique<NullPlatform>(540, 960)); }, 0},
      {"the screen changes shape",
       [](Screen1&) { Engine::Current().SetPlatform(std::make_unique<NullPlatform>(720, 1000)); }, 1},
  };
  for (const Case& c : cases) {
    Harness h;
    Screen1 s;
    h.Step(2);
    const long before = CanvasLayoutPasses();
    c.apply(s);
    (void)s.Rects();
    (void)s.Rects();
    h.Step(3);
    EXPECT_EQ(CanvasLayoutPasses() - before, c.passes) << c.change;
  }
}

TEST(CanvasLayout, GroupsAndFittersFollowWhatChangesWithoutNotice) {
  // A layout group's settings and a fitted label's text change without telling the layout; the next
  // frame's layout step still follows them, as a window's would.
  Harness h;
  Screen1 s;
  h.Step();
  const float row1 = ScreenRect(s.parts["Row1"]).y;
  const float tag = ScreenRect(s.parts["Tag"]).width;
  s.column->spacing = 30;
  s.label->text("Level 1 of many, many more");
  h.Step();
  EXPECT_NEAR(ScreenRect(s.parts["Row1"]).y, row1 - 20, 1e-3f);
  EXPECT_GT(ScreenRect(s.parts["Tag"]).width, tag + 40);
}

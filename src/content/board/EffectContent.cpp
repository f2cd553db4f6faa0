// The level's presentation effects that carry a picture or a text of their own: the bought item's flight
// to its counter and the "+N" that lands there, the readable banners ("5 moves left", shuffle, the end
// bonus), the end bonus's finale, the burst of a help piece or pre-level booster landing on the board,
// and the rescue gingermen lying under their tiles.
#include "content/board/EffectContent.h"

#include <cmath>
#include <string>
#include <vector>

#include "board/BoardEngine.h"
#include "board/Decorations.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/SpriteDesc.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/UiBuild.h"
#include "ui/LocalizingStringManager.h"

namespace zoble::content {

using namespace zoble::engine;

namespace {

constexpr float kPi = 3.14159265f;
// Effects draw over the pieces and the obstacles of the board.
constexpr int kOrderFx = 60;

void Reg(const std::string& name, std::function<GameObject*()> build) { boardfx::RegisterTemplate(name, std::move(build)); }

SpriteRenderer* AddSr(GameObject* go, const std::string& sprite, int order, const char* layer = "GameEffect") {
  boardfx::AddSprite(go, sprite, layer, order);
  return go->GetComponent<SpriteRenderer>();
}

GameObject* Child(GameObject* parent, const std::string& name, const std::string& sprite, int order,
                  const char* layer = "GameEffect") {
  GameObject* go = GameObject::Create(name, parent->transform());
  if (!sprite.empty()) AddSr(go, sprite, order, layer);
  return go;
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float OutBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1;
  const float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

void SetAlpha(SpriteRenderer* r, float a) {
  if (!r) return;
  Color c = r->color();
  c.a = a;
  r->color(c);
}

// A timeline restarted each time the object is handed out (a pooled effect plays again from its start).
class Timeline : public Component {
 public:
  float life = 1;

 protected:
  void OnSpawned() override { Restart(); }
  void Start() override { Restart(); }
  void Update() override {
    t_ += Time::deltaTime();
    Apply(t_);
  }
  virtual void Restart() {
    t_ = 0;
    Apply(0);
  }
  virtual void Apply(float t) = 0;

 private:
  float t_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Sprites

void RegisterEffectSprites() {
  auto& sheet = SpriteSheet::Instance();
  SpriteDesc glow("fx/item_glow", 128, 128);
  glow.Add(shape::Circle(64, 64, 40).Fill(Paint::Radial(Rgba8(255, 250, 220, 220), Rgba8(255, 200, 60, 0)))
               .Glow(22, Rgba8(255, 220, 120, 120)));
  for (int k = 0; k < 8; ++k) {
    const float a = k * kPi / 4;
    glow.Add(shape::Star(64 + 46 * std::cos(a), 64 + 46 * std::sin(a), k % 2 ? 6.f : 9.f, 4, 0.35f)
                 .Fill(Rgba8(255, 255, 240, 230)));
  }
  sheet.Register(glow);

  SpriteDesc ring("fx/land_ring", 128, 128);
  ring.Add(shape::Ring(64, 64, 52, 9).Fill(Rgba8(255, 236, 130, 255)).Glow(10, Rgba8(255, 200, 60, 150)));
  for (int k = 0; k < 6; ++k) {
    const float a = k * kPi / 3 + kPi / 6;
    ring.Add(shape::Star(64 + 56 * std::cos(a), 64 + 56 * std::sin(a), 8, 4, 0.35f).Fill(Rgba8(255, 255, 255, 255)));
  }
  sheet.Register(ring);

  // The banner: a wide violet ribbon with a light border and folded ends.
  SpriteDesc ribbon("fx/banner_ribbon", 600, 150);
  ribbon.Add(shape::Rect(40, 84, 76, 80, 10).Fill(Hex("#5E35B1")).Outline(4, Hex("#FFFFFF")));
  ribbon.Add(shape::Rect(560, 84, 76, 80, 10).Fill(Hex("#5E35B1")).Outline(4, Hex("#FFFFFF")));
  ribbon.Add(shape::Rect(300, 72, 530, 112, 28)
                 .Fill(Paint::Vertical(Hex("#BA68C8"), Hex("#7B1FA2")))
                 .Outline(6, Hex("#FFFFFF"))
                 .Shadow(8, 0, 6, Rgba8(0, 0, 0, 110)));
  ribbon.Add(shape::Rect(300, 40, 490, 22, 11).Fill(Rgba8(255, 255, 255, 60)));
  sheet.Register(ribbon);

  SpriteDesc spark("fx/spark", 24, 24);
  spark.Add(shape::Star(12, 12, 11, 4, 0.4f).Fill(Rgba8(255, 255, 255, 255)).Glow(3, Rgba8(255, 255, 255, 140)));
  sheet.Register(spark);
  SpriteDesc rocket("fx/rocket", 20, 20);
  rocket.Add(shape::Circle(10, 10, 6).Fill(Rgba8(255, 255, 230, 255)).Glow(4, Rgba8(255, 230, 150, 180)));
  sheet.Register(rocket);

  SpriteDesc burst("fx/booster_burst", 160, 160);
  burst.Add(shape::Circle(80, 80, 46).Fill(Paint::Radial(Rgba8(255, 255, 255, 200), Rgba8(255, 214, 0, 0))));
  burst.Add(shape::Ring(80, 80, 60, 8).Fill(Rgba8(255, 214, 0, 255)).Glow(12, Rgba8(255, 160, 0, 150)));
  sheet.Register(burst);
}

// The picture of a rescue gingerman lying under `cells` tiles (standing upright, one cell wide per
// width unit): the goal icon's cookie figure at the size of its tiles.
SpriteDesc GingermanFigure(const std::string& name, int wCells, int hCells) {
  const float W = 68.f * float(wCells), H = 68.f * float(hCells);
  SpriteDesc d(name, int(W), int(H));
  const Rgba8 c = Hex("#C68642"), edge = Shade(c, 0.6f), icing = Hex("#FFFFFF");
  const float u = W / 68.f;  // one unit of the single-cell figure
  const float cx = W / 2;
  auto y = [&](float share) { return H * share; };
  const float line = std::max(2.f, 2.5f * u);
  d.Add(shape::Circle(cx, y(0.2f), W * 0.26f).Fill(c).Outline(line, edge).Shadow(4 * u, 0, 3 * u, Rgba8(0, 0, 0, 70)));
  d.Add(shape::Rect(cx, y(0.52f), W * 0.46f, H * 0.36f, 10 * u).Fill(c).Outline(line, edge));
  d.Add(shape::Rect(cx - W * 0.3f, y(0.45f), W * 0.3f, H * 0.1f, 5 * u).Fill(c).Outline(line, edge).Rotate(-20));
  d.Add(shape::Rect(cx + W * 0.3f, y(0.45f), W * 0.3f, H * 0.1f, 5 * u).Fill(c).Outline(line, edge).Rotate(20));
  d.Add(shape::Rect(cx - W * 0.13f, y(0.8f), W * 0.18f, H * 0.26f, 6 * u).Fill(c).Outline(line, edge));
  d.Add(shape::Rect(cx + W * 0.13f, y(0.8f), W * 0.18f, H * 0.26f, 6 * u).Fill(c).Outline(line, edge));
  d.Add(shape::Rect(cx, y(0.6f), W * 0.42f, H * 0.05f, 3 * u).Fill(c));
  d.Add(shape::Circle(cx - W * 0.09f, y(0.18f), 3 * u).Fill(icing));
  d.Add(shape::Circle(cx + W * 0.09f, y(0.18f), 3 * u).Fill(icing));
  d.Add(shape::Crescent(cx, y(0.25f), W * 0.22f, H * 0.05f, 0.35f).Fill(icing).Rotate(180));
  for (int k = 0; k < 3; ++k) d.Add(shape::Circle(cx, y(0.44f + 0.08f * float(k)), 3.5f * u).Fill(Hex("#E53935")));
  d.Add(shape::Rect(cx, y(0.7f), W * 0.3f, std::max(3.f, 2.5f * u), 2).Fill(icing));
  return d;
}

// ---------------------------------------------------------------------------------------------
// The bought item's flight, and what lands on its counter

// The flying item's halo turns slowly behind it.
class SpinGlow : public Component {
 public:
  float degreesPerSecond = 90;

 protected:
  void Update() override {
    Vector3 e = transform()->localEulerAngles();
    e.z += degreesPerSecond * Time::deltaTime();
    transform()->localEulerAngles(e);
  }
};

// The flying item: its picture over a turning halo, drawn on the panel it flies over.
void RegFlight(const std::string& name, const std::string& icon, float iconSize) {
  Reg(name, [name, icon, iconSize] {
    GameObject* go = GameObject::Create(name);
    engine::EnsureRectTransform(go)->sizeDelta({128, 128});
    Image* glow = uikit::MakeImage(go->transform(), "Glow", "fx/item_glow", {170, 170});
    glow->gameObject()->AddComponent<SpinGlow>();
    uikit::MakeImage(go->transform(), "Item", icon, {iconSize, iconSize});
    return go;
  });
}

// A look that plays once over `life` seconds of unscaled time, from its spawn: `Apply` gets the share
// of the time gone, 0 to 1.
class TimedLook : public Component {
 public:
  float life = 1.f;

 protected:
  void OnSpawned() override { t_ = 0; Apply(Share()); }
  void Start() override { Apply(Share()); }
  void Update() override {
    t_ += Time::unscaledDeltaTime();
    Apply(Share());
  }
  virtual void Apply(float k) = 0;

 private:
  float Share() const { return Clamp01(t_ / life); }
  float t_ = 0;
};

// The ring that flashes on the counter when the item lands (a panel object while it shows there).
class LandingRing : public TimedLook {
 public:
  LandingRing() { life = 0.8f; }

 protected:
  void Apply(float k) override {
    const float s = 0.5f + 1.1f * k;
    transform()->localScale({s, s, 1});
    if (auto* img = GetComponent<Image>()) {
      Color c = img->color();
      c.a = 1 - k * k;
      img->color(c);
    }
  }
};

// The "+N" rises over the counter and fades at the end of its time.
class RiseText : public TimedLook {
 public:
  RiseText() { life = 1.2f; }

 protected:
  void Apply(float k) override {
    const float pop = k < 0.15f ? 0.6f + 0.4f * OutBack(k / 0.15f) : 1.f;
    if (auto* text = GetComponentInChildren<Text>()) {
      Color c = text->color();
      c.a = k < 0.7f ? 1.f : 1.f - (k - 0.7f) / 0.3f;
      text->color(c);
      text->transform()->localScale({pop, pop, 1});
    }
  }
};

void RegLandingEffects() {
  Reg("Eff_move_booster", [] {
    GameObject* go = GameObject::Create("Eff_move_booster");
    RectTransform* rt = engine::EnsureRectTransform(go);
    rt->sizeDelta({150, 150});
    uikit::AddImage(go, "fx/land_ring")->raycastTarget(false);
    go->AddComponent<LandingRing>();
    return go;
  });
  Reg("Eff_text_add_stuffs", [] {
    GameObject* go = GameObject::Create("Eff_text_add_stuffs");
    engine::EnsureRectTransform(go)->sizeDelta({220, 90});
    uikit::TextLook look = uikit::Caption(58, Color(1.f, 0.93f, 0.3f, 1));
    look.outline = Color(0.35f, 0.12f, 0.05f, 1);
    uikit::MakeText(go->transform(), "Text", "+1", {220, 90}, {0, 0}, look);
    go->AddComponent<RiseText>();
    return go;
  });
}

// ---------------------------------------------------------------------------------------------
// Banners

// The banner pops in, holds and fades out over its life.
class BannerPop : public Timeline {
 protected:
  void Apply(float t) override {
    const float in = Clamp01(t / 0.25f);
    const float s = t < 0.25f ? 0.3f + 0.7f * OutBack(in) : 1.f;
    transform()->localScale({s, s, 1});
    const float fade = 0.25f;
    const float a = t > life - fade ? Clamp01((life - t) / fade) : 1.f;
    for (SpriteRenderer* r : GetComponentsInChildren<SpriteRenderer>()) SetAlpha(r, a);
  }
};

// The sprite of a banner's words in the device language (made once per run, when first asked for).
std::string BannerTextSprite(const std::string& key, const std::string& fallback) {
  std::string text;
  if (auto* lang = FindObjectOfType<LocalizingStringManager>()) text = lang->GetLangValue(key);
  if (text.empty()) text = fallback;
  const std::string name = "fx/banner_text/" + key;
  SpriteDesc d(name, 500, 110);
  d.Add(shape::Text(250, 55, text, 58, Rgba8(255, 255, 255, 255)).Outline(5, Hex("#4A148C")));
  SpriteSheet::Instance().Register(d);
  return name;
}

void RegBanner(const std::string& name, const std::string& key, const std::string& fallback, float life) {
  Reg(name, [name, key, fallback, life] {
    GameObject* go = GameObject::Create(name);
    AddSr(go, "fx/banner_ribbon", kOrderFx + 30);
    Child(go, "Text", BannerTextSprite(key, fallback), kOrderFx + 31)->transform()->localPosition({0, 6, 0});
    go->AddComponent<BannerPop>()->life = life;
    return go;
  });
}

// ---------------------------------------------------------------------------------------------
// The end bonus's finale: three rockets rise from the board's bottom and burst into the six colours.

class Finale : public Component {
 public:
  struct Rocket {
    float launch, x, height;
    Transform* body = nullptr;
    std::vector<Transform*> sparks;
  };
  std::vector<Rocket> rockets;

 protected:
  void Update() override {
    t_ += Time::deltaTime();
    for (Rocket& r : rockets) {
      const float t = t_ - r.launch;
      const float rise = 0.45f;
      if (r.body) {
        r.body->gameObject()->SetActive(t >= 0 && t < rise);
        if (t >= 0 && t < rise) {
          const float k = t / rise;
          r.body->localPosition({r.x, r.height * (1 - (1 - k) * (1 - k)), 0});
        }
      }
      const float b = t - rise;
      for (size_t i = 0; i < r.sparks.size(); ++i) {
        Transform* s = r.sparks[i];
        const bool on = b >= 0 && b < 1.1f;
        s->gameObject()->SetActive(on);
        if (!on) continue;
        const float a = float(i) * 2 * kPi / float(r.sparks.size());
        const float dist = 170 * (1 - std::exp(-4 * b));
        s->localPosition({r.x + dist * std::cos(a), r.height + dist * std::sin(a) - 60 * b * b, 0});
        const float k = b / 1.1f;
        s->localScale({1.4f - 0.6f * k, 1.4f - 0.6f * k, 1});
        if (auto* sr = s->gameObject()->GetComponent<SpriteRenderer>()) SetAlpha(sr, 1 - k * k);
      }
    }
  }

 private:
  float t_ = 0;
};

GameObject* BuildFinale() {
  GameObject* go = GameObject::Create("Eff_Finale");
  auto* f = go->AddComponent<Finale>();
  static const Color kColours[6] = {{0.9f, 0.22f, 0.21f, 1}, {0.98f, 0.55f, 0, 1}, {0.99f, 0.85f, 0.21f, 1},
                                    {0.26f, 0.63f, 0.28f, 1}, {0.12f, 0.53f, 0.9f, 1}, {0.56f, 0.14f, 0.67f, 1}};
  const float launches[3] = {0.f, 0.3f, 0.6f}, xs[3] = {-190.f, 190.f, 0.f}, heights[3] = {420.f, 470.f, 560.f};
  for (int k = 0; k < 3; ++k) {
    Finale::Rocket r{launches[k], xs[k], heights[k]};
    GameObject* body = Child(go, "Rocket" + std::to_string(k), "fx/rocket", kOrderFx + 40);
    body->SetActive(false);
    r.body = body->transform();
    for (int i = 0; i < 14; ++i) {
      GameObject* s = Child(go, "Spark" + std::to_string(k) + "_" + std::to_string(i), "fx/spark", kOrderFx + 41);
      s->GetComponent<SpriteRenderer>()->color(kColours[(i + k * 2) % 6]);
      s->SetActive(false);
      r.sparks.push_back(s->transform());
    }
    f->rockets.push_back(std::move(r));
  }
  return go;
}

// ---------------------------------------------------------------------------------------------
// A help piece or pre-level booster lands: a golden burst with sparkles flying out of the cell.

class BoosterBurst : public Component {
 protected:
  void Update() override {
    t_ += Time::deltaTime();
    const float k = Clamp01(t_ / 0.9f);
    if (Transform* ring = transform()->Find("Burst")) {
      const float s = 0.4f + 1.2f * (1 - (1 - k) * (1 - k));
      ring->localScale({s, s, 1});
      SetAlpha(ring->gameObject()->GetComponent<SpriteRenderer>(), 1 - k);
    }
    const int n = int(sparks_.size());
    for (int i = 0; i < n; ++i) {
      const float a = float(i) * 2 * kPi / float(n) + 0.3f;
      const float d = 20 + 70 * (1 - (1 - k) * (1 - k));
      sparks_[size_t(i)]->localPosition({d * std::cos(a), d * std::sin(a), 0});
      Vector3 e = sparks_[size_t(i)]->localEulerAngles();
      e.z = 360 * k;
      sparks_[size_t(i)]->localEulerAngles(e);
      SetAlpha(sparks_[size_t(i)]->gameObject()->GetComponent<SpriteRenderer>(), 1 - k);
    }
  }
  void Start() override {
    for (int i = 0; i < transform()->childCount(); ++i) {
      Transform* c = transform()->GetChild(i);
      if (c->gameObject()->name() == "Spark") sparks_.push_back(c);
    }
  }

 private:
  float t_ = 0;
  std::vector<Transform*> sparks_;
};

GameObject* BuildBoosterBurst() {
  GameObject* go = GameObject::Create("Eff_DB_booster");
  Child(go, "Burst", "fx/booster_burst", kOrderFx + 10);
  for (int i = 0; i < 8; ++i) Child(go, "Spark", "fx/spark", kOrderFx + 11);
  go->AddComponent<BoosterBurst>();
  return go;
}

// ---------------------------------------------------------------------------------------------
// Rescue gingermen: the figure under its tiles; the level's idle-animation queue wiggles it now and then.

void RegGingermen() {
  struct Size {
    const char* templ;
    int w, h;  // upright: cells across and cells tall
  };
  const Size sizes[] = {{"Eff_Saveginger_21", 1, 2}, {"Eff_Saveginger_42", 2, 4}, {"Eff_Saveginger_63", 3, 6},
                        {"Eff_Saveginger_84", 4, 8}};
  auto& sheet = SpriteSheet::Instance();
  for (const Size& s : sizes) {
    const std::string sprite = std::string("board/gingerman_figure_") + std::to_string(s.w) + "x" + std::to_string(s.h);
    sheet.Register(GingermanFigure(sprite, s.w, s.h));
    const std::string name = s.templ;
    Reg(name, [name, sprite] {
      GameObject* go = GameObject::Create(name);
      // Over the tiles that mark its place, under the pieces that lie on it.
      AddSr(go, sprite, 3, "Default");
      boardfx::AddAnimator(go, boardfx::AnimatorKind::Obstacle);
      go->AddComponent<AnimationGingermanUnderTile>();
      return go;
    });
  }
}

}  // namespace

void RegisterEffectContent() {
  static bool spritesDone = false;
  if (!spritesDone) {
    RegisterEffectSprites();
    spritesDone = true;
  }
  RegFlight("Eff_Success_Buy_Move", "InGame/PlusMoves", 92);
  RegFlight("Eff_Success_Buy_magic_hammer", "InGame/Booster/Hammer", 92);
  RegFlight("Eff_Success_Buy_candy_pack", "InGame/Booster/CandyPack", 92);
  RegFlight("Eff_Success_Buy_H_Bomb", "InGame/Booster/HBomb", 92);
  RegFlight("Eff_Success_Buy_V_Bomb", "InGame/Booster/VBomb", 92);
  RegLandingEffects();
  RegBanner("Eff_txt_5move", "GAME_FIVE_MOVES_LEFT", "5 moves left!", 0.9f);
  RegBanner("Eff_txt_shuffle", "GAME_SHUFFLE", "Shuffle!", 0.9f);
  RegBanner("Eff_txt_sweet_party", "GAME_BONUS_TIME", "Sweet bonus!", 2.0f);
  Reg("Eff_Finale", BuildFinale);
  Reg("Eff_DB_booster", BuildBoosterBurst);
  RegGingermen();
}

}  // namespace zoble::content

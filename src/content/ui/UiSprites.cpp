#include "content/ui/UiSprites.h"

#include <cmath>

#include "engine/render/SpriteDesc.h"

namespace zoble::content {

using namespace zoble::engine;

namespace {

constexpr Rgba8 kWhite{255, 255, 255, 255};

// A rounded button face of one colour, sliced so it stretches to any width.
SpriteDesc Pill(const char* name, Rgba8 base) {
  SpriteDesc d(name, 128, 64);
  d.Add(shape::Rect(64, 34, 124, 58, 29).Fill(Shade(base, 0.55f)).Shadow(4, 0, 3, {0, 0, 0, 80}));
  d.Add(shape::Rect(64, 31, 120, 56, 28).Fill(Paint::Vertical(Lighten(base, 0.25f), base)).Outline(3, Shade(base, 0.7f)));
  d.Add(shape::Rect(64, 17, 96, 14, 7).Fill(WithAlpha(kWhite, 70)));
  d.Border(30, 30, 30, 30);
  return d;
}

}  // namespace

void RegisterUiSprites() {
  auto& sheet = SpriteSheet::Instance();

  // The panels, buttons and plain fill every screen builds its popups and bars from.
  SpriteDesc panel("UI/Panel", 128, 128);
  panel.Add(shape::Rect(64, 66, 120, 120, 24).Fill(Rgba8{60, 40, 90, 70}).Shadow(6, 0, 4, {0, 0, 0, 70}));
  panel.Add(shape::Rect(64, 64, 120, 120, 24).Fill(Paint::Vertical(Hex("#FFFFFF"), Hex("#EDE4FA"))).Outline(4, Hex("#8E6CC9")));
  panel.Border(34);
  sheet.Register(panel);
  sheet.Register(Pill("UI/ButtonGreen", Hex("#43A047")));
  sheet.Register(Pill("UI/ButtonOrange", Hex("#FB8C00")));
  sheet.Register(Pill("UI/ButtonGrey", Hex("#9E9E9E")));
  SpriteDesc white("UI/White", 8, 8);
  white.Add(shape::Rect(4, 4, 8, 8).Fill(kWhite));
  white.Border(2);
  sheet.Register(white);

  SpriteDesc title("UI/PopupTitleBand", 128, 48);
  title.Add(shape::Rect(64, 24, 124, 44, 22).Fill(Paint::Vertical(Hex("#B39DDB"), Hex("#7E57C2"))).Outline(3, Hex("#5E35B1")));
  title.Border(24);
  sheet.Register(title);

  // Close button: grey disc with a white cross.
  SpriteDesc close("UI/ButtonClose", 64, 64);
  close.Add(shape::Circle(32, 33, 28).Fill(Paint::Vertical(Hex("#BDBDBD"), Hex("#8A8A8A"))).Outline(3, Hex("#616161")));
  close.Add(shape::Cross(32, 33, 30, 0.22f).Fill(Rgba8{255, 255, 255, 255}).Rotate(45));
  sheet.Register(close);

  // Loading spinner: eight dots fading round the circle.
  SpriteDesc spinner("UI/LoadingSpinner", 96, 96);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 4.f;
    const auto alpha = static_cast<std::uint8_t>(60 + i * 27);
    spinner.Add(shape::Circle(48 + 34 * std::sin(a), 48 - 34 * std::cos(a), 8).Fill(Rgba8{255, 255, 255, alpha}));
  }
  sheet.Register(spinner);

  // Coin: gold disc, inner ring and highlight.
  SpriteDesc coin("UI/Coin", 64, 64);
  coin.Add(shape::Circle(32, 32, 28).Fill(Paint::Radial(Hex("#FFE082"), Hex("#FFB300"))).Outline(3, Hex("#E65100")));
  coin.Add(shape::Ring(32, 32, 19, 3).Fill(Hex("#FFA000")));
  coin.Add(shape::Star(32, 32, 12, 5, 0.45f).Fill(Hex("#FFF8E1")));
  coin.Add(shape::Crescent(26, 24, 30, 30, 0.22f).Fill(WithAlpha(Hex("#FFFFFF"), 120)));
  sheet.Register(coin);

  // Coin bar behind the counter, and its "+" button.
  SpriteDesc bar("UI/CoinBar", 128, 56);
  bar.Add(shape::Rect(64, 28, 124, 50, 25).Fill(Rgba8{30, 20, 60, 170}).Outline(3, Rgba8{255, 255, 255, 200}));
  bar.Border(26);
  sheet.Register(bar);
  SpriteDesc plus("UI/CoinPlus", 56, 56);
  plus.Add(shape::Circle(28, 28, 25).Fill(Paint::Vertical(Hex("#81C784"), Hex("#43A047"))).Outline(3, Hex("#1B5E20")));
  plus.Add(shape::Cross(28, 28, 28, 0.26f).Fill(Rgba8{255, 255, 255, 255}));
  sheet.Register(plus);

  // Bursts of the coin-gain effect: a soft light where the coins start and a ring where they land.
  SpriteDesc burst("UI/CoinBurst", 128, 128);
  burst.Add(shape::Circle(64, 64, 40).Fill(Paint::Radial(Rgba8{255, 255, 210, 230}, Rgba8{255, 210, 90, 0})));
  burst.Add(shape::Star(64, 64, 56, 8, 0.25f).Fill(Rgba8{255, 240, 160, 120}));
  sheet.Register(burst);
  SpriteDesc land("UI/CoinLand", 96, 96);
  land.Add(shape::Ring(48, 48, 40, 6).Fill(Rgba8{255, 255, 255, 220}).Glow(6, Rgba8{255, 220, 120, 160}));
  sheet.Register(land);

  // Ribbon fireworks of the overlay layer: a few coloured stars.
  SpriteDesc fw("UI/RibbonFireworks", 256, 256);
  const Rgba8 colours[] = {Hex("#E53935"), Hex("#FDD835"), Hex("#43A047"), Hex("#1E88E5"), Hex("#8E24AA"), Hex("#FB8C00")};
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 3.f;
    fw.Add(shape::Star(128 + 80 * std::cos(a), 128 + 80 * std::sin(a), 22, 5).Fill(colours[i]).Glow(6, WithAlpha(colours[i], 120)));
  }
  sheet.Register(fw);

}

}  // namespace zoble::content

#include "content/lobby/LobbySprites.h"

#include "engine/render/SpriteDesc.h"

namespace zoble::content {

using namespace zoble::engine;

namespace {

SpriteDesc Ball(const char* name, Rgba8 base, Rgba8 rim) {
  SpriteDesc d(name, 112, 112);
  d.Add(shape::Circle(56, 58, 48).Fill(Paint::Radial(Lighten(base, 0.35f), base)).Outline(5, rim)
            .Shadow(5, 0, 4, {0, 0, 0, 90}));
  d.Add(shape::Crescent(44, 42, 60, 52, 0.22f).Fill(WithAlpha({255, 255, 255, 255}, 110)));
  return d;
}

}  // namespace

void RegisterLobbySprites() {
  auto& sheet = SpriteSheet::Instance();

  // Sky blue to mint, a few soft circles for depth; stretched over the whole canvas.
  SpriteDesc bg("Lobby/Background", 180, 320);
  bg.Add(shape::Rect(90, 160, 180, 320).Fill(Paint::Vertical(Hex("#7EC8F2"), Hex("#B8F0D8"))));
  bg.Add(shape::Circle(30, 60, 46).Fill(WithAlpha({255, 255, 255, 255}, 40)));
  bg.Add(shape::Circle(150, 140, 60).Fill(WithAlpha({255, 255, 255, 255}, 32)));
  bg.Add(shape::Circle(60, 260, 52).Fill(WithAlpha({255, 255, 255, 255}, 36)));
  sheet.Register(bg);

  // Episode row: header band (normal and locked) and the open panel behind the balls.
  SpriteDesc row("Lobby/EpisodeRow", 128, 96);
  row.Add(shape::Rect(64, 50, 122, 88, 24).Fill(Paint::Vertical(Hex("#FFFFFF"), Hex("#E8DEF8"))).Outline(4, Hex("#8E6CC9"))
              .Shadow(5, 0, 4, {0, 0, 0, 70}));
  row.Border(30);
  sheet.Register(row);
  SpriteDesc rowLocked("Lobby/EpisodeRowLocked", 128, 96);
  rowLocked.Add(shape::Rect(64, 50, 122, 88, 24).Fill(Paint::Vertical(Hex("#E0E0E0"), Hex("#BDBDBD"))).Outline(4, Hex("#8D8D8D"))
                    .Shadow(5, 0, 4, {0, 0, 0, 60}));
  rowLocked.Border(30);
  sheet.Register(rowLocked);
  SpriteDesc rowPanel("Lobby/EpisodePanel", 128, 128);
  rowPanel.Add(shape::Rect(64, 64, 124, 124, 28).Fill(Rgba8{255, 255, 255, 120}).Outline(3, Rgba8{255, 255, 255, 200}));
  rowPanel.Border(32);
  sheet.Register(rowPanel);

  // Row state arrow: points right when closed; the row turns it to point down when open.
  SpriteDesc arrow("Lobby/EpisodeArrow", 48, 48);
  arrow.Add(shape::Circle(24, 24, 21).Fill(Paint::Vertical(Hex("#B39DDB"), Hex("#7E57C2"))).Outline(2, Hex("#5E35B1")));
  arrow.Add(shape::Triangle(26, 24, 20, 18).Fill(Rgba8{255, 255, 255, 255}).Rotate(90));
  sheet.Register(arrow);

  SpriteDesc lock("Lobby/Lock", 48, 56);
  lock.Add(shape::Ring(24, 20, 13, 5).Fill(Hex("#757575")));
  lock.Add(shape::Rect(24, 38, 36, 28, 6).Fill(Paint::Vertical(Hex("#FFCA28"), Hex("#FF8F00"))).Outline(2, Hex("#E65100")));
  lock.Add(shape::Circle(24, 36, 4).Fill(Hex("#5D4037")));
  sheet.Register(lock);

  // Level balls: cleared (green), current (orange with a glow), locked (grey).
  sheet.Register(Ball("Lobby/BallCleared", Hex("#43A047"), Hex("#1B5E20")));
  auto current = Ball("Lobby/BallCurrent", Hex("#FB8C00"), Hex("#E65100"));
  current.layers.front().Glow(6, Rgba8{255, 236, 130, 200});
  sheet.Register(current);
  sheet.Register(Ball("Lobby/BallLocked", Hex("#B0B0B0"), Hex("#7A7A7A")));
  SpriteDesc ring("Lobby/BallCurrentRing", 128, 128);
  ring.Add(shape::Ring(64, 64, 60, 6).Fill(Rgba8{255, 255, 255, 220}));
  sheet.Register(ring);

  SpriteDesc star("Lobby/BallStar", 32, 32);
  star.Add(shape::Star(16, 16, 14, 5, 0.45f).Fill(Paint::Vertical(Hex("#FFF176"), Hex("#FFB300"))).Outline(2, Hex("#E65100")));
  sheet.Register(star);
  SpriteDesc starOff("Lobby/BallStarOff", 32, 32);
  starOff.Add(shape::Star(16, 16, 14, 5, 0.45f).Fill(Rgba8{255, 255, 255, 90}).Outline(2, Rgba8{0, 0, 0, 60}));
  sheet.Register(starOff);

  // Reward box on every tenth level still ahead: a small gift.
  SpriteDesc gift("Lobby/RewardBox", 48, 48);
  gift.Add(shape::Rect(24, 30, 36, 26, 4).Fill(Paint::Vertical(Hex("#EC407A"), Hex("#C2185B"))).Outline(2, Hex("#880E4F")));
  gift.Add(shape::Rect(24, 18, 40, 10, 3).Fill(Hex("#F06292")).Outline(2, Hex("#880E4F")));
  gift.Add(shape::Rect(24, 28, 7, 34).Fill(Hex("#FFEB3B")));
  gift.Add(shape::Ellipse(17, 11, 12, 9).Fill(Hex("#FFEB3B")));
  gift.Add(shape::Ellipse(31, 11, 12, 9).Fill(Hex("#FFEB3B")));
  sheet.Register(gift);

  // Path dots between the balls of an open row.
  SpriteDesc dot("Lobby/PathDot", 16, 16);
  dot.Add(shape::Circle(8, 8, 6).Fill(Rgba8{255, 255, 255, 200}));
  sheet.Register(dot);
}

}  // namespace zoble::content

/*
 * Draws the pictures of the level panel, booster bar, goal icons and level-flow popups as stacks
 * of vector shapes and registers them by name in the shared sprite sheet. Small helpers build
 * pieces, bombs and badges from one colour table, so a colour keeps its shape wherever it appears.
 * Layers are painted in the order they are added, so a base comes before its details. Widgets find
 * these pictures by their name strings, so a name changed here must change there too. Goal icons
 * are made in two passes, lettered badges first and board pictures after them.
 */
#include "content/ingame/InGameSprites.h"

#include <string>

#include "content/ingame/GoalIcons.h"
#include "engine/render/SpriteDesc.h"

namespace zoble::content {

using namespace zoble::engine;

namespace {

constexpr Rgba8 kWhite{255, 255, 255, 255};

// The look of one piece colour: its base colour, from which fill and outline are derived, and the
// shape that sets it apart.
struct PieceLook {
  const char* hex;
  ShapeKind kind;
};
// The six colours, each with its own shape so they read in grey too.
constexpr PieceLook kPieces[6] = {{"#E53935", ShapeKind::Ellipse}, {"#FB8C00", ShapeKind::Rect},
                                  {"#FDD835", ShapeKind::Star},    {"#43A047", ShapeKind::Leaf},
                                  {"#1E88E5", ShapeKind::Diamond}, {"#8E24AA", ShapeKind::Polygon}};

// Returns the bare body of a piece, centred on (c, c) and about `size` across, for the callers to
// decorate. `colour` indexes kPieces unchecked, so it must be 0 to 5. The proportions differ by
// shape to give similar visual weight: at size 62 the circle has radius 31, the square has sides
// of 55.8 and the star has radius 34.7.
ShapeLayer PieceShape(int colour, float c, float size) {
  const Rgba8 base = Hex(kPieces[colour].hex);
  ShapeLayer s;
  switch (kPieces[colour].kind) {
    case ShapeKind::Ellipse: s = shape::Circle(c, c, size / 2); break;
    case ShapeKind::Rect: s = shape::Rect(c, c, size * 0.9f, size * 0.9f, size * 0.2f); break;
    // The centre sits 2 pixels low because a five-pointed star reaches further above its centre
    // than below it.
    case ShapeKind::Star: s = shape::Star(c, c + 2, size * 0.56f, 5, 0.5f); break;
    case ShapeKind::Leaf: s = shape::Leaf(c, c, size * 0.8f, size); break;
    case ShapeKind::Diamond: s = shape::Diamond(c, c, size * 0.9f, size); break;
    // Polygon, the one kind in the table without its own case, becomes a hexagon.
    default: s = shape::Polygon(c, c, size / 2, 6); break;
  }
  return s.Fill(Paint::Radial(Lighten(base, 0.3f), base)).Outline(3, Shade(base, 0.6f)).Shadow(3, 0, 3, {0, 0, 0, 80});
}

// A piece with a translucent highlight up and left of its centre. The body is the first layer,
// which the glowing booster icon below relies on.
SpriteDesc PieceIcon(const std::string& name, int colour) {
  SpriteDesc d(name, 80, 80);
  d.Add(PieceShape(colour, 40, 62));
  d.Add(shape::Crescent(32, 30, 34, 30, 0.24f).Fill(WithAlpha(kWhite, 110)));
  return d;
}

// A rounded plate with `glyph` painted over it. The glyph must already be centred on (40, 40),
// since it is added as given.
SpriteDesc Badge(const std::string& name, Rgba8 base, ShapeLayer glyph) {
  SpriteDesc d(name, 80, 80);
  d.Add(shape::Rect(40, 40, 66, 66, 16).Fill(Paint::Vertical(Lighten(base, 0.3f), base)).Outline(3, Shade(base, 0.6f))
            .Shadow(3, 0, 3, {0, 0, 0, 80}));
  d.Add(std::move(glyph));
  return d;
}

// A piece body with white stripes in place of the highlight; `vertical` sets only the stripes'
// direction, so both versions of a colour share one outline.
SpriteDesc LineBomb(const std::string& name, int colour, bool vertical) {
  SpriteDesc d(name, 80, 80);
  d.Add(PieceShape(colour, 40, 62).Stripes(3, vertical, kWhite, 5));
  return d;
}

}  // namespace

// Fills the sheet in one pass. The order matters only where names are shared, as with the goal
// icons, or where a finished descriptor is altered before it is registered.
void RegisterInGameSprites() {
  auto& sheet = SpriteSheet::Instance();

  // Lavender to deep violet behind the board; quiet so the pieces stand out.
  SpriteDesc bg("InGame/Background", 180, 320);
  // Covers the whole 180 by 320 canvas, a 9:16 portrait shape, so no edge is left transparent
  // under the circles.
  bg.Add(shape::Rect(90, 160, 180, 320).Fill(Paint::Vertical(Hex("#B39DDB"), Hex("#311B92"))));
  // Both circles run past the canvas edge and are cut there: this one spans x from -30 to 70.
  // Their alphas of 26 and 18 out of 255 are roughly 10 and 7 percent.
  bg.Add(shape::Circle(20, 40, 50).Fill(WithAlpha(kWhite, 26)));
  bg.Add(shape::Circle(170, 250, 70).Fill(WithAlpha(kWhite, 18)));
  sheet.Register(bg);

  SpriteDesc top("InGame/TopPanel", 128, 128);
  top.Add(shape::Rect(64, 64, 124, 120, 26).Fill(Paint::Vertical(Hex("#FFFFFF"), Hex("#E6DCF7"))).Outline(4, Hex("#7E57C2"))
              .Shadow(5, 0, 4, {0, 0, 0, 90}));
  // The slice border must contain the rounded corners. The plate starts 2 pixels in from the side
  // and 4 from the top, so its 26-pixel corners end at 28 and 30, inside 32, and keep their shape
  // when the panel is stretched to 700 by 210.
  top.Border(32);
  sheet.Register(top);

  SpriteDesc moves("InGame/MoveCircle", 160, 160);
  moves.Add(shape::Circle(80, 82, 74).Fill(Paint::Radial(Hex("#9575CD"), Hex("#4527A0"))).Outline(6, Hex("#FFFFFF"))
                .Shadow(6, 0, 4, {0, 0, 0, 100}));
  sheet.Register(moves);

  SpriteDesc gaugeBack("InGame/GaugeBack", 64, 24);
  gaugeBack.Add(shape::Rect(32, 12, 62, 20, 10).Fill(Rgba8{60, 40, 100, 200}).Outline(2, kWhite));
  // The corner ends at 1 + 10 = 11 pixels, exactly the border, so only the straight part
  // stretches.
  gaugeBack.Border(11);
  sheet.Register(gaugeBack);
  SpriteDesc gaugeFill("InGame/GaugeFill", 64, 24);
  // Smaller than the back both ways, so the back's rim stays visible around a full gauge.
  gaugeFill.Add(shape::Rect(32, 12, 60, 16, 8).Fill(Paint::Vertical(Hex("#FFF176"), Hex("#FFA000"))));
  gaugeFill.Border(9);
  sheet.Register(gaugeFill);

  SpriteDesc starOn("InGame/GaugeStar", 48, 48);
  // The same star geometry as the unlit one. The panel draws the lit star on the same centre but
  // larger, 38 against 34 pixels, so it covers the unlit star when switched on.
  starOn.Add(shape::Star(24, 25, 21, 5, 0.45f).Fill(Paint::Vertical(Hex("#FFF176"), Hex("#FFB300"))).Outline(2, Hex("#E65100")));
  sheet.Register(starOn);
  SpriteDesc starOff("InGame/GaugeStarOff", 48, 48);
  starOff.Add(shape::Star(24, 25, 21, 5, 0.45f).Fill(Rgba8{255, 255, 255, 80}).Outline(2, Rgba8{80, 60, 120, 160}));
  sheet.Register(starOff);
  SpriteDesc starBig("UI/ClearStar", 128, 128);
  starBig.Add(shape::Star(64, 66, 58, 5, 0.46f).Fill(Paint::Vertical(Hex("#FFF59D"), Hex("#FFB300"))).Outline(5, Hex("#E65100"))
                  .Glow(6, Rgba8{255, 240, 150, 160}));
  sheet.Register(starBig);
  SpriteDesc starSlot("UI/ClearStarSlot", 128, 128);
  // Centre, radius and inner share match "UI/ClearStar", so the filled star fits its slot; change
  // them together.
  starSlot.Add(shape::Star(64, 66, 58, 5, 0.46f).Fill(Rgba8{120, 100, 160, 90}).Outline(4, Rgba8{120, 100, 160, 160}));
  sheet.Register(starSlot);
  SpriteDesc burst("UI/StarBurst", 128, 128);
  // The gradient fades to alpha 0 at the rim, so the twelve rays have no hard ends.
  burst.Add(shape::Star(64, 64, 62, 12, 0.35f).Fill(Paint::Radial(Rgba8{255, 255, 220, 230}, Rgba8{255, 200, 60, 0})));
  sheet.Register(burst);

  SpriteDesc slot("InGame/GoalSlot", 96, 96);
  slot.Add(shape::Rect(48, 48, 90, 90, 20).Fill(Rgba8{255, 255, 255, 150}).Outline(3, Hex("#B39DDB")));
  sheet.Register(slot);
  // The in-game store's rows: the goal slot's look, sliced so a wide row keeps its rounded corners.
  SpriteDesc storeRow("InGame/StoreRow", 96, 96);
  storeRow.Add(shape::Rect(48, 48, 90, 90, 20).Fill(Rgba8{255, 255, 255, 150}).Outline(3, Hex("#B39DDB")));
  storeRow.Border(30);
  sheet.Register(storeRow);
  SpriteDesc check("InGame/Check", 48, 48);
  check.Add(shape::Circle(24, 24, 21).Fill(Hex("#43A047")).Outline(3, kWhite));
  // The points are offsets from (24, 24): the tick's low corner, (-3, 8), lies at (21, 32).
  check.Add(shape::Path(24, 24, {{-10, 0}, {-3, 8}, {11, -8}, {7, -11}, {-3, 2}, {-7, -3}}).Fill(kWhite));
  sheet.Register(check);

  SpriteDesc bar("InGame/BoosterBar", 128, 64);
  bar.Add(shape::Rect(64, 32, 124, 58, 28).Fill(Rgba8{40, 24, 80, 190}).Outline(3, Rgba8{255, 255, 255, 180}));
  // A radius of 28 on a height of 58 makes almost round ends. They finish at 2 + 28 = 30, just at
  // the border, so a wide bar keeps them undistorted.
  bar.Border(30);
  sheet.Register(bar);
  SpriteDesc buttonBase("InGame/BoosterButton", 96, 96);
  buttonBase.Add(shape::Circle(48, 50, 44).Fill(Paint::Radial(Hex("#FFFFFF"), Hex("#D1C4E9"))).Outline(4, Hex("#7E57C2"))
                     .Shadow(4, 0, 3, {0, 0, 0, 90}));
  sheet.Register(buttonBase);
  SpriteDesc countBadge("InGame/CountBadge", 40, 40);
  countBadge.Add(shape::Circle(20, 20, 18).Fill(Hex("#E53935")).Outline(2, kWhite));
  sheet.Register(countBadge);
  SpriteDesc buyBadge("InGame/BuyBadge", 40, 40);
  buyBadge.Add(shape::Circle(20, 20, 18).Fill(Hex("#43A047")).Outline(2, kWhite));
  buyBadge.Add(shape::Cross(20, 20, 20, 0.28f).Fill(kWhite));
  sheet.Register(buyBadge);

  // Booster icons, indexed by booster type name.
  SpriteDesc hammer("InGame/Booster/Hammer", 80, 80);
  // Each part turns about its own centre, so a different tilt needs the same angle on both parts
  // and a new centre for the head to keep it on the handle.
  hammer.Add(shape::Rect(40, 52, 10, 44, 4).Fill(Hex("#8D6E63")).Outline(2, Hex("#4E342E")).Rotate(-35));
  hammer.Add(shape::Rect(30, 28, 40, 22, 6).Fill(Paint::Vertical(Hex("#CFD8DC"), Hex("#78909C"))).Outline(2, Hex("#37474F")).Rotate(-35));
  sheet.Register(hammer);
  SpriteDesc candy("InGame/Booster/CandyPack", 80, 80);
  candy.Add(shape::Rect(40, 44, 46, 50, 10).Fill(Paint::Vertical(Hex("#F48FB1"), Hex("#D81B60"))).Outline(3, Hex("#880E4F")));
  candy.Add(shape::Circle(33, 38, 7).Fill(Hex("#FFEB3B")));
  candy.Add(shape::Circle(47, 50, 7).Fill(Hex("#4FC3F7")));
  candy.Add(shape::Triangle(40, 16, 30, 14).Fill(Hex("#F8BBD0")));
  sheet.Register(candy);
  SpriteDesc shuffle("InGame/Booster/Shuffle", 80, 80);
  shuffle.Add(shape::Ring(40, 40, 26, 7).Fill(Hex("#29B6F6")));
  // The two arrowheads mirror each other through the ring's centre (40, 40), at offsets (22, -4)
  // and (-22, 4), and one is turned by 180 degrees, so both point the same way round.
  shuffle.Add(shape::Triangle(62, 36, 18, 16).Fill(Hex("#29B6F6")).Rotate(180));
  shuffle.Add(shape::Triangle(18, 44, 18, 16).Fill(Hex("#29B6F6")));
  sheet.Register(shuffle);
  // The number is an index into kPieces: 0 is the red circle here, 4 the blue diamond below.
  sheet.Register(LineBomb("InGame/Booster/HBomb", 0, false));
  sheet.Register(LineBomb("InGame/Booster/VBomb", 4, true));
  sheet.Register(PieceIcon("InGame/Booster/PrePlusMove", 1));
  sheet.Register(LineBomb("InGame/Booster/PreHBomb", 2, false));
  auto area = PieceIcon("InGame/Booster/PreSimpleBomb", 5);
  // The glow goes on the first layer, the piece's body; on the last it would surround the
  // highlight instead. It has to be set before the sprite is registered.
  area.layers.front().Glow(6, Rgba8{220, 160, 255, 200});
  sheet.Register(area);

  // Free line bomb offers: six colours each way.
  for (int c = 0; c < 6; ++c) {
    // The panel builds the same names with suffixes 0 to 5, so the numbering starts at 0, unlike
    // the goal tokens.
    sheet.Register(LineBomb("InGame/AdBoosterH" + std::to_string(c), c, false));
    sheet.Register(LineBomb("InGame/AdBoosterV" + std::to_string(c), c, true));
  }
  SpriteDesc video("InGame/VideoBadge", 40, 32);
  video.Add(shape::Rect(20, 16, 38, 30, 6).Fill(Hex("#E53935")).Outline(2, kWhite));
  // Turned by 90 degrees, the triangle points right as a play mark.
  video.Add(shape::Triangle(21, 16, 14, 14).Fill(kWhite).Rotate(90));
  sheet.Register(video);

  // Goal icons, named after the collect tokens: the colours as pieces, the kinds of the board as their board
  // sprites (GoalIcons.cpp), and a lettered badge for a kind the board does not draw yet.
  const char* colours[6] = {"N1", "N2", "N3", "N4", "N5", "N6"};
  // Tokens count from 1 and the colour table from 0: "N1" takes entry 0, the red circle.
  for (int c = 0; c < 6; ++c) sheet.Register(PieceIcon(std::string("UI/CollectIcon/") + colours[c], c));
  auto glyph = [](const char* text) { return shape::Text(40, 40, text, 30, kWhite); };
  // One lettered badge: the collect token that ends its sprite name, the plate's colour and the
  // text on it.
  struct Named { const char* token; const char* hex; const char* text; };
  const Named others[] = {
      {"RB", "#8D6E63", "G"},  {"N0D", "#A1887F", "v"}, {"B", "#B3E5FC", "*"},   {"B1", "#B3E5FC", "*"},
      {"B2", "#81D4FA", "*"},  {"O4", "#37474F", "C"},  {"O5", "#FFB74D", "F"},  {"O2", "#D7B48A", "#"},
      {"O2.1", "#D7B48A", "#"}, {"O2.2", "#C49A6C", "#"}, {"O2.3", "#A67C52", "#"}, {"O1", "#6D4C41", "|||"},
      {"J", "#F48FB1", "J"},   {"N0R", "#9CCC65", "?"}, {"O6", "#FFE0B2", "P"},  {"O7", "#7B1FA2", "C"},
      {"N0B", "#FF7043", "B"}, {"N0H", "#FF7043", "-"}, {"N0V", "#FF7043", "|"}, {"N0L", "#EC407A", "L"},
      {"N0W", "#424242", "R"}, {"O8", "#795548", "D"},  {"O8.1", "#CD7F32", "$"}, {"O8.2", "#B0BEC5", "$"},
      {"O8.3", "#FFD54F", "$"}, {"N0O", "#5D4037", "o"}, {"O11", "#4DB6AC", "d"}, {"N0P", "#FFCC80", "p"},
      {"O13", "#4E342E", "1"},
  };
  for (const auto& o : others) sheet.Register(Badge(std::string("UI/CollectIcon/") + o.token, Hex(o.hex), glyph(o.text)));
  // The plate takes the piece colour of its number, so "O11.3" is yellow, from entry 2; the letter
  // stays the same.
  for (int k = 1; k <= 6; ++k)
    sheet.Register(Badge("UI/CollectIcon/O11." + std::to_string(k), Hex(kPieces[k - 1].hex), glyph("d")));
  // Starts at 0, since a count of zero has its own token; the number itself is the glyph.
  for (int k = 0; k <= 6; ++k)
    sheet.Register(Badge("UI/CollectIcon/O13." + std::to_string(k), Hex("#4E342E"), glyph(std::to_string(k).c_str())));
  // Has to follow the badges, because both use the same names. A row whose board sprites are not
  // found registers nothing, which leaves its badge in place.
  RegisterGoalIcons();

  // Tutorial pages: the two-way arrow of a swap.
  SpriteDesc swap("InGame/TutorialSwap", 70, 40);
  // The shaft runs from x = 15 to 55 and comes first, so the heads added after it cover its ends.
  swap.Add(shape::Rect(35, 20, 40, 8, 3).Fill(kWhite).Outline(2, Hex("#5E35B1")));
  swap.Add(shape::Triangle(10, 20, 20, 22).Rotate(-90).Fill(kWhite).Outline(2, Hex("#5E35B1")));
  swap.Add(shape::Triangle(60, 20, 20, 22).Rotate(90).Fill(kWhite).Outline(2, Hex("#5E35B1")));
  sheet.Register(swap);

  // Level-flow popups: the character of the start banner and the move "+" effect.
  SpriteDesc chr("UI/BannerCharacter", 128, 128);
  chr.Add(shape::Circle(64, 70, 52).Fill(Paint::Radial(Hex("#FFE082"), Hex("#FFB300"))).Outline(4, Hex("#E65100")));
  chr.Add(shape::Circle(46, 62, 8).Fill(Hex("#3E2723")));
  chr.Add(shape::Circle(82, 62, 8).Fill(Hex("#3E2723")));
  // The crescent that arches as a highlight on the pieces is turned half round here to make a
  // smile.
  chr.Add(shape::Crescent(64, 82, 44, 26, 0.3f).Fill(Hex("#3E2723")).Rotate(180));
  sheet.Register(chr);
  SpriteDesc plusMove("InGame/PlusMoves", 96, 96);
  plusMove.Add(shape::Circle(48, 48, 42).Fill(Paint::Radial(Hex("#A5D6A7"), Hex("#2E7D32"))).Outline(4, kWhite));
  // The cross is 44 pixels across on a disc of 84, which leaves a green margin around the plus.
  plusMove.Add(shape::Cross(48, 48, 44, 0.26f).Fill(kWhite));
  sheet.Register(plusMove);
}

}  // namespace zoble::content

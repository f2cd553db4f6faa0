// Pictures of the obstacles that act every turn and of the other hit-only obstacles: crows, slime,
// pastry bags, jam bottles, yarn and buttons, dig blocks, pockets and the gingerman.

#include <cmath>
#include <string>

#include "content/board/BoardSprites.h"
#include "engine/render/SpriteDesc.h"

namespace zoble::content {

using namespace zoble::engine;

namespace {

// Colours travel through this code as an index from 0 to 5, and both this array and kFills are
// read with it, so the two must keep one order. Index 2 gives "Y" and #FDD835, hence
// "board/jam_Y0" to "board/jam_Y3" and "board/jam_drop_Y". Reordering one array alone would pair a
// name with another colour, and changing a letter renames sprites.
const char* const kLetters[6] = {"R", "O", "Y", "G", "B", "P"};
const char* const kFills[6] = {"#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5", "#8E24AA"};

// A bird facing left (the game mirrors it to face right).
SpriteDesc Bird(const std::string& name, Rgba8 body, Rgba8 eye, bool magical) {
    // Shapes are layered in the order of the Add calls: the wing and head go over the body, and
    // the pupil goes over the white of the eye. Both birds share this geometry, and magical only
    // adds a glow and two shapes, so either picture can stand in the other's place without a
    // shift.
    SpriteDesc d(name, 68, 68);
    d.Add(shape::Ellipse(38, 42, 42, 30).Fill(Paint::Radial(Lighten(body, 0.25f), body)).Outline(2, Shade(body, 0.5f))
              .Shadow(3, 0, 3, Rgba8(0, 0, 0, 90)));
    d.Add(shape::Triangle(58, 36, 16, 18).Rotate(90).Fill(Shade(body, 0.8f)));  // tail
    d.Add(shape::Ellipse(40, 44, 22, 12).Fill(Shade(body, 0.7f)));             // wing
    d.Add(shape::Circle(24, 26, 13).Fill(Paint::Radial(Lighten(body, 0.3f), body)).Outline(2, Shade(body, 0.5f)));
    d.Add(shape::Triangle(8, 28, 10, 12).Rotate(-90).Fill(Hex("#FFB300")).Outline(1, Hex("#E65100")));  // beak
    d.Add(shape::Circle(21, 23, 4.5f).Fill(Hex("#FFFFFF")));
    // A radius of 0 stands for no glow, which lets one expression serve both birds. The glow takes
    // the eye colour at alpha 200, so it follows whatever colour the caller passes.
    d.Add(shape::Circle(20, 23, 2.5f).Fill(eye).Glow(magical ? 3.f : 0.f, WithAlpha(eye, 200)));
    d.Add(shape::Rect(34, 60, 3, 8).Fill(Hex("#FFB300")));
    d.Add(shape::Rect(42, 60, 3, 8).Fill(Hex("#FFB300")));
    if (magical) {
        d.Add(shape::Star(26, 10, 7, 5, 0.45f).Fill(Hex("#E1BEE7")).Glow(2, Hex("#CE93D8")));
        d.Add(shape::Ring(38, 42, 26, 2).Fill(WithAlpha(Hex("#CE93D8"), 160)));
    }
    return d;
}

// The dead and living bags use the same outline, band and nozzle at the same places; only the
// colours and the marks on the cloth differ. Keep shared shapes outside the branch, or the bag
// would jump when its state changes.
SpriteDesc PastryBagSprite(const std::string& name, bool dead) {
    SpriteDesc d(name, 68, 68);
    const Rgba8 cloth = dead ? Hex("#9E9E9E") : Hex("#FFE0B2");
    const Rgba8 edge = dead ? Hex("#616161") : Hex("#A1887F");
    // Path points are offsets from the centre (34, 32): the top corners land on (10, 10) and (58,
    // 10), the bottom ones on (39, 52) and (29, 52). The nozzle added below covers y 51 to 61, so
    // it hides the cut end of the cloth.
    d.Add(shape::Path(34, 32, {{-24, -22}, {24, -22}, {5, 20}, {-5, 20}}).Fill(Paint::Vertical(Lighten(cloth, 0.2f), cloth)));
    d.Add(shape::Rect(34, 12, 52, 10, 5).Fill(Shade(cloth, 0.85f)).Outline(2, edge));
    d.Add(shape::Rect(34, 56, 10, 10, 2).Fill(dead ? Hex("#757575") : Hex("#B0BEC5")).Outline(1, edge));
    d.Add(shape::Circle(34, 64, 3).Fill(dead ? Hex("#5D4037") : Hex("#6D4C41")));
    if (dead) {
        d.Add(shape::Cross(34, 30, 18, 0.2f).Fill(Hex("#424242")));
    } else {
        d.Add(shape::Circle(28, 28, 3).Fill(Hex("#5D4037")));
        d.Add(shape::Circle(40, 28, 3).Fill(Hex("#5D4037")));
        d.Add(shape::Rect(34, 36, 10, 2, 1).Fill(Hex("#5D4037")));
    }
    return d;
}

// One silhouette serves both states, greyer when dead. The living face has round eyes and a mouth;
// the dead one puts a cross at each of the same two eye positions, x 24 and 44.
SpriteDesc SlimeBody(const std::string& name, bool dead) {
    SpriteDesc d(name, 68, 68);
    const Rgba8 g = dead ? Hex("#8D9A7F") : Hex("#7CB342");
    d.Add(shape::Path(34, 38, {{-28, 22}, {-30, 4}, {-20, -16}, {0, -26}, {20, -16}, {30, 4}, {28, 22}})
              .Fill(Paint::Radial(Lighten(g, 0.35f), g)).Outline(3, Shade(g, 0.55f)).Shadow(3, 0, 3, Rgba8(0, 0, 0, 90)));
    d.Add(shape::Crescent(24, 24, 16, 10, 0.3f).Fill(Rgba8(255, 255, 255, 150)));
    if (dead) {
        d.Add(shape::Cross(24, 38, 10, 0.25f).Fill(Hex("#33691E")));
        d.Add(shape::Cross(44, 38, 10, 0.25f).Fill(Hex("#33691E")));
    } else {
        // The loop value is the x centre of an eye. Each pupil sits one unit right of and below
        // its white, so both eyes look the same way.
        for (float ex : {24.f, 44.f}) {
            d.Add(shape::Circle(ex, 38, 7).Fill(Hex("#FFFFFF")).Outline(1, Hex("#33691E")));
            d.Add(shape::Circle(ex + 1, 39, 3.5f).Fill(Hex("#1B1B1B")));
        }
        d.Add(shape::Rect(34, 52, 14, 3, 1.5f).Fill(Hex("#33691E")));
    }
    return d;
}

// The slime over a piece: a translucent film with two small eyes in a corner.
SpriteDesc SlimeChild(const std::string& name) {
    // Alpha 150 out of 255 keeps the piece underneath readable, while the outline at 230 marks the
    // edge of the film. The rectangle is 64 wide in a 68 tile, leaving a margin of 2 for the
    // outline.
    SpriteDesc d(name, 68, 68);
    d.Add(shape::Rect(34, 34, 64, 64, 18).Fill(Rgba8(124, 179, 66, 150)).Outline(3, Rgba8(51, 105, 30, 230)));
    d.Add(shape::Circle(14, 14, 6).Fill(Rgba8(124, 179, 66, 220)));
    d.Add(shape::Circle(56, 56, 5).Fill(Rgba8(124, 179, 66, 220)));
    d.Add(shape::Circle(50, 12, 4).Fill(Hex("#FFFFFF")));
    d.Add(shape::Circle(58, 12, 4).Fill(Hex("#FFFFFF")));
    d.Add(shape::Circle(50, 13, 2).Fill(Hex("#1B1B1B")));
    d.Add(shape::Circle(58, 13, 2).Fill(Hex("#1B1B1B")));
    return d;
}

// A jam jar of a colour, filled to one of four levels (0 to 3 fillings).
SpriteDesc Jam(const std::string& name, int c, int filled) {
    // Neither argument is checked: c must be 0 to 5 because it indexes kFills, and filled must be
    // 0 to 3 because the label prints it over 3 and the jar has room for three steps.
    const Rgba8 fill = Hex(kFills[c]);
    SpriteDesc d(name, 68, 68);
    d.Add(shape::Rect(34, 12, 36, 10, 3).Fill(Shade(fill, 0.55f)).Outline(2, Shade(fill, 0.35f)));  // lid
    d.Add(shape::Rect(34, 40, 46, 44, 12).Fill(Rgba8(255, 255, 255, 110)).Outline(3, Shade(fill, 0.5f)));
    if (filled > 0) {
        // Each filling adds 13 units of height, and the centre moves up by half the height so that
        // the bottom edge stays at y 60. One filling spans 47 to 60, three span 21 to 60, still
        // inside the jar's 18 to 62. An empty jar skips the shape, since its height would be 0.
        const float h = 13.f * float(filled);
        d.Add(shape::Rect(34, 60 - h / 2, 40, h, 9).Fill(WithAlpha(fill, 235)));
    }
    d.Add(shape::Rect(34, 38, 26, 12, 3).Fill(Hex("#FFF8E1")).Outline(1, Shade(fill, 0.5f)));  // label
    d.Add(shape::Text(34, 38, std::to_string(filled) + "/3", 10, Shade(fill, 0.45f)));
    d.Add(shape::Crescent(22, 28, 10, 20, 0.3f).Fill(Rgba8(255, 255, 255, 150)));
    return d;
}

// A small 28 by 28 sprite shared by chocolate and the six jam colours; the caller's colour gives
// the highlight and the outline as well, so no second colour is needed.
SpriteDesc Drop(const std::string& name, Rgba8 c) {
    SpriteDesc d(name, 28, 28);
    d.Add(shape::Leaf(14, 14, 18, 26).Rotate(180).Fill(Paint::Radial(Lighten(c, 0.3f), c)).Outline(2, Shade(c, 0.5f)));
    return d;
}

SpriteDesc StunStars(const std::string& name) {
    SpriteDesc d(name, 68, 68);
    for (int i = 0; i < 3; ++i) {
        // Steps of 2.094 radians are a third of a turn. The radii 20 and 8 flatten the circle into
        // an ellipse round (34, 20), so the stars stand at about (54, 20), (24, 27) and (24, 13),
        // like a ring seen from the side.
        const float a = float(i) * 2.094f;
        d.Add(shape::Star(34 + std::cos(a) * 20, 20 + std::sin(a) * 8, 7, 5, 0.45f).Fill(Hex("#FFEE58")).Outline(1, Hex("#F57F17")));
    }
    return d;
}

SpriteDesc Yarn(const std::string& name, bool vertical) {
    // The sides swap with the direction, 36 by 12 lying and 12 by 36 standing. The strand is then
    // sized from the descriptor itself, less 2 in width and 4 in height, so it comes out 34 by 8
    // or 10 by 32. The stripe flag is the reverse of vertical.
    SpriteDesc d(name, vertical ? 12 : 36, vertical ? 36 : 12);
    d.Add(shape::Rect(d.width / 2.f, d.height / 2.f, d.width - 2.f, d.height - 4.f, 4).Fill(Hex("#F06292"))
              .Outline(1, Hex("#AD1457")).Stripes(3, !vertical, Rgba8(255, 255, 255, 120), 2));
    return d;
}

// A level is a count of hit points from 1 to 3: it picks the colour as level - 1 without a check
// and sets the number of pips. The pips are centred on x 34 with a spacing of 10, so level 2 puts
// them at 29 and 39, and level 3 at 24, 34 and 44.
SpriteDesc Button(const std::string& name, int level) {
    static const char* kButton[3] = {"#FFCC80", "#FF8A65", "#E57373"};
    const Rgba8 c = Hex(kButton[level - 1]);
    SpriteDesc d(name, 68, 68);
    d.Add(shape::Circle(34, 34, 26).Fill(Paint::Radial(Lighten(c, 0.3f), c)).Outline(3, Shade(c, 0.5f))
              .Shadow(3, 0, 3, Rgba8(0, 0, 0, 90)));
    d.Add(shape::Ring(34, 34, 19, 2).Fill(Shade(c, 0.6f)));
    for (int k = 0; k < 4; ++k) {
        // The first hole sits at 45 degrees and the next ones a quarter turn apart. With a radius
        // of 8 they lie about 5.7 units from the centre on both axes, forming an upright square.
        const float a = 0.785f + float(k) * 1.5708f;
        d.Add(shape::Circle(34 + std::cos(a) * 8, 34 + std::sin(a) * 8, 3.5f).Fill(Shade(c, 0.45f)));
    }
    // Hit points as pips along the bottom.
    for (int k = 0; k < level; ++k) d.Add(shape::Circle(34 + (float(k) - float(level - 1) / 2) * 10, 62, 3.5f).Fill(Hex("#FFFFFF")).Outline(1, Shade(c, 0.4f)));
    return d;
}

// Earth, darker per hit point; the variants carry their sign on top.
SpriteDesc DigBlock(const std::string& name, int level, int variant) {
    // The factor falls by 0.16 per level: 1.0, 0.84 and 0.68 for levels 1 to 3. The border and the
    // specks are shaded from this result, so they darken along with it.
    const Rgba8 base = Shade(Hex("#C8A27A"), 1.f - 0.16f * float(level - 1));
    SpriteDesc d(name, 68, 68);
    d.Add(shape::Rect(34, 34, 66, 66, 6).Fill(Paint::Vertical(Lighten(base, 0.2f), base)).Outline(2, Shade(base, 0.6f)));
    // Specks come from remainders instead of random numbers, so a block looks the same each time
    // it is built. Three specks at level 1 land on (10, 12), (33, 29) and (56, 46); levels 2 and 3
    // add one more each, which leaves the earlier ones in place.
    for (int k = 0; k < 2 + level; ++k)
        d.Add(shape::Circle(10.f + float((k * 23) % 50), 12.f + float((k * 17) % 46), 3).Fill(Shade(base, 0.7f)));
    switch (variant) {
        case 1:  // candy
            d.Add(shape::Ellipse(34, 34, 26, 18).Fill(Paint::Radial(Hex("#FFFFFF"), Hex("#F06292"))).Outline(2, Hex("#AD1457")));
            break;
        case 2:  // question box: area
        case 3:  // question box: five moves
        case 4:  // question box: column
        {
            static const char* kBox[3] = {"#E53935", "#43A047", "#1E88E5"};
            // Variants 2 to 4 index the box colours as 0 to 2. Variants 2 and 4 both print "?", so
            // only the colour and the white bar of variant 4 tell them apart.
            d.Add(shape::Rect(34, 34, 34, 34, 6).Fill(Hex(kBox[variant - 2])).Outline(2, Hex("#FFFFFF")));
            d.Add(shape::Text(34, 34, variant == 3 ? "+5" : "?", variant == 3 ? 14 : 20, Hex("#FFFFFF")));
            if (variant == 4) d.Add(shape::Rect(34, 34, 4, 30).Fill(Rgba8(255, 255, 255, 200)));
            break;
        }
        case 5:
        case 6:
        case 7: {  // treasures gold, silver, bronze
            static const char* kMetal[3] = {"#FFD54F", "#CFD8DC", "#D7A26C"};
            // Variants 5 to 7 map to metals 0 to 2. The same three colours in the same order are
            // listed again in RegisterObstacleSprites for the loose treasures; change both lists
            // together so a block matches its treasure.
            const Rgba8 m = Hex(kMetal[variant - 5]);
            d.Add(shape::Diamond(34, 34, 30, 34).Fill(Paint::Radial(Lighten(m, 0.4f), m)).Outline(2, Shade(m, 0.5f)).Glow(3, WithAlpha(m, 170)));
            d.Add(shape::Star(46, 20, 5, 4, 0.35f).Fill(Hex("#FFFFFF")));
            break;
        }
        default: break;
    }
    // Hit points as cracks-free pips.
    for (int k = 0; k < level; ++k) d.Add(shape::Circle(12 + float(k) * 9, 60, 3).Fill(Rgba8(255, 255, 255, 200)));
    return d;
}

// The fill covers the whole 68 by 68 tile, edge to edge, so neighbouring blanks join without a
// gap. The inner frame has no fill and only marks the single cell.
SpriteDesc DigBlank(const std::string& name) {
    SpriteDesc d(name, 68, 68);
    d.Add(shape::Rect(34, 34, 68, 68).Fill(Hex("#4E342E")));
    d.Add(shape::Rect(34, 34, 60, 60, 4).NoFill().Outline(2, Hex("#3E2723")));
    return d;
}

// The dark disc of radius 20 goes over the brown one of radius 28, which leaves a rim 8 wide; the
// thin ring at 24 runs along its middle.
SpriteDesc Pocket(const std::string& name) {
    SpriteDesc d(name, 68, 68);
    d.Add(shape::Circle(34, 34, 28).Fill(Hex("#5D4037")).Outline(3, Hex("#D7CCC8")));
    d.Add(shape::Circle(34, 34, 20).Fill(Paint::Radial(Hex("#212121"), Hex("#000000"))));
    d.Add(shape::Ring(34, 34, 24, 2).Fill(Hex("#A1887F")));
    return d;
}

// Head and trunk carry outlines, the limbs do not. All the dough parts share one colour c, so a
// recolour needs a change in one place only.
SpriteDesc Gingerman(const std::string& name) {
    SpriteDesc d(name, 68, 68);
    const Rgba8 c = Hex("#C68642");
    d.Add(shape::Circle(34, 16, 11).Fill(c).Outline(2, Shade(c, 0.6f)));
    d.Add(shape::Rect(34, 40, 22, 26, 8).Fill(c).Outline(2, Shade(c, 0.6f)));
    d.Add(shape::Rect(18, 36, 14, 7, 3).Fill(c));
    d.Add(shape::Rect(50, 36, 14, 7, 3).Fill(c));
    d.Add(shape::Rect(28, 58, 8, 12, 3).Fill(c));
    d.Add(shape::Rect(40, 58, 8, 12, 3).Fill(c));
    d.Add(shape::Circle(30, 14, 2).Fill(Hex("#FFFFFF")));
    d.Add(shape::Circle(38, 14, 2).Fill(Hex("#FFFFFF")));
    d.Add(shape::Rect(34, 20, 8, 2, 1).Fill(Hex("#FFFFFF")));
    for (int k = 0; k < 2; ++k) d.Add(shape::Circle(34, 36 + float(k) * 8, 2.5f).Fill(Hex("#E53935")));
    return d;
}

}  // namespace

// Builds each descriptor once and hands it to the sprite sheet under a "board/" name. Those names
// are the contract with the code that draws the board: they are joined from prefix, letter and
// number here, so a changed format must also be changed where the name is put together for
// drawing.
void RegisterObstacleSprites() {
    auto& sheet = SpriteSheet::Instance();
    sheet.Register(Bird("board/crow", Hex("#37474F"), Hex("#212121"), false));
    sheet.Register(Bird("board/magical_crow", Hex("#4A148C"), Hex("#EA80FC"), true));
    sheet.Register(PastryBagSprite("board/pastrybag", false));
    sheet.Register(PastryBagSprite("board/pastrybag_dead", true));
    sheet.Register(SlimeBody("board/slime_body", false));
    sheet.Register(SlimeBody("board/slime_body_dead", true));
    sheet.Register(SlimeChild("board/slime_child"));
    sheet.Register(StunStars("board/stun_stars"));
    sheet.Register(Drop("board/choc_drop", Hex("#6D4C41")));
    for (int c = 0; c < 6; ++c) {
        // The name ends in the colour letter followed by the filling, with nothing between them: c
        // = 4 and f = 2 give "board/jam_B2". Six colours times four levels make 24 jars, and each
        // colour gets one drop besides.
        for (int f = 0; f <= 3; ++f) sheet.Register(Jam(std::string("board/jam_") + kLetters[c] + std::to_string(f), c, f));
        sheet.Register(Drop(std::string("board/jam_drop_") + kLetters[c], Hex(kFills[c])));
    }
    sheet.Register(Yarn("board/yarn_h", false));
    sheet.Register(Yarn("board/yarn_v", true));
    for (int lv = 1; lv <= 3; ++lv) sheet.Register(Button("board/button_" + std::to_string(lv), lv));
    {
        SpriteDesc knot("board/yarn_knot", 20, 20);
        knot.Add(shape::Circle(10, 10, 7).Fill(Hex("#F06292")).Outline(1, Hex("#AD1457")));
        sheet.Register(std::move(knot));
    }
    // The name holds the variant before the level although the loops run the other way round:
    // "board/dig_5_2" is the gold block with two hit points. Three levels times eight variants
    // give 24 blocks, with variant 0 being plain earth.
    for (int lv = 1; lv <= 3; ++lv)
        for (int v = 0; v <= 7; ++v)
            sheet.Register(DigBlock("board/dig_" + std::to_string(v) + "_" + std::to_string(lv), lv, v));
    sheet.Register(DigBlank("board/dig_blank"));
    {
        static const char* kMetal[3] = {"#FFD54F", "#CFD8DC", "#D7A26C"};
        // Treasures are numbered from 1 in the name and from 0 in the colour table, so
        // "board/dig_treasure_G1" is gold. They use a 48 by 48 sprite, with the diamond a little
        // larger than the 30 by 34 one on a dig block.
        for (int g = 0; g < 3; ++g) {
            SpriteDesc t("board/dig_treasure_G" + std::to_string(g + 1), 48, 48);
            const Rgba8 m = Hex(kMetal[g]);
            t.Add(shape::Diamond(24, 24, 34, 38).Fill(Paint::Radial(Lighten(m, 0.4f), m)).Outline(2, Shade(m, 0.5f)).Glow(3, WithAlpha(m, 170)));
            t.Add(shape::Star(34, 12, 5, 4, 0.35f).Fill(Hex("#FFFFFF")));
            sheet.Register(std::move(t));
        }
    }
    sheet.Register(Pocket("board/pocket"));
    sheet.Register(Gingerman("board/gingerman"));
}

}  // namespace zoble::content

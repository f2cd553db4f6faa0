#include "content/board/BoardSprites.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <string>

#include "engine/render/SpriteDesc.h"

namespace zoble::content {

using namespace zoble::engine;

namespace {

const char* const kLetters[6] = {"R", "O", "Y", "G", "B", "P"};
const char* const kFills[6] = {"#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5", "#8E24AA"};

constexpr Rgba8 kFrameColour{0xED, 0xE7, 0xF6};  // the board frame's light lilac
constexpr int kPiece = 56;  // canvas of a piece; the piece's rest scale of 1.1 makes it ~80 % of a cell
constexpr float kC = kPiece / 2.f;

// The colour's own shape, so that colours stay apart in grey as well.
ShapeLayer ColourShape(int c, float cx, float cy, float size) {
    const float r = size / 2;
    switch (c) {
        case 0: return shape::Circle(cx, cy, r);
        case 1: return shape::Rect(cx, cy, size * 0.92f, size * 0.92f, size * 0.22f);
        case 2: return shape::Star(cx, cy, r * 1.08f, 5, 0.5f);
        case 3: return shape::Leaf(cx, cy, size * 0.8f, size);
        case 4: return shape::Diamond(cx, cy, size * 0.9f, size * 1.04f);
        default: return shape::Polygon(cx, cy, r, 6);
    }
}

SpriteDesc PlainPiece(const std::string& name, int c) {
    Rgba8 fill = Hex(kFills[c]);
    SpriteDesc d(name, kPiece, kPiece);
    d.Add(ColourShape(c, kC, kC, 46)
              .Fill(Paint::Radial(Lighten(fill, 0.25f), fill))
              .Outline(2, Shade(fill, 0.6f))
              .Shadow(3, 0, 3, Rgba8(0, 0, 0, 80)));
    d.Add(shape::Crescent(kC - 8, kC - 9, 20, 14, 0.3f).Fill(Rgba8(255, 255, 255, 170)));
    return d;
}

SpriteDesc LineBomb(const std::string& name, int c, bool vertical) {
    SpriteDesc d = PlainPiece(name, c);
    d.Add(shape::Rect(kC, kC, 36, 36).NoFill().Stripes(3, vertical, Rgba8(255, 255, 255, 235), 4));
    return d;
}

SpriteDesc AreaBomb(const std::string& name, int c) {
    Rgba8 fill = Hex(kFills[c]);
    SpriteDesc d(name, kPiece, kPiece);
    d.Add(shape::Ring(kC, kC, 26, 5).Fill(Lighten(fill, 0.35f)).Glow(3, WithAlpha(Lighten(fill, 0.5f), 200)));
    d.Add(ColourShape(c, kC, kC, 36).Fill(Paint::Radial(Lighten(fill, 0.3f), fill)).Outline(2, Shade(fill, 0.6f)));
    d.Add(shape::Crescent(kC - 6, kC - 7, 15, 10, 0.3f).Fill(Rgba8(255, 255, 255, 170)));
    return d;
}

SpriteDesc Rainbow(const std::string& name) {
    SpriteDesc d(name, kPiece, kPiece);
    d.Add(shape::Circle(kC, kC, 23).Fill(Paint::Radial(Hex("#4A3B5C"), Hex("#1C1226"))).Outline(2, Hex("#0B0710"))
              .Shadow(3, 0, 3, Rgba8(0, 0, 0, 80)));
    const float spots[12][2] = {{-10, -9}, {8, -12}, {13, 3}, {-3, 12}, {-14, 6}, {4, 2},
                                {-6, -1}, {10, 12}, {-11, -16}, {0, -17}, {16, -6}, {-16, -3}};
    for (int i = 0; i < 12; ++i) d.Add(shape::Circle(kC + spots[i][0], kC + spots[i][1], 3).Fill(Hex(kFills[i % 6])));
    d.Add(shape::Crescent(kC - 8, kC - 9, 18, 12, 0.3f).Fill(Rgba8(255, 255, 255, 110)));
    return d;
}

SpriteDesc SmallCandy(const std::string& name) {
    SpriteDesc d(name, kPiece, kPiece);
    d.Add(shape::Triangle(kC - 19, kC, 14, 18).Rotate(-90).Fill(Hex("#F48FB1")).Outline(2, Hex("#AD1457")));
    d.Add(shape::Triangle(kC + 19, kC, 14, 18).Rotate(90).Fill(Hex("#F48FB1")).Outline(2, Hex("#AD1457")));
    d.Add(shape::Ellipse(kC, kC, 30, 24).Fill(Paint::Radial(Hex("#FFFFFF"), Hex("#F06292"))).Outline(2, Hex("#AD1457"))
              .Stripes(3, true, Rgba8(255, 255, 255, 200), 3));
    return d;
}

// A rolling candy: a striped ball; the large one covers three cells.
SpriteDesc RollingCandy(const std::string& name, int size) {
    SpriteDesc d(name, size, size);
    const float c = size / 2.f, r = size * 0.44f;
    d.Add(shape::Circle(c, c, r).Fill(Paint::Radial(Hex("#FFFFFF"), Hex("#EC407A"))).Outline(size / 30 + 2, Hex("#AD1457"))
              .Stripes(5, false, Rgba8(255, 255, 255, 190), size / 18 + 2).Shadow(size / 24 + 2, 0, 3, Rgba8(0, 0, 0, 90)));
    d.Add(shape::Crescent(c - r * 0.35f, c - r * 0.35f, r * 0.9f, r * 0.8f, 0.24f).Fill(Rgba8(255, 255, 255, 120)));
    return d;
}

SpriteDesc PlusMove(const std::string& name, int c) {
    SpriteDesc d = PlainPiece(name, c);
    d.Add(shape::Circle(kC + 14, kC + 14, 10).Fill(Hex("#FFFFFF")).Outline(2, Hex("#2E7D32")));
    d.Add(shape::Text(kC + 14, kC + 14, "+5", 11, Hex("#2E7D32")));
    return d;
}

SpriteDesc BringDown(const std::string& name, int kind) {
    SpriteDesc d(name, kPiece, kPiece);
    const Rgba8 warm[3] = {Hex("#8D6E63"), Hex("#C8A165"), Hex("#A1887F")};
    Rgba8 f = warm[kind];
    if (kind == 0) {  // hat
        d.Add(shape::Ellipse(kC, kC + 12, 46, 12).Fill(Shade(f, 0.85f)).Outline(2, Shade(f, 0.5f)));
        d.Add(shape::Rect(kC, kC - 2, 28, 26, 6).Fill(f).Outline(2, Shade(f, 0.5f)));
        d.Add(shape::Rect(kC, kC + 7, 28, 5).Fill(Hex("#E53935")));
    } else if (kind == 1) {  // bag
        d.Add(shape::Ring(kC, kC - 12, 9, 3).Fill(Shade(f, 0.6f)));
        d.Add(shape::Rect(kC, kC + 5, 38, 30, 8).Fill(f).Outline(2, Shade(f, 0.5f)));
    } else {  // shoes
        d.Add(shape::Rect(kC - 4, kC - 2, 16, 22, 4).Fill(f).Outline(2, Shade(f, 0.5f)));
        d.Add(shape::Ellipse(kC + 4, kC + 10, 36, 14).Fill(f).Outline(2, Shade(f, 0.5f)));
    }
    d.Add(shape::Circle(kC + 17, kC - 17, 8).Fill(Hex("#FFFFFF")).Outline(2, Hex("#5D4037")));
    d.Add(shape::ArrowDown(kC + 17, kC - 17, 9, 10).Fill(Hex("#5D4037")));
    return d;
}

SpriteDesc Cracker(const std::string& name) {
    SpriteDesc d(name, kPiece, kPiece);
    d.Add(shape::Circle(kC, kC, 22).Fill(Hex("#3E2723")).Outline(2, Hex("#1B0F0B")).Shadow(3, 0, 3, Rgba8(0, 0, 0, 80)));
    d.Add(shape::Ring(kC, kC, 16, 2).Fill(Hex("#6D4C41")));
    d.Add(shape::Rect(kC, kC, 30, 5, 2).Fill(Hex("#FFF8E1")));
    return d;
}

SpriteDesc NumberChocolatePiece(const std::string& name, int c, int n) {
    Rgba8 fill = Hex(kFills[c]);
    SpriteDesc d(name, kPiece, kPiece);
    d.Add(shape::Rect(kC, kC, 44, 44, 8).Fill(Hex("#6D4C41")).Outline(3, fill));
    d.Add(shape::Text(kC, kC, std::to_string(n), 24, Lighten(fill, 0.2f)));
    return d;
}

SpriteDesc NumberChocolateBlockSprite(const std::string& name, int n) {
    SpriteDesc d(name, 64, 64);
    d.Add(shape::Rect(32, 32, 60, 60, 8).Fill(Paint::Vertical(Hex("#795548"), Hex("#4E342E"))).Outline(3, Hex("#3E2723")));
    d.Add(shape::Text(32, 32, std::to_string(n), 28, Hex("#D7CCC8")));
    return d;
}

// A burst of small particles with a flash ring: crush and creation effects of a colour.
SpriteDesc Burst(const std::string& name, Rgba8 c, int size) {
    SpriteDesc d(name, size, size);
    const float m = size / 2.f;
    d.Add(shape::Ring(m, m, m * 0.7f, 3).Fill(Rgba8(255, 255, 255, 200)));
    for (int i = 0; i < 8; ++i) {
        float a = i * 0.785398f;
        d.Add(shape::Circle(m + std::cos(a) * m * 0.55f, m + std::sin(a) * m * 0.55f, 4).Fill(c));
    }
    return d;
}

SpriteDesc Beam(const std::string& name, Rgba8 c, bool vertical) {
    SpriteDesc d(name, vertical ? 24 : 612, vertical ? 612 : 24);
    d.Add(shape::Rect(d.width / 2.f, d.height / 2.f, d.width - 2.f, d.height - 2.f, 10)
              .Fill(WithAlpha(Lighten(c, 0.4f), 190)).Glow(2, WithAlpha(c, 140)));
    return d;
}

SpriteDesc Rock(const std::string& name, int level) {
    SpriteDesc d(name, 68, 68);
    Rgba8 base = Shade(Hex("#CFE8F3"), 1.f - 0.18f * float(level - 1));
    d.Add(shape::Rect(34, 34, 64, 64, 8).Fill(Paint::Vertical(Lighten(base, 0.3f), base)).Outline(2, Shade(base, 0.7f)));
    for (int i = 0; i < level; ++i)
        d.Add(shape::Diamond(16 + i * 18.f, 20 + (i % 2) * 26.f, 12, 18).Fill(Rgba8(255, 255, 255, 140)));
    return d;
}

// The board's frame. Each piece sits on its point as the board places it: straight pieces on a corner
// point, running one pitch along the edge; turns a little inside the cell they round (outer turns) or the
// cut cell they round (inner turns), so every line ends where the next piece's begins and nothing stands
// apart. Board units are sprite pixels; a piece's point is its canvas centre.
//
// The board is drawn a little larger than its units, and a thin picture is stretched along its length
// only: a straight piece's line keeps its whole pixel rows (or columns), while a turn's large canvas is
// stretched both ways and its line softened by a fraction of a pixel. So a turn's sprite holds only its
// curve, and the straight runs from the curve to the next piece are thin pictures of their own, drawn
// exactly as the straight pieces are: the frame keeps one width and no step or mark shows where its
// pieces meet.
constexpr float kFrameWidth = 6;
constexpr int kFrameCanvas = 8;  // the thin side of a straight picture: the line and a pixel either side
// Straight lines run a little past their pitch into the next piece: drawn at the board's scale, two
// pieces that only met would leave a pixel column between them wherever their edges round apart.
constexpr int kOverlap = 2;
// Outer turns sit 20 units in from the corner point of the cell (radius 14, runs of 20); inner turns 15
// units from the cut cell's centre (radius 19, runs of 15); both reach 34 along each edge.
constexpr float kOuterR = 14, kOuterReach = 20, kInnerR = 19, kInnerReach = 15, kApart = 38;

// One turn of the frame: a quarter circle of radius r around the point (ox, oy) from the piece's own point
// (y up), bulging into the quadrant (qx, qy) (+1: right / up), and the two straight runs that leave its
// ends away from the bulge for `reach` units, to where the next edge piece takes over. A square turn's
// runs meet at the quadrant's corner instead.
struct Turn {
    float ox, oy;
    int qx, qy;
    float r, reach;
    bool square;
};

std::vector<Turn> TurnsOf(int type) {
    auto outer = [](int qx, int qy, bool square) { return Turn{0, 0, qx, qy, kOuterR, kOuterReach, square}; };
    auto inner = [](float ox, float oy, int qx, int qy) { return Turn{ox, oy, qx, qy, kInnerR, kInnerReach, false}; };
    switch (type) {
        case 0: return {inner(0, 0, -1, 1)};       // LT
        case 1: return {outer(-1, 1, false)};      // RoundLT
        case 2: return {inner(0, 0, 1, 1)};        // RT
        case 3: return {outer(1, 1, false)};       // RoundRT
        case 4: return {inner(0, 0, -1, -1)};      // LB
        case 5: return {outer(-1, -1, false)};     // RoundLB
        case 6: return {inner(0, 0, 1, -1)};       // RB
        case 7: return {outer(1, -1, false)};      // RoundRB
        // Two cut cells meeting at a point, each rounded on its own side of it.
        case 12: return {inner(0, 0, 1, -1), inner(kApart, -kApart, -1, 1)};     // LT_RB
        case 13: return {inner(0, 0, -1, -1), inner(-kApart, -kApart, 1, 1)};    // RT_LB
        case 14: return {outer(-1, 1, true)};      // LT_Edge
        case 15: return {outer(1, 1, true)};       // RT_Edge
        case 16: return {outer(-1, -1, true)};     // LB_Edge
        case 17: return {outer(1, -1, true)};      // RB_Edge
        default: return {};
    }
}

std::string RunSprite(bool horizontal, int length) {
    return std::string(horizontal ? "board/outline_run_h" : "board/outline_run_v") + std::to_string(length);
}

SpriteDesc RunPicture(bool horizontal, int length) {
    SpriteDesc d(RunSprite(horizontal, length), horizontal ? length : kFrameCanvas, horizontal ? kFrameCanvas : length);
    const float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
    d.Add(shape::Rect(w / 2, h / 2, horizontal ? w : kFrameWidth, horizontal ? kFrameWidth : h).Fill(kFrameColour));
    return d.Matte(kFrameColour);
}

// The two runs of a turn: from its curve's ends (a unit into the curve, so they overlap) or, square, from
// the corner, to a little past the reach. Positions in units from the piece's point (y up).
struct Run {
    bool horizontal;
    int length;
    float x, y;
};

std::vector<Run> RunsOf(int type) {
    std::vector<Run> out;
    for (const Turn& t : TurnsOf(type)) {
        const float qx = static_cast<float>(t.qx), qy = static_cast<float>(t.qy);
        const float hy = t.oy + qy * t.r, vx = t.ox + qx * t.r, far = t.reach + kOverlap;
        const float hx0 = t.ox + qx * (t.square ? t.r + kFrameWidth / 2 : 1.f), hx1 = t.ox - qx * far;
        const float vy0 = t.oy + qy * (t.square ? t.r : 1.f), vy1 = t.oy - qy * far;
        out.push_back({true, static_cast<int>(std::lround(std::abs(hx1 - hx0))), (hx0 + hx1) / 2, hy});
        out.push_back({false, static_cast<int>(std::lround(std::abs(vy1 - vy0))), vx, (vy0 + vy1) / 2});
    }
    return out;
}

// A turn's curve: a band of the frame's width along the quarter circle.
void AddCurve(SpriteDesc& d, const Turn& t) {
    if (t.square) return;
    const float cx = static_cast<float>(d.width) / 2 + t.ox, cy = static_cast<float>(d.height) / 2 - t.oy;
    const float sx = static_cast<float>(t.qx), sy = -static_cast<float>(t.qy);  // pixel directions, y down
    std::vector<std::pair<float, float>> band;
    constexpr int kSteps = 12;
    for (int k = 0; k <= kSteps; ++k) {
        const float a = 1.5707963f * static_cast<float>(k) / kSteps;
        band.emplace_back(sx * std::sin(a) * (t.r + kFrameWidth / 2), sy * std::cos(a) * (t.r + kFrameWidth / 2));
    }
    for (int k = kSteps; k >= 0; --k) {
        const float a = 1.5707963f * static_cast<float>(k) / kSteps;
        band.emplace_back(sx * std::sin(a) * (t.r - kFrameWidth / 2), sy * std::cos(a) * (t.r - kFrameWidth / 2));
    }
    d.Add(shape::Path(cx, cy, band).Fill(kFrameColour));
}

SpriteDesc Outline(const std::string& name, int type) {
    switch (type) {
        case 8:  // HT
        case 9: {  // HB
            SpriteDesc d(name, 68 + 2 * kOverlap, kFrameCanvas);
            d.Add(shape::Rect(34 + kOverlap, kFrameCanvas / 2.f, 68 + 2 * kOverlap, kFrameWidth).Fill(kFrameColour));
            return d.Matte(kFrameColour);
        }
        case 10:
        case 11: {  // VL, VR
            SpriteDesc d(name, kFrameCanvas, 68 + 2 * kOverlap);
            d.Add(shape::Rect(kFrameCanvas / 2.f, 34 + kOverlap, kFrameWidth, 68 + 2 * kOverlap).Fill(kFrameColour));
            return d.Matte(kFrameColour);
        }
        default: break;
    }
    SpriteDesc d(name, 136, 136);
    for (const Turn& t : TurnsOf(type)) AddCurve(d, t);
    return d.Matte(kFrameColour);
}

// A cell's background with some corners rounded (bits: 1 top left, 2 top right, 4 bottom left, 8 bottom
// right), each a quarter circle on the centre line of the frame's outer turn that runs around it.
SpriteDesc CellBackground(const std::string& name, Rgba8 c, int corners) {
    constexpr float kHalf = 34, kR = kOuterR;
    constexpr int kSteps = 8;
    SpriteDesc d(name, 68, 68);
    std::vector<std::pair<float, float>> outline;
    // Clockwise from the top left, in pixels about the centre (y down); each corner is a point or an arc.
    struct Corner {
        int bit;
        float sx, sy, from;
    };
    for (const Corner& k : {Corner{1, -1, -1, 180}, Corner{2, 1, -1, 270}, Corner{8, 1, 1, 0}, Corner{4, -1, 1, 90}}) {
        if (!(corners & k.bit)) {
            outline.emplace_back(k.sx * kHalf, k.sy * kHalf);
            continue;
        }
        const float ox = k.sx * (kHalf - kR), oy = k.sy * (kHalf - kR);
        for (int i = 0; i <= kSteps; ++i) {
            const float a = (k.from + 90.f * static_cast<float>(i) / kSteps) * 3.14159265f / 180.f;
            outline.emplace_back(ox + kR * std::cos(a), oy + kR * std::sin(a));
        }
    }
    d.Add(shape::Path(34, 34, std::move(outline)).Fill(c));
    return d.Matte(c);
}

}  // namespace

std::vector<OutlineRun> OutlineRuns(int type) {
    std::vector<OutlineRun> out;
    for (const Run& run : RunsOf(type)) out.push_back({RunSprite(run.horizontal, run.length), run.x, run.y});
    return out;
}

void RegisterBoardSprites() {
    auto& sheet = SpriteSheet::Instance();
    for (int c = 0; c < 6; ++c) {
        std::string L = kLetters[c];
        Rgba8 fill = Hex(kFills[c]);
        sheet.Register(PlainPiece("board/piece_" + L, c));
        sheet.Register(LineBomb("board/hbomb_" + L, c, false));
        sheet.Register(LineBomb("board/vbomb_" + L, c, true));
        sheet.Register(AreaBomb("board/bomb_" + L, c));
        sheet.Register(PlusMove("board/plusmove_" + L, c));
        sheet.Register(Burst("board/burst_" + L, fill, 64));
        sheet.Register(Burst("board/burst_big_" + L, fill, 140));
        sheet.Register(Beam("board/beam_h_" + L, fill, false));
        sheet.Register(Beam("board/beam_v_" + L, fill, true));
        for (int n = 1; n <= 9; ++n)
            sheet.Register(NumberChocolatePiece("board/numchoc_" + L + std::to_string(n), c, n));
        // Drinks: a bottle in its colour, fuller per remaining hit.
        for (int lv = 1; lv <= 3; ++lv) {
            SpriteDesc d("board/drink_" + L + std::to_string(lv), 64, 64);
            d.Add(shape::Rect(32, 12, 12, 10, 2).Fill(Shade(fill, 0.6f)));
            d.Add(shape::Rect(32, 38, 30, 44, 8).Fill(Rgba8(255, 255, 255, 90)).Outline(2, Shade(fill, 0.5f)));
            float h = 12.f * float(lv);
            d.Add(shape::Rect(32, 58 - h / 2 - 1, 26, h, 6).Fill(WithAlpha(fill, 230)));
            sheet.Register(std::move(d));
        }
    }
    // Score digits in each piece colour.
    const char* digitColours[6] = {"red", "orange", "yellow", "green", "blue", "purple"};
    for (int c = 0; c < 6; ++c)
        for (int d = 0; d <= 9; ++d) {
            SpriteDesc g(std::string("board/digit_") + digitColours[c] + "_" + std::to_string(d), 14, 20);
            g.Add(shape::Text(7, 10, std::to_string(d), 18, Lighten(Hex(kFills[c]), 0.15f)));
            sheet.Register(std::move(g));
        }
    for (int n = 1; n <= 9; ++n) sheet.Register(NumberChocolateBlockSprite("board/numchoc_block" + std::to_string(n), n));
    sheet.Register(Rainbow("board/rainbow"));
    sheet.Register(SmallCandy("board/smallcandy"));
    sheet.Register(RollingCandy("board/rollingcandy", 64));
    sheet.Register(RollingCandy("board/largecandy", 196));
    sheet.Register(BringDown("board/bringdown_hat", 0));
    sheet.Register(BringDown("board/bringdown_bag", 1));
    sheet.Register(BringDown("board/bringdown_shoes", 2));
    sheet.Register(Cracker("board/cracker"));
    sheet.Register(Burst("board/burst_white", Rgba8(255, 255, 255, 230), 64));
    {
        // The chameleon's idle ring: the effect is shown at 35 times its size.
        SpriteDesc ch("board/chameleon", 70, 70);
        ch.PixelsPerUnit(35);
        ch.Add(shape::Ring(35, 35, 32, 4).Fill(Rgba8(255, 255, 255, 210)).Glow(2, Hex("#CE93D8")));
        sheet.Register(std::move(ch));
    }
    sheet.Register(Burst("board/burst_rainbow", Hex("#CE93D8"), 160));

    // Cells: a two-tone checkerboard of translucent navy; cells at the board's outer corners round the
    // corners that the frame turns around.
    {
        const Rgba8 shades[2] = {Rgba8(26, 35, 94, 150), Rgba8(40, 53, 130, 150)};
        for (int i = 0; i < 2; ++i) {
            const std::string square = "board/slot_bg_" + std::to_string(i);
            SpriteDesc a(square, 68, 68);
            a.Add(shape::Rect(34, 34, 68, 68).Fill(shades[i]));
            sheet.Register(std::move(a));
            for (int corners = 1; corners < 16; ++corners)
                sheet.Register(CellBackground(square + "_round" + std::to_string(corners), shades[i], corners));
        }
    }
    {
        SpriteDesc j("board/jelly", 68, 68);
        j.Add(shape::Rect(34, 34, 62, 62, 14).Fill(Rgba8(244, 143, 177, 150)).Outline(2, Rgba8(236, 64, 122, 200)));
        sheet.Register(std::move(j));
        SpriteDesc m("board/milk", 68, 68);
        m.Add(shape::Rect(34, 34, 64, 64, 10).Fill(Rgba8(255, 255, 255, 220)).Outline(3, Hex("#90CAF9")));
        sheet.Register(std::move(m));
        SpriteDesc mf("board/milk_filled", 68, 68);
        mf.Add(shape::Rect(34, 34, 66, 66, 8).Fill(Rgba8(250, 250, 255, 240)).Outline(2, Hex("#64B5F6")));
        sheet.Register(std::move(mf));
    }
    for (int lv = 1; lv <= 3; ++lv) sheet.Register(Rock("board/rock_" + std::to_string(lv), lv));
    {
        SpriteDesc w("board/wall", 10, 72);
        w.Add(shape::Rect(5, 36, 8, 70, 3).Fill(Hex("#F5F5F5")).Outline(1, Hex("#B0BEC5")));
        sheet.Register(std::move(w));
        SpriteDesc t("board/tunnel", 68, 68);
        t.Add(shape::Rect(34, 44, 56, 40, 4).Fill(Rgba8(20, 12, 40, 170)));
        t.Add(shape::Ellipse(34, 26, 56, 36).Fill(Rgba8(20, 12, 40, 170)));
        sheet.Register(std::move(t));
        SpriteDesc marker("board/marker_arrow", 40, 24);
        marker.Add(shape::ArrowDown(20, 12, 26, 20).Fill(Rgba8(255, 213, 79, 230)).Outline(2, Hex("#8D6E63")));
        sheet.Register(std::move(marker));
        // The bell over a cell of the row the crackers must reach: a golden hand bell, not a bare
        // triangle, so it reads as a marker of its own (the crackers ring it when they arrive).
        SpriteDesc bell("board/cowbell", 28, 28);
        bell.Add(shape::Ring(14, 4, 3, 1.5f).Fill(Hex("#8D6E63")));
        bell.Add(shape::Path(14, 14, {{-3, -8}, {3, -8}, {6, -4}, {7, 3}, {11, 7}, {-11, 7}, {-7, 3}, {-6, -4}})
                     .Fill(Paint::Vertical(Hex("#FFE082"), Hex("#FFA000")))
                     .Outline(1.5f, Hex("#8D6E63")));
        bell.Add(shape::Crescent(11, 12, 5, 9, 0.3f).Fill(Rgba8(255, 255, 255, 150)));
        bell.Add(shape::Circle(14, 23, 3).Fill(Hex("#6D4C41")));
        sheet.Register(std::move(bell));
        SpriteDesc portal("board/portal", 68, 20);
        portal.Add(shape::Ellipse(34, 10, 60, 16).Fill(Rgba8(255, 255, 255, 150)).Outline(3, Hex("#7E57C2")));
        sheet.Register(std::move(portal));
        // Rail portals: a glowing ring in one of six colours around the piece, its lip on the side it
        // faces (the top at no turn).
        for (int c = 0; c < 6; ++c) {
            const Rgba8 f = Hex(kFills[c]);
            SpriteDesc pr(std::string("board/portal_") + kLetters[c], 68, 68);
            pr.Add(shape::Ring(34, 34, 29, 4).Fill(f).Glow(3, WithAlpha(Lighten(f, 0.45f), 190)));
            pr.Add(shape::Ring(34, 34, 24, 1.5f).Fill(WithAlpha(Lighten(f, 0.6f), 150)));
            pr.Add(shape::Ellipse(34, 6, 46, 9).Fill(Lighten(f, 0.35f)).Outline(2, Shade(f, 0.55f)));
            sheet.Register(std::move(pr));
        }
        // Rails: a dark bed under a rail cell, a pair of silver tracks with sleepers from the middle of
        // the cell to one edge (turned toward each linked neighbour), and a small arrow on the edge the
        // loop runs over.
        SpriteDesc bed("board/rail_bed", 68, 68);
        bed.Add(shape::Rect(34, 34, 68, 68).Fill(Rgba8(22, 24, 52, 170)));
        sheet.Register(std::move(bed));
        SpriteDesc track("board/rail_half", 68, 68);
        for (float x : {41.f, 55.f}) track.Add(shape::Rect(x, 34, 6, 30, 2).Fill(Rgba8(121, 85, 72, 220)));
        track.Add(shape::Rect(34, 34, 12, 30, 3).Fill(Rgba8(121, 85, 72, 220)));
        for (float y : {24.f, 44.f})
            track.Add(shape::Rect(50, y, 38, 4, 1).Fill(Hex("#ECEFF1")).Outline(1, Hex("#78909C")));
        sheet.Register(std::move(track));
        SpriteDesc railArrow("board/rail_arrow", 16, 16);
        railArrow.Add(shape::Triangle(8, 8, 10, 12).Rotate(90).Fill(Rgba8(255, 255, 255, 230)).Outline(1, Hex("#546E7A")));
        sheet.Register(std::move(railArrow));
        // Outline of a moving or rotating group: a dashed glowing line on an open edge of its cells.
        SpriteDesc groupEdge("board/group_edge", 12, 68);
        for (int k = 0; k < 5; ++k)
            groupEdge.Add(shape::Rect(6, 6.f + 14.f * float(k), 5, 10, 2)
                              .Fill(Hex("#E0F7FA"))
                              .Glow(3, Rgba8(77, 208, 225, 200)));
        sheet.Register(std::move(groupEdge));
        SpriteDesc gate("board/gate", 68, 40);
        gate.Add(shape::Rect(34, 20, 64, 36, 10).Fill(Hex("#BBDEFB")).Outline(3, Hex("#1565C0")));
        sheet.Register(std::move(gate));
        SpriteDesc drop("board/milk_drop", 24, 30);
        drop.Add(shape::Leaf(12, 16, 18, 26).Fill(Rgba8(255, 255, 255, 245)).Outline(2, Hex("#64B5F6")));
        drop.Add(shape::Crescent(9, 18, 8, 10, 0.3f).Fill(Rgba8(187, 222, 251, 255)));
        sheet.Register(std::move(drop));
        SpriteDesc edge("board/edge_light", 8, 68);
        edge.Add(shape::Rect(4, 34, 5, 66, 2).Fill(Rgba8(255, 241, 118, 220)));
        sheet.Register(std::move(edge));
        SpriteDesc cursor("board/tutorial_cursor", 40, 48);
        cursor.Add(shape::Triangle(20, 24, 30, 40).Rotate(-20).Fill(Hex("#FFFFFF")).Outline(2, Hex("#37474F")));
        sheet.Register(std::move(cursor));
    }
    for (int type = 0; type < 18; ++type) sheet.Register(Outline("board/outline_" + std::to_string(type), type));
    std::vector<std::pair<bool, int>> runs;
    for (int type = 0; type < 18; ++type)
        for (const Run& run : RunsOf(type))
            if (std::find(runs.begin(), runs.end(), std::make_pair(run.horizontal, run.length)) == runs.end())
                runs.emplace_back(run.horizontal, run.length);
    for (const auto& [horizontal, length] : runs) sheet.Register(RunPicture(horizontal, length));

    // Obstacles over a piece.
    {
        SpriteDesc jail("board/jail", 68, 68);
        jail.Add(shape::Rect(34, 34, 62, 62, 8).NoFill().Outline(5, Hex("#5D4037")));
        jail.Add(shape::Rect(34, 34, 56, 56).NoFill().Stripes(3, true, Hex("#6D4C41"), 6));
        jail.Add(shape::Rect(34, 34, 56, 6).Fill(Hex("#6D4C41")));
        sheet.Register(std::move(jail));
        for (int hp = 1; hp <= 3; ++hp) {
            SpriteDesc cr("board/crunky_" + std::to_string(hp), 68, 68);
            cr.Add(shape::Rect(34, 34, 62, 62, 10).Fill(Paint::Vertical(Hex("#E6C07B"), Hex("#C49A56"))).Outline(3, Hex("#8D6E3A")));
            for (int k = 0; k < hp; ++k)
                cr.Add(shape::Path(18 + k * 16.f, 34, {{-4, -16}, {3, -4}, {-3, 4}, {4, 16}, {6, 16}, {-1, 4}, {5, -4}, {-2, -16}})
                           .Fill(Hex("#7A5528")));
            sheet.Register(std::move(cr));
        }
        SpriteDesc carton("board/milkcarton", 68, 68);
        carton.Add(shape::Rect(34, 40, 44, 44, 4).Fill(Hex("#FFFFFF")).Outline(3, Hex("#1E88E5")));
        carton.Add(shape::Triangle(34, 12, 44, 16).Fill(Hex("#BBDEFB")).Outline(2, Hex("#1E88E5")));
        carton.Add(shape::Rect(34, 44, 30, 12, 3).Fill(Hex("#1E88E5")));
        sheet.Register(std::move(carton));
    }
}

}  // namespace zoble::content

/*
 * Checks the pictures the engine makes without a window: PNG files, sprites rasterised from shape
 * descriptions, and text. Most tests build a small input, run it through the encoder, rasteriser
 * or font code, and compare single pixels or whole buffers with values worked out from the
 * geometry. The sprite sheet and the fonts are shared instances, so the band test registers the
 * base sprites before it walks them. It draws each sprite whole and again in bands, and the two
 * results must be equal byte for byte.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/render/Png.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/Text.h"
#include "content/sprites/Sprites.h"

using namespace zoble::engine;

namespace {
// At packs a pixel as 0xRRGGBBAA, so alpha is the low byte.
std::uint8_t Alpha(const Bitmap& img, int x, int y) { return static_cast<std::uint8_t>(img.At(x, y) & 0xFF); }
}  // namespace

TEST(Png, RoundTripKeepsEveryPixel) {
  Bitmap img;
  img.width = 7;
  img.height = 5;
  img.rgba.resize(7 * 5 * 4);
  // 37 is odd, so the 140 bytes are all different modulo 256, and a swapped channel, row or pixel
  // cannot go unnoticed. Alpha varies too, so colours under partial alpha must survive unchanged.
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::vector<std::uint8_t> bytes = EncodePng(img);
  ASSERT_GT(bytes.size(), 8u);
  // A PNG signature has the letters PNG from its second byte on.
  EXPECT_EQ(bytes[1], 'P');
  Bitmap back;
  ASSERT_TRUE(DecodePng(bytes, back));
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.rgba, img.rgba);
}

TEST(Png, WrittenInPiecesAsLargePicturesComeBackWhole) {
  // A picture of noise does not compress, so it leaves in several data chunks; each must check out
  // and the file on disk must be what EncodePng gives.
  struct Case {
    int w, h;
    bool noise;
  };
  const std::string path = ::testing::TempDir() + "/png-pieces.png";
  for (const Case c : {Case{1, 1, false}, Case{720, 3, false}, Case{300, 300, true}, Case{517, 333, true}}) {
    Bitmap img;
    img.width = c.w;
    img.height = c.h;
    img.rgba.resize(static_cast<size_t>(c.w) * c.h * 4);
    std::uint32_t seed = 12345;
    for (size_t i = 0; i < img.rgba.size(); ++i) {
      // A fixed seed gives the same noise on every run. The top byte is used because the low bits
      // of such a generator repeat after short periods.
      seed = seed * 1664525u + 1013904223u;
      img.rgba[i] = c.noise ? static_cast<std::uint8_t>(seed >> 24) : static_cast<std::uint8_t>(i % 251);
    }
    ASSERT_TRUE(WritePng(path, img)) << c.w << "x" << c.h;
    std::ifstream f(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, EncodePng(img)) << c.w << "x" << c.h;
    int chunks = 0;
    // Skips the 8 signature bytes, then walks the chunks. Each has 4 bytes of length, 4 of type,
    // its data and 4 of checksum, so 12 bytes besides the data. The header chunk holds 13 bytes,
    // which takes pos from 8 to 33.
    for (size_t pos = 8; pos + 12 <= bytes.size();) {
      const std::uint32_t len = (std::uint32_t(bytes[pos]) << 24) | (std::uint32_t(bytes[pos + 1]) << 16) |
                                (std::uint32_t(bytes[pos + 2]) << 8) | bytes[pos + 3];
      // Must come before the checksum is read, as a wrong length would point past the end of the
      // file.
      ASSERT_LE(pos + 12 + len, bytes.size());
      const std::uint8_t* q = &bytes[pos + 8 + len];
      const std::uint32_t crc = (std::uint32_t(q[0]) << 24) | (std::uint32_t(q[1]) << 16) | (std::uint32_t(q[2]) << 8) | q[3];
      // The checksum covers the type and the data but not the length field, hence the start at pos
      // + 4 and len + 4 bytes. The inner call gives zlib's starting value.
      EXPECT_EQ(crc, crc32(crc32(0L, Z_NULL, 0), &bytes[pos + 4], len + 4)) << "chunk at " << pos;
      if (std::memcmp(&bytes[pos + 4], "IDAT", 4) == 0) ++chunks;
      pos += 12 + len;
    }
    // Only noise is sure to need several chunks: 300 x 300 pixels are 360000 bytes that hardly
    // shrink.
    if (c.noise) {
      EXPECT_GT(chunks, 1) << c.w << "x" << c.h;
    }
    Bitmap back;
    ASSERT_TRUE(DecodePng(bytes, back));
    EXPECT_EQ(back.width, c.w);
    EXPECT_EQ(back.height, c.h);
    EXPECT_EQ(back.rgba, img.rgba) << c.w << "x" << c.h;
  }
  std::remove(path.c_str());
}

TEST(Png, RejectsGarbageAndEmptyImages) {
  Bitmap out;
  EXPECT_FALSE(DecodePng({1, 2, 3}, out));
  // Fails by returning false, for an empty picture and a directory that does not exist.
  EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", Bitmap{}));
}

TEST(SpriteRaster, ShapesCoverTheirInsideAndLeaveTheOutsideClear) {
  struct Case {
    const char* name;
    ShapeLayer layer;
    // One pixel well within the shape and one outside it, both away from the soft edge, so that
    // alpha must be exactly 255 or 0.
    int insideX, insideY, outsideX, outsideY;
  };
  const Rgba8 red{229, 57, 53};
  // Some outside points lie within the shape's bounding box. The square spans 12 to 52, but its
  // corner of radius 8 is rounded about (20, 20), and (13, 13) is more than 9 pixels from there.
  // The ring is tested in its hollow middle.
  std::vector<Case> cases = {
      {"circle", shape::Circle(32, 32, 20).Fill(red), 32, 32, 4, 4},
      {"rounded square", shape::Rect(32, 32, 40, 40, 8).Fill(red), 32, 14, 13, 13},
      {"star", shape::Star(32, 32, 26).Fill(red), 32, 10, 12, 30},
      {"diamond", shape::Diamond(32, 32, 40, 50).Fill(red), 32, 32, 14, 12},
      {"hexagon", shape::Polygon(32, 32, 24, 6).Fill(red), 32, 32, 4, 60},
      {"leaf", shape::Leaf(32, 32, 36, 50).Fill(red), 32, 40, 10, 10},
      {"ring", shape::Ring(32, 32, 24, 6).Fill(red), 32, 10, 32, 32},
      {"arrow", shape::ArrowDown(32, 32, 40, 40).Fill(red), 32, 48, 14, 16},
  };
  for (auto& c : cases) {
    SpriteDesc d("t", 64, 64);
    d.Add(c.layer);
    Bitmap img = RasteriseSprite(d);
    EXPECT_EQ(Alpha(img, c.insideX, c.insideY), 255) << c.name;
    EXPECT_EQ(Alpha(img, c.outsideX, c.outsideY), 0) << c.name;
  }
}

TEST(SpriteRaster, OutlineStripesAndGlowPaintWhereTheySay) {
  const Rgba8 fill{30, 136, 229}, dark{10, 40, 90};
  SpriteDesc d("bomb", 64, 64);
  // The square spans 8 to 56. Its three stripes are centred at 16, 32 and 48 and are 4 thick, so
  // row 16 is striped and row 22 is plain fill. The glow reaches 6 pixels out, to row 2: row 5
  // still has some and row 0 none.
  d.Add(shape::Rect(32, 32, 48, 48).Fill(fill).Outline(3, dark).Stripes(3, false, Rgba8{255, 255, 255}, 4)
            .Glow(6, Rgba8{255, 255, 0, 200}));
  Bitmap img = RasteriseSprite(d);
  EXPECT_EQ(img.At(32, 9), 0x0A285AFFu) << "outline along the top edge";
  EXPECT_EQ(img.At(32, 16), 0xFFFFFFFFu) << "first of three stripes at a sixth of the height";
  EXPECT_EQ(img.At(32, 22), 0x1E88E5FFu) << "fill between stripes";
  EXPECT_GT(Alpha(img, 32, 5), 0) << "glow outside the edge";
  EXPECT_EQ(Alpha(img, 32, 0), 0) << "glow has faded out";
}

// A polygon's pixels are skipped far from its corners, but its glow and its shadow must still reach as
// far as they say, upright or turned.
TEST(SpriteRaster, APolygonsGlowAndShadowReachPastItsCorners) {
  const Rgba8 red{229, 57, 53}, glow{255, 235, 59, 255}, shadow{0, 0, 0, 160};
  for (const float turn : {0.f, 30.f}) {
    SpriteDesc d("t", 128, 96);
    // The star reaches 18 pixels from (40, 48) and its glow 6 more, so x from 16 to 64 at most.
    // The shadow is moved 34 to the right and centred at 74, where its alpha of 160 shows alone;
    // with its 4 of softness it ends by 96, short of 110.
    d.Add(shape::Star(40, 48, 18).Rotate(turn).Fill(red).Glow(6, glow).Shadow(4, 34, 0, shadow));
    Bitmap img = RasteriseSprite(d);
    EXPECT_EQ(img.At(40, 48), 0xE53935FFu) << turn << " degrees: the middle";
    EXPECT_EQ(Alpha(img, 74, 48), 160) << turn << " degrees: the middle of the shadow, clear of the star";
    EXPECT_EQ(Alpha(img, 110, 48), 0) << turn << " degrees: past the shadow";
    EXPECT_EQ(Alpha(img, 2, 48), 0) << turn << " degrees: past the glow";
  }
  SpriteDesc d("t", 128, 96);
  d.Add(shape::Star(40, 48, 18).Fill(red).Glow(6, glow));
  Bitmap img = RasteriseSprite(d);
  // The upper tip is at 48 - 18 = 30 and the glow ends at 24, so row 27 lies in the glow and row
  // 20 past it.
  EXPECT_GT(Alpha(img, 40, 27), 0) << "glow beyond the top tip";
  EXPECT_EQ(Alpha(img, 40, 20), 0) << "past the glow";
}

TEST(SpriteRaster, PlaceholderIsAMagentaChecker) {
  Bitmap img = PlaceholderImage(64, 64);
  EXPECT_EQ(img.At(0, 0), 0xFF00FFFFu);
  EXPECT_EQ(img.At(12, 4), 0x000000FFu);
}

TEST(RichText, ColourTagsSplitRunsAndNest) {
  const Rgba8 white{255, 255, 255, 255};
  auto runs = ParseRichText("a<color=#ff0000ff>b<color=#00ff00>c</color>d</color>e", white);
  // A closing tag brings back the colour around it and not the default, so d is red again and only
  // e is white.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0], (TextRun{"a", white}));
  EXPECT_EQ(runs[1], (TextRun{"b", Rgba8{255, 0, 0, 255}}));
  EXPECT_EQ(runs[2], (TextRun{"c", Rgba8{0, 255, 0, 255}}));
  EXPECT_EQ(runs[3], (TextRun{"d", Rgba8{255, 0, 0, 255}}));
  EXPECT_EQ(runs[4], (TextRun{"e", white}));
}

TEST(RichText, MalformedTagsStayTextAndPlainModeIgnoresTags) {
  const Rgba8 w{255, 255, 255, 255};
  // An unreadable colour leaves its closing tag as text too. In the next case the tag is never
  // closed and colours the rest, and six digits mean an alpha of 255.
  EXPECT_EQ(ParseRichText("<color=#zz>x</color>", w), (std::vector<TextRun>{{"<color=#zz>x</color>", w}}));
  EXPECT_EQ(ParseRichText("<color=#ff0000>x", w), (std::vector<TextRun>{{"x", Rgba8{255, 0, 0, 255}}}));
  EXPECT_EQ(ParseRichText("<color=#ff0000>x</color>", w, false),
            (std::vector<TextRun>{{"<color=#ff0000>x</color>", w}}));
}

TEST(Text, LinesBreakAtNewlinesAndWrapWidth) {
  ASSERT_TRUE(Fonts::Instance().Available());
  TextStyle st;
  st.fontSize = 20;
  int w1, h1, w2, h2, w3, h3;
  Fonts::Instance().Measure("hello world", st, w1, h1);
  Fonts::Instance().Measure("hello\nworld", st, w2, h2);
  EXPECT_EQ(h2, 2 * h1);
  EXPECT_LT(w2, w1);
  // Five pixels too narrow for the whole line, yet wide enough for either word, so the break falls
  // at the space.
  st.wrapWidth = w1 - 5;
  Fonts::Instance().Measure("hello world", st, w3, h3);
  EXPECT_EQ(h3, 2 * h1);
}

TEST(Text, CjkFallsBackToTheCjkFace) {
  TextStyle st;
  st.fontSize = 24;
  st.colour = {0, 0, 0, 255};
  // Hangul and Han characters are not in the Latin face; with the fallback they draw ink.
  TextImage ti = Fonts::Instance().Render("레벨 关卡", st);
  int ink = 0;
  // Counts the pixels that are more than half opaque, so faint edges do not pass for drawn
  // characters.
  for (size_t i = 3; i < ti.image.rgba.size(); i += 4) ink += ti.image.rgba[i] > 128;
  EXPECT_GT(ink, 60);
}

TEST(Text, OutlineAndShadowWidenTheImage) {
  TextStyle st;
  st.fontSize = 24;
  TextImage plain = Fonts::Instance().Render("12", st);
  st.outlineWidth = 2;
  st.shadowX = 2;
  st.shadowY = 2;
  TextImage fancy = Fonts::Instance().Render("12", st);
  // The padding is 2 for the outline plus 2 for the shadow, and it is added on both sides: 2 x 4 =
  // 8.
  EXPECT_EQ(fancy.image.width, plain.image.width + 8);
  EXPECT_EQ(fancy.padding, 4);
}

// Sprites are rasterised a band of rows at a time straight into their textures: each band must hold
// exactly the pixels of the whole picture, for every sprite the game draws (shadows, glows, outlines,
// stripes and texts reaching across bands included).
TEST(SpriteRaster, DrawnInBandsEverySpriteHasThePixelsOfTheWholePicture) {
  zoble::content::RegisterBaseSprites();
  // Sprites with text need the glyph masks; both ways of drawing get the same function, so a
  // difference can come only from the bands.
  const GlyphMaskFn glyphs = [](const std::string& t, float size, bool bold) { return Fonts::Instance().GlyphMask(t, size, bold); };
  size_t checked = 0;
  for (const std::string& name : SpriteSheet::Instance().Names()) {
    const SpriteDesc* desc = SpriteSheet::Instance().Find(name);
    ASSERT_TRUE(desc);
    const Bitmap whole = RasteriseSprite(*desc, glyphs);
    // Bands of one row put a border between every pair of rows, and 7 leaves a shorter last band
    // for heights it does not divide.
    for (const int band : {1, 7, 32}) {
      Bitmap banded;
      banded.width = whole.width;
      banded.height = whole.height;
      banded.rgba.assign(whole.rgba.size(), 0);
      // The row at which the next band must start. Bands have to come from top to bottom without
      // gaps or overlaps and end at the full height.
      int next = 0;
      RasteriseSpriteRows(*desc, glyphs, [&](int y0, int rows, const std::uint8_t* rgba) {
        EXPECT_EQ(y0, next) << name;
        next = y0 + rows;
        std::memcpy(banded.rgba.data() + static_cast<size_t>(y0) * whole.width * 4, rgba, static_cast<size_t>(rows) * whole.width * 4);
      }, band);
      EXPECT_EQ(next, whole.height) << name << " in bands of " << band;
      EXPECT_TRUE(banded.rgba == whole.rgba) << name << " in bands of " << band;
    }
    ++checked;
  }
  // Guards against a nearly empty sprite sheet, with which the loop would pass having compared
  // little or nothing.
  EXPECT_GT(checked, 40u);
}

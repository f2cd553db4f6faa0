#pragma once
// Text shaping on SDL2_ttf: a Latin face (regular and bold) and a CJK-capable fallback face, rich-text
// colour tags, line breaks, word wrap, alignment, outline and shadow. The result is an RGBA image that the
// renderer caches as a texture per distinct text and style.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Png.h"
#include "engine/render/SpriteDesc.h"

struct _TTF_Font;

namespace zoble::engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

enum class FontStyle { Normal, Bold };

/// Everything that decides how a text looks, except where it is placed.
struct TextStyle {
  int fontSize = 24;
  FontStyle fontStyle = FontStyle::Normal;
  Rgba8 colour{255, 255, 255, 255};
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;    ///< multiple of the font's line height
  int wrapWidth = 0;        ///< pixels; 0 breaks lines only at '\n'
  bool richText = true;     ///< read <color=#rrggbbaa>...</color> tags
  int outlineWidth = 0;     ///< pixels around each glyph
  Rgba8 outlineColour{0, 0, 0, 255};
  int shadowX = 0, shadowY = 0;  ///< pixels right and down; (0, 0) draws no shadow
  Rgba8 shadowColour{0, 0, 0, 128};
  bool preferCjk = false;   ///< use the CJK face first (texts of Chinese, Japanese, Korean)
  /// A vertical fill: each run's glyphs go from their colour at the top of their ink to gradientBottom at
  /// its bottom (outline and shadow keep their own colours).
  bool gradient = false;
  Rgba8 gradientBottom{0, 0, 0, 255};

  bool operator<(const TextStyle& o) const;
  bool operator==(const TextStyle& o) const = default;
};

/// One span of text with one colour, as read from rich-text tags.
struct TextRun {
  std::string text;
  Rgba8 colour;
  bool operator==(const TextRun&) const = default;
};

/// Splits rich text into coloured runs. Unknown or malformed tags stay as plain text; an unclosed tag colours
/// the rest; tags nest.
std::vector<TextRun> ParseRichText(const std::string& text, Rgba8 base, bool richText = true);

/// The decoded code points of UTF-8 text; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);

/// The rendered text: pixels plus where its first line's baseline lies.
struct TextImage {
  Bitmap image;
  int lineCount = 0;
  int lineHeight = 0;
  int padding = 0;  ///< outline/shadow margin added on each side
};

/// Fonts opened once per face and size. Faces: Latin regular, Latin bold, CJK. Paths default to the
/// Debian fonts (fonts-dejavu-core, fonts-wqy-microhei) and can be overridden with ZOBLE_FONT_DIR.
class Fonts {
 public:
  static Fonts& Instance();
  ~Fonts();

  /// Whether at least the Latin face could be opened (logs once when not).
  bool Available();
  /// The size of a rendered text without drawing it (pixels).
  void Measure(const std::string& text, const TextStyle& style, int& width, int& height);
  /// Renders text into an image of its own size (no box: alignment only orders lines relative to each other).
  TextImage Render(const std::string& text, const TextStyle& style);
  /// White coverage mask of a single-line text, for procedural sprites.
  Bitmap GlyphMask(const std::string& text, float fontSize, bool bold);
  /// Line height of a face at a size.
  int LineHeight(int fontSize, FontStyle style);
  /// Faces open now (one per face and outline width, whatever the sizes drawn).
  size_t OpenFaceCount() const { return fonts_.size(); }

 private:
  Fonts() = default;
  enum Face { Regular = 0, Bold = 1, Cjk = 2 };
  _TTF_Font* Get(Face face, int size, int outline);
  bool Init();
  // One open face per face and outline, set to the size asked for: a face opened anew at every size
  // a text is drawn at (a popup growing in passes through dozens) keeps megabytes of tables each.
  struct Key {
    int face, outline;
    bool operator<(const Key& o) const { return face != o.face ? face < o.face : outline < o.outline; }
  };
  struct Open {
    _TTF_Font* font = nullptr;
    int size = 0;
  };
  std::map<Key, Open> fonts_;
  bool initTried_ = false, ok_ = false;
  std::string paths_[3];
};

}  // namespace zoble::engine

/*
 * Turns styled UTF-8 text into an RGBA picture with SDL2_ttf. Tags become coloured runs, runs
 * become characters that each pick a face, and characters are grouped into break tokens and then
 * into lines of measured pieces. Measure stops there, while Render draws the pieces in up to three
 * passes and blends the glyph masks itself. The open faces are shared state: one handle per face
 * and outline is resized on request, so a handle kept from earlier changes size when another size
 * is asked for. Init has to run before Get, because it fills in the paths Get opens.
 */
#include "engine/render/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <tuple>

namespace zoble::engine {

// A field added to TextStyle must join this tuple too. Styles that differ only in a field left out
// would count as equivalent, and an ordered map keyed by style would hand one the entry of the
// other.
bool TextStyle::operator<(const TextStyle& o) const {
  auto key = [](const TextStyle& s) {
    return std::make_tuple(s.fontSize, static_cast<int>(s.fontStyle), s.colour.r, s.colour.g, s.colour.b, s.colour.a,
                           static_cast<int>(s.alignment), s.lineSpacing, s.wrapWidth, s.richText, s.outlineWidth,
                           s.outlineColour.r, s.outlineColour.g, s.outlineColour.b, s.outlineColour.a, s.shadowX,
                           s.shadowY, s.shadowColour.r, s.shadowColour.g, s.shadowColour.b, s.shadowColour.a,
                           s.preferCjk, s.gradient, s.gradientBottom.r, s.gradientBottom.g, s.gradientBottom.b,
                           s.gradientBottom.a);
  };
  return key(*this) < key(o);
}

// The lead byte tells how many continuation bytes follow, and each of those adds six bits. E4 BD
// A0 starts as 0x4, becomes 0x13D and ends as 0x4F60.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // Only the lead byte is skipped, so a good character after a broken sequence survives: E4 41
    // gives U+FFFD and then 'A'.
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

// The size of the code point picks the sequence length. 0x4F60 takes three bytes: 0xE0 | 0x4, 0x80
// | 0x3D and 0x80 | 0x20, which is E4 BD A0.
std::string EncodeUtf8(const std::u32string& t) {
  std::string out;
  for (char32_t cp : t) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::vector<TextRun> ParseRichText(const std::string& text, Rgba8 base, bool richText) {
  std::vector<TextRun> runs;
  // The top is the colour in force. The base colour at the bottom is never popped, so back() is
  // valid throughout; a surplus closing tag stays in the text instead.
  std::vector<Rgba8> stack{base};
  std::string cur;
  // Has to run before the stack changes, since the pending text takes the colour on top.
  // Neighbouring runs of equal colour are joined, so a tag that changes nothing does not split a
  // run.
  auto flush = [&] {
    if (cur.empty()) return;
    if (!runs.empty() && runs.back().colour == stack.back()) runs.back().text += cur;
    else runs.push_back({cur, stack.back()});
    cur.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<') {
      if (text.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
        flush();
        stack.pop_back();
        i += 8;
        continue;
      }
      if (text.compare(i, 8, "<color=#") == 0) {
        size_t close = text.find('>', i);
        if (close != std::string::npos) {
          // For "<color=#ff0000>" at i = 0, '>' is at 14, so the digits are the 14 - 0 - 8 = 6
          // characters from index 8.
          std::string hex = text.substr(i + 8, close - i - 8);
          bool valid = (hex.size() == 6 || hex.size() == 8) &&
                       std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
          if (valid) {
            flush();
            stack.push_back(Hex(hex));
            i = close + 1;
            continue;
          }
        }
      }
    }
    // A tag that was not accepted loses only its '<' to the text here; scanning goes on right
    // behind it, so a valid tag further along is still found.
    cur += text[i++];
  }
  flush();
  return runs;
}

Fonts& Fonts::Instance() {
  static Fonts fonts;
  return fonts;
}

Fonts::~Fonts() {
  // Nothing else shuts SDL2_ttf down, so the faces can be closed here at the end of the process.
  for (auto& [k, open] : fonts_)
    if (open.font) TTF_CloseFont(open.font);
  fonts_.clear();
  if (TTF_WasInit()) TTF_Quit();
}

// Runs once, and its outcome sticks: after a failure later calls return false without trying or
// logging again.
bool Fonts::Init() {
  if (initTried_) return ok_;
  initTried_ = true;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Debug::LogError(std::string("SDL2_ttf init failed: ") + TTF_GetError());
    return ok_ = false;
  }
  std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
  std::string wqy = "/usr/share/fonts/truetype/wqy/";
  // The variable replaces both folders at once, so the Latin and CJK files are then expected side
  // by side. An empty value counts as unset.
  if (const char* dir = std::getenv("ZOBLE_FONT_DIR"); dir && *dir) dejavu = wqy = std::string(dir) + "/";
  paths_[Regular] = dejavu + "DejaVuSans.ttf";
  paths_[Bold] = dejavu + "DejaVuSans-Bold.ttf";
  paths_[Cjk] = wqy + "wqy-microhei.ttc";
  // Only the regular Latin face decides whether text can be drawn; the bold and CJK faces are
  // opened when first asked for.
  ok_ = Get(Regular, 16, 0) != nullptr;
  if (!ok_) Debug::LogError("no Latin font at " + paths_[Regular] + ": texts are not drawn");
  return ok_;
}

bool Fonts::Available() { return Init(); }

// The same pointer comes back for every size of a face and outline, set to the size of the latest
// call. Callers may keep it only while nobody asks for that pair at another size.
TTF_Font* Fonts::Get(Face face, int size, int outline) {
  size = std::clamp(size, 1, 512);
  Key k{face, outline};
  auto it = fonts_.find(k);
  if (it != fonts_.end()) {
    Open& open = it->second;
    // If resizing fails, the old size stays recorded and the caller gets null rather than glyphs
    // of the wrong size.
    if (open.font && open.size != size && TTF_SetFontSize(open.font, size) == 0) open.size = size;
    return open.size == size ? open.font : nullptr;
  }
  TTF_Font* f = TTF_OpenFont(paths_[face].c_str(), size);
  // A missing bold file falls back to a second handle on the regular one, stored under the bold
  // key so that each entry closes its own handle. A missing CJK file gives null.
  if (!f && face == Bold) f = TTF_OpenFont(paths_[Regular].c_str(), size);
  if (f && outline > 0) TTF_SetFontOutline(f, outline);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_[k] = Open{f, size};  // a null entry remembers a face that is missing
  return f;
}

int Fonts::LineHeight(int fontSize, FontStyle style) {
  if (!Init()) return fontSize;
  TTF_Font* f = Get(style == FontStyle::Bold ? Bold : Regular, fontSize, 0);
  return f ? TTF_FontLineSkip(f) : fontSize;
}

namespace {

// Text that can be drawn in one call. `face` holds the number of a Fonts::Face, and `width` is
// measured without the outline.
struct Piece {
  std::string utf8;
  Rgba8 colour;
  int face;
  int width = 0;
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0;
};

// Decides where lines may break, not which face is used. The ranges include CJK punctuation and
// full-width forms, so a line can also break before those.
bool IsCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

// Blends a glyph mask into the image in colour c; with `bottom`, the colour runs from c at the mask's
// first inked row to *bottom at its last.
void BlitMask(Bitmap& dst, SDL_Surface* s, int ox, int oy, Rgba8 top, const Rgba8* bottom = nullptr) {
  // SDL2_ttf returns null when it cannot render a string; such a piece is left undrawn.
  if (!s) return;
  SDL_LockSurface(s);
  // Only a pixel's alpha counts. Where it is a whole byte of the pixel (the rendered glyphs' format),
  // it is read straight from the pixel: the byte SDL_GetRGBA gives, without a call per pixel.
  const SDL_PixelFormat* fmt = s->format;
  const bool plainAlpha = fmt->palette == nullptr && fmt->Amask != 0 && fmt->Aloss == 0;
  auto alphaOf = [fmt, plainAlpha](Uint32 pixel) -> Uint8 {
    if (plainAlpha) return static_cast<Uint8>((pixel & fmt->Amask) >> fmt->Ashift);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, fmt, &r, &g, &b, &a);
    return a;
  };
  // The scans stop when they meet, so a mask without ink ends with both at the same row, and the
  // division below is skipped.
  int inkTop = 0, inkBottom = s->h - 1;
  if (bottom) {
    auto inked = [s, &alphaOf](int y) {
      const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x)
        if (alphaOf(row[x]) > 0) return true;
      return false;
    };
    while (inkTop < inkBottom && !inked(inkTop)) ++inkTop;
    while (inkBottom > inkTop && !inked(inkBottom)) --inkBottom;
  }
  for (int y = 0; y < s->h; ++y) {
    int Y = oy + y;
    if (Y < 0 || Y >= dst.height) continue;
    Rgba8 c = top;
    if (bottom) {
      // With ink in rows 4 to 12, row 8 gives t = 0.5, and a channel going from 200 to 100 becomes
      // 150 there.
      const float t = inkBottom > inkTop ? std::clamp(static_cast<float>(y - inkTop) / static_cast<float>(inkBottom - inkTop), 0.f, 1.f) : 0.f;
      auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t + 0.5f);
      };
      c = {mix(top.r, bottom->r), mix(top.g, bottom->g), mix(top.b, bottom->b), mix(top.a, bottom->a)};
    }
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      int X = ox + x;
      if (X < 0 || X >= dst.width) continue;
      const Uint8 a = alphaOf(row[x]);
      if (a == 0) continue;
      float sa = a / 255.f * c.a / 255.f;
      if (sa <= 0) continue;
      std::uint8_t* d = &dst.rgba[(static_cast<size_t>(Y) * dst.width + X) * 4];
      float da = d[3] / 255.f;
      // Source-over for straight alpha: colours are weighted by their alpha and divided by the
      // combined one. White at sa = 0.5 over black at da = 0.5 gives oa = 0.75 and a channel of
      // 170. The check on sa above keeps oa from being zero.
      float oa = sa + da * (1 - sa);
      auto ch = [&](int i, std::uint8_t sc) {
        float v = (sc / 255.f * sa + d[i] / 255.f * da * (1 - sa)) / oa;
        d[i] = static_cast<std::uint8_t>(std::clamp(v * 255.f + 0.5f, 0.f, 255.f));
      };
      ch(0, c.r);
      ch(1, c.g);
      ch(2, c.b);
      d[3] = static_cast<std::uint8_t>(std::clamp(oa * 255.f + 0.5f, 0.f, 255.f));
    }
  }
  SDL_UnlockSurface(s);
}

}  // namespace

// Lays the text out into lines of pieces; each piece has one colour and one face.
static std::vector<Line> Layout(Fonts& fonts, const std::string& text, const TextStyle& st,
                                const std::function<TTF_Font*(int)>& font) {
  std::vector<TextRun> runs = ParseRichText(text, st.colour, st.richText);
  // Characters with their colour and face.
  struct Ch {
    char32_t cp;
    Rgba8 colour;
    int face;
  };
  std::vector<Ch> chars;
  // These numbers must match Fonts::Face, since the `font` callbacks cast them to it.
  const int primary = st.preferCjk ? 2 : (st.fontStyle == FontStyle::Bold ? 1 : 0);
  const int latin = st.fontStyle == FontStyle::Bold ? 1 : 0;
  TTF_Font* pf = font(primary);
  TTF_Font* lf = font(latin);
  // The CJK face is large: it is opened at a size only when a text of that size needs one of its glyphs.
  TTF_Font* cjkFace = nullptr;
  bool cjkOpened = false;
  auto cjk = [&] {
    if (!cjkOpened) {
      cjkFace = font(2);
      cjkOpened = true;
    }
    return cjkFace;
  };
  for (auto& r : runs) {
    for (char32_t cp : DecodeUtf8(r.text)) {
      // Dropped so that "\r\n" counts as one line break.
      if (cp == '\r') continue;
      int face = primary;
      if (cp != '\n' && cp != ' ') {
        TTF_Font* f = font(face);
        // A character missing from its face tries the CJK face, or the Latin one if CJK came
        // first. If neither has it, it stays with the primary face as long as that is open.
        if (!f || !TTF_GlyphIsProvided32(f, cp)) {
          if (face != 2 && cjk() && TTF_GlyphIsProvided32(cjk(), cp)) face = 2;
          else if (face == 2 && lf && TTF_GlyphIsProvided32(lf, cp)) face = latin;
          else if (!f) face = pf ? primary : latin;
        }
      }
      chars.push_back({cp, r.colour, face});
    }
  }
  (void)fonts;
  // Whole strings are measured, not characters added up, so that kerning between neighbours
  // counts.
  auto measure = [&](const std::u32string& s, int face) {
    TTF_Font* f = font(face);
    if (!f) f = lf;
    int w = 0, h = 0;
    if (f && !s.empty()) TTF_SizeUTF8(f, EncodeUtf8(s).c_str(), &w, &h);
    return w;
  };
  // Tokens: runs of characters between break opportunities (after a space, around CJK characters).
  struct Tok {
    size_t begin, end;  // into chars
    bool newline;
  };
  std::vector<Tok> toks;
  size_t i = 0;
  while (i < chars.size()) {
    if (chars[i].cp == '\n') { toks.push_back({i, i + 1, true}); ++i; continue; }
    size_t j = i;
    // A CJK character is a token of its own. Other words take the spaces behind them along: "ab
    // cd" gives [0, 4) and [4, 6), so the next line starts at the word.
    if (IsCjk(chars[j].cp)) ++j;
    else {
      while (j < chars.size() && chars[j].cp != '\n' && chars[j].cp != ' ' && !IsCjk(chars[j].cp)) ++j;
      while (j < chars.size() && chars[j].cp == ' ') ++j;
    }
    if (j == i) ++j;
    toks.push_back({i, j, false});
    i = j;
  }
  // `cur` gathers the text of the last piece, which gets its string and width only when the colour
  // or face changes or the range ends.
  auto piecesOf = [&](size_t b, size_t e) {
    std::vector<Piece> ps;
    std::u32string cur;
    for (size_t k = b; k < e; ++k) {
      bool same = !ps.empty() && ps.back().colour == chars[k].colour && ps.back().face == chars[k].face;
      if (!same) {
        if (!ps.empty()) { ps.back().utf8 = EncodeUtf8(cur); ps.back().width = measure(cur, ps.back().face); }
        cur.clear();
        ps.push_back({"", chars[k].colour, chars[k].face, 0});
      }
      cur += chars[k].cp;
    }
    if (!ps.empty()) { ps.back().utf8 = EncodeUtf8(cur); ps.back().width = measure(cur, ps.back().face); }
    return ps;
  };
  // There is at least one line, so empty text still has the height of one. The pending line is the
  // range [lineBegin, lineEnd) of chars, and closeLine writes it into the last entry.
  std::vector<Line> lines(1);
  size_t lineBegin = 0, lineEnd = 0;
  auto closeLine = [&](size_t b, size_t e) {
    // Trailing spaces do not count towards the width used for alignment.
    while (e > b && chars[e - 1].cp == ' ') --e;
    lines.back().pieces = piecesOf(b, e);
    int w = 0;
    for (auto& p : lines.back().pieces) w += p.width;
    lines.back().width = w;
  };
  for (size_t t = 0; t < toks.size(); ++t) {
    const Tok& tk = toks[t];
    // The newline belongs to neither line; text ending in one gets an empty last line.
    if (tk.newline) {
      closeLine(lineBegin, lineEnd);
      lines.emplace_back();
      lineBegin = lineEnd = tk.end;
      continue;
    }
    // The first token of a line is accepted without a check, so a word wider than wrapWidth stays
    // whole and sticks out.
    if (st.wrapWidth > 0 && lineEnd > lineBegin) {
      size_t e = tk.end;
      while (e > tk.begin && chars[e - 1].cp == ' ') --e;
      int w = 0;
      for (auto& p : piecesOf(lineBegin, e)) w += p.width;
      if (w > st.wrapWidth) {
        closeLine(lineBegin, lineEnd);
        lines.emplace_back();
        lineBegin = tk.begin;
      }
    }
    lineEnd = tk.end;
  }
  closeLine(lineBegin, lineEnd);
  return lines;
}

// Leaves out the outline and shadow margin, so the image from Render is larger by twice its
// padding. Both results are 0 when no font could be set up.
void Fonts::Measure(const std::string& text, const TextStyle& style, int& width, int& height) {
  width = height = 0;
  if (!Init()) return;
  auto font = [&](int face) { return Get(static_cast<Face>(face), style.fontSize, 0); };
  std::vector<Line> lines = Layout(*this, text, style, font);
  // Rounded to whole pixels: a line skip of 28 at spacing 1.2 gives 33.6, so 34.
  int lh = static_cast<int>(LineHeight(style.fontSize, style.fontStyle) * style.lineSpacing + 0.5f);
  for (auto& l : lines) width = std::max(width, l.width);
  height = lh * static_cast<int>(lines.size());
}

TextImage Fonts::Render(const std::string& text, const TextStyle& st) {
  TextImage out;
  if (!Init()) return out;
  auto font = [&](int face) { return Get(static_cast<Face>(face), st.fontSize, 0); };
  std::vector<Line> lines = Layout(*this, text, st, font);
  const int lh = std::max(1, static_cast<int>(LineHeight(st.fontSize, st.fontStyle) * st.lineSpacing + 0.5f));
  int maxW = 0;
  for (auto& l : lines) maxW = std::max(maxW, l.width);
  // The same margin on all sides, wide enough for the outline on top of the larger shadow offset:
  // outline 2 with shadow (3, -1) gives 5.
  const int pad = st.outlineWidth + std::max(std::abs(st.shadowX), std::abs(st.shadowY));
  out.padding = pad;
  out.lineCount = static_cast<int>(lines.size());
  out.lineHeight = lh;
  out.image.width = std::max(1, maxW + 2 * pad);
  out.image.height = std::max(1, lh * static_cast<int>(lines.size()) + 2 * pad);
  out.image.rgba.assign(static_cast<size_t>(out.image.width) * out.image.height * 4, 0);
  TTF_Font* base = font(st.preferCjk ? 2 : (st.fontStyle == FontStyle::Bold ? 1 : 0));
  if (!base) base = font(0);
  const int baseAscent = base ? TTF_FontAscent(base) : st.fontSize;
  const bool shadow = st.shadowX != 0 || st.shadowY != 0;
  // Passes: shadow, outline, fill, so every glyph's outline lies under every glyph's fill.
  for (int pass = 0; pass < 3; ++pass) {
    if (pass == 0 && !shadow) continue;
    if (pass == 1 && st.outlineWidth <= 0) continue;
    for (size_t li = 0; li < lines.size(); ++li) {
      const Line& line = lines[li];
      int x = pad;
      // TextAnchor lists its values in rows of three, so the remainder is the column: MiddleRight
      // is 5, which gives 2, right. The vertical part has no effect here.
      int h = static_cast<int>(st.alignment) % 3;
      if (h == 1) x += (maxW - line.width) / 2;
      else if (h == 2) x += maxW - line.width;
      int top = pad + static_cast<int>(li) * lh;
      for (const Piece& p : line.pieces) {
        TTF_Font* f = font(p.face);
        if (!f) f = base;
        if (!f || p.utf8.empty()) { x += p.width; continue; }
        // Puts all faces of a line on one baseline: with a base ascent of 30, a face with ascent
        // 26 moves down by 4.
        int dy = baseAscent - TTF_FontAscent(f);
        SDL_Color white{255, 255, 255, 255};
        if (pass == 1) {
          TTF_Font* of = Get(static_cast<Face>(p.face), st.fontSize, st.outlineWidth);
          if (!of) of = f;
          SDL_Surface* s = TTF_RenderUTF8_Blended(of, p.utf8.c_str(), white);
          // The outlined surface is wider by the outline on its left and top, so it is moved back
          // by that much to sit around the fill.
          BlitMask(out.image, s, x - st.outlineWidth, top + dy - st.outlineWidth, st.outlineColour);
          SDL_FreeSurface(s);
        } else {
          SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.utf8.c_str(), white);
          // The shadow is cast by the plain glyph, so an outline does not widen it.
          if (pass == 0) BlitMask(out.image, s, x + st.shadowX, top + dy + st.shadowY, st.shadowColour);
          else BlitMask(out.image, s, x, top + dy, p.colour, st.gradient ? &st.gradientBottom : nullptr);
          SDL_FreeSurface(s);
        }
        x += p.width;
      }
    }
  }
  return out;
}

// Relies on the style's defaults: white, no outline and no shadow, hence no padding. Tags are off,
// so '<' is drawn as it is. The size is rounded and at least 1: 15.5 gives 16, 0.2 gives 1.
Bitmap Fonts::GlyphMask(const std::string& text, float fontSize, bool bold) {
  TextStyle st;
  st.fontSize = std::max(1, static_cast<int>(fontSize + 0.5f));
  st.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  st.richText = false;
  st.alignment = TextAnchor::MiddleCenter;
  TextImage ti = Render(text, st);
  return ti.image;
}

}  // namespace zoble::engine

/*
 * Draws small promotion pictures in memory, encodes them as PNG, and builds sample content packs
 * with a manifest that lists their hashes. A picture starts as a transparent canvas, takes a
 * palette chosen by the variant number, is painted from back to front, and is then deflated into
 * PNG chunks. Two of those pictures also go into the sample packs. The manifest is computed from
 * finished pack bytes, so the packs must exist before it is built. Nothing is kept between calls.
 */
#include "ServerMedia.h"

#include <openssl/sha.h>
#include <zlib.h>

#include <nlohmann/json.hpp>

#include "net/PackFormat.h"

#include <algorithm>
#include <cmath>

namespace zoble::tools {

namespace {

// Appends the highest byte first, the order PNG requires: 660 becomes 00 00 02 94.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // The length field counts only the data, while the checksum covers type and data, so the start
  // is taken after the length is written. An empty chunk such as IEND still gets a checksum over
  // its four type bytes.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

// Pixels are rows of RGBA bytes from the top down, with colour not premultiplied by alpha, as the
// PNG encoder expects.
struct Canvas {
  int w, h;
  std::vector<std::uint8_t> px;
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0) {}
  // Puts a colour over the existing pixel. Points outside the canvas are dropped, so shapes may
  // overhang its edges. Dividing by the resulting alpha keeps colour independent of coverage: red
  // at alpha 0.5 on an empty pixel stores red 255 and alpha 127.
  void Blend(int x, int y, float r, float g, float b, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    const float da = p[3] / 255.f, oa = a + da * (1 - a);
    auto mix = [&](int i, float c) {
      p[i] = static_cast<std::uint8_t>(std::clamp((c * a + p[i] / 255.f * da * (1 - a)) / std::max(oa, 1e-6f), 0.f, 1.f) * 255.f);
    };
    mix(0, r), mix(1, g), mix(2, b);
    p[3] = static_cast<std::uint8_t>(oa * 255.f);
  }
  // A rounded rectangle filled with a vertical gradient from top to bottom colours.
  void RoundedGradient(float radius, const float top[3], const float bottom[3]) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The nearest point of the rectangle inset by the radius; the distance to it rounds only
        // the corners. With radius 28, pixel (0, 0) is about 38.9 away and stays clear, while a
        // pixel midway down the left edge is 27.5 away and is fully opaque. The radius must not
        // exceed half of either side, or the clamp bounds cross.
        const float cx = std::clamp(static_cast<float>(x) + 0.5f, radius, w - radius);
        const float cy = std::clamp(static_cast<float>(y) + 0.5f, radius, h - radius);
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        const float a = std::clamp(radius - d + 0.5f, 0.f, 1.f);
        const float t = static_cast<float>(y) / static_cast<float>(h - 1);
        Blend(x, y, top[0] + (bottom[0] - top[0]) * t, top[1] + (bottom[1] - top[1]) * t,
              top[2] + (bottom[2] - top[2]) * t, a);
      }
  }
  // A ball with a light spot, like a game piece.
  void Ball(float cx, float cy, float radius, const float c[3]) {
    for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
      for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        const float a = std::clamp(radius - d + 0.5f, 0.f, 1.f);
        // Brightness falls from 1 at the top of the ball to 0.75 at the bottom.
        const float shade = 0.75f + 0.25f * (1 - (y + 0.5f - (cy - radius)) / (2 * radius));
        Blend(x, y, c[0] * shade, c[1] * shade, c[2] * shade, a);
        // The highlight sits up and to the left and fades linearly from alpha 0.7 to nothing. For
        // radius 32 its centre is 11.2 left and 12.8 up, and it reaches 8.96 pixels, so it stays
        // inside the ball.
        const float hd = std::hypot(x + 0.5f - (cx - radius * 0.35f), y + 0.5f - (cy - radius * 0.4f));
        Blend(x, y, 1, 1, 1, std::clamp((radius * 0.28f - hd) / (radius * 0.28f), 0.f, 1.f) * 0.7f);
      }
  }
  // A white "play" triangle in a dark disc.
  void PlayMark(float cx, float cy, float radius) {
    const float dark[3] = {0.22f, 0.1f, 0.38f};
    Ball(cx, cy, radius, dark);
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y)
      for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
        // Coordinates relative to the disc, so the mark scales with the radius. Right of u = 0.5
        // the height limit turns negative, which ends the triangle without a separate test.
        const float u = (x + 0.5f - cx) / radius, v = (y + 0.5f - cy) / radius;
        // Triangle with its corners at (-0.3, -0.45), (-0.3, 0.45), (0.5, 0).
        const bool inside = u >= -0.3f && std::abs(v) <= 0.45f * (0.5f - u) / 0.8f;
        if (inside) Blend(x, y, 1, 1, 1, 1);
      }
  }
  std::vector<std::uint8_t> Png() const { return EncodeRgbaPng(w, h, px); }
};

const float kPieces[6][3] = {{0.93f, 0.26f, 0.3f}, {0.98f, 0.62f, 0.16f}, {0.98f, 0.86f, 0.22f},
                             {0.3f, 0.8f, 0.36f},  {0.25f, 0.56f, 0.95f}, {0.66f, 0.36f, 0.9f}};

void Palette(int variant, float top[3], float bottom[3]) {
  const float tops[3][3] = {{0.99f, 0.55f, 0.72f}, {0.45f, 0.78f, 0.98f}, {0.6f, 0.9f, 0.55f}};
  const float bottoms[3][3] = {{0.62f, 0.3f, 0.86f}, {0.2f, 0.38f, 0.85f}, {0.16f, 0.6f, 0.45f}};
  // The second modulo brings negative variants into range: -1 gives -1, then 2, and so picks the
  // last palette.
  const int i = ((variant % 3) + 3) % 3;
  std::copy(tops[i], tops[i] + 3, top);
  std::copy(bottoms[i], bottoms[i] + 3, bottom);
}

}  // namespace

// The buffer must hold at least width * height * 4 bytes, since rows are copied without a size
// check.
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  PutU32(ihdr, static_cast<std::uint32_t>(width));
  PutU32(ihdr, static_cast<std::uint32_t>(height));
  // Eight bits per channel, colour type 6 (RGBA), and no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * height);
  for (int y = 0; y < height; ++y) {
    // Each row begins with its filter type; 0 means the bytes are stored unfiltered.
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + static_cast<long>(stride * y), rgba.begin() + static_cast<long>(stride * (y + 1)));
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> z(size);
  compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
  // The buffer was sized for the worst case, so it is cut to the length zlib reported before
  // becoming chunk data.
  z.resize(size);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

std::vector<std::uint8_t> PromotionBannerPng(int variant) {
  Canvas c(660, 168);
  float top[3], bottom[3];
  Palette(variant, top, bottom);
  c.RoundedGradient(28, top, bottom);
  for (int i = 0; i < 6; ++i) {
    // The balls zigzag between y = 70 and y = 98. The last one ends at x = 482, clear of the play
    // disc that starts at 516.
    const float x = 70.f + 76.f * static_cast<float>(i), y = 84.f + (i % 2 == 0 ? -14.f : 14.f);
    c.Ball(x, y, 32, kPieces[(i + variant) % 6]);
  }
  c.PlayMark(570, 84, 54);
  return c.Png();
}

std::vector<std::uint8_t> PromotionPopupPng(int variant) {
  Canvas c(560, 640);
  float top[3], bottom[3];
  Palette(variant, top, bottom);
  c.RoundedGradient(36, top, bottom);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col)
      c.Ball(80.f + 100.f * static_cast<float>(col), 90.f + 100.f * static_cast<float>(row), 40,
             kPieces[(row * 2 + col + variant) % 6]);
  c.PlayMark(280, 530, 72);
  return c.Png();
}

std::vector<std::uint8_t> PromotionIconPng(int variant) {
  Canvas c(128, 128);
  float top[3], bottom[3];
  Palette(variant, top, bottom);
  c.RoundedGradient(24, top, bottom);
  c.PlayMark(64, 64, 40);
  return c.Png();
}

// Returns 64 lowercase digits, high half of each byte first.
std::string Sha256Hex(const std::string& bytes) {
  unsigned char d[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), d);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : d) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

std::map<std::string, std::string> SamplePacks() {
  const auto banner = PromotionBannerPng(1), popup = PromotionPopupPng(2);
  return {
      {"common", pack::Write({{"palette.txt", "red orange yellow green blue purple"},
                              {"banner.png", std::string(banner.begin(), banner.end())}})},
      {"common.hd", pack::Write({{"palette.txt", "red orange yellow green blue purple (hd)"},
                                 {"banner.png", std::string(popup.begin(), popup.end())}})},
      {"episode_02", pack::Write({{"episode.json", R"({"episode":2,"levels":[21,40]})"}})},
      {"episode_03", pack::Write({{"episode.json", R"({"episode":3,"levels":[41,60]})"}})},
  };
}

// Keys must match the names in SamplePacks exactly, because ManifestPack looks dependencies up by
// pack name.
std::map<std::string, std::vector<std::string>> SamplePackDependencies() {
  return {{"episode_02", {"common"}}, {"episode_03", {"common", "episode_02"}}};
}

// Lists the packs in name order. A pack without dependencies gets an empty array, and a dependency
// entry whose key names no pack is left out. The hash covers the whole packed file, so it must be
// made again whenever a pack's bytes change.
std::string ManifestPack(const std::map<std::string, std::string>& packs,
                         const std::map<std::string, std::vector<std::string>>& dependencies) {
  nlohmann::ordered_json list = nlohmann::ordered_json::object();
  for (const auto& [name, bytes] : packs) {
    nlohmann::ordered_json e = {{"hash", Sha256Hex(bytes)}, {"dependencies", nlohmann::ordered_json::array()}};
    if (auto it = dependencies.find(name); it != dependencies.end())
      for (const auto& d : it->second) e["dependencies"].push_back(d);
    list[name] = e;
  }
  return pack::Write({{"manifest.json", nlohmann::ordered_json({{"bundles", list}}).dump()}});
}

}  // namespace zoble::tools

#include "engine/render/WindowScaler.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define ZOBLE_SCALER_AVX2 1
#endif

namespace zoble::engine {

SDL_Rect CanvasViewport(int outW, int outH, int logicalW, int logicalH, float* scale) {
  float k = 1;
  SDL_Rect view{0, 0, 0, 0};
  if (outW > 0 && outH > 0 && logicalW > 0 && logicalH > 0) {
    const float want = static_cast<float>(logicalW) / static_cast<float>(logicalH);
    const float real = static_cast<float>(outW) / static_cast<float>(outH);
    if (std::fabs(want - real) < 0.0001f) {
      k = static_cast<float>(outW) / static_cast<float>(logicalW);
      view = SDL_Rect{0, 0, outW, outH};
    } else if (want > real) {
      k = static_cast<float>(outW) / static_cast<float>(logicalW);
      const int h = std::max(1, static_cast<int>(std::floor(static_cast<float>(logicalH) * k)));
      view = SDL_Rect{0, (outH - h) / 2, outW, h};
    } else {
      k = static_cast<float>(outH) / static_cast<float>(logicalH);
      const int w = std::max(1, static_cast<int>(std::floor(static_cast<float>(logicalW) * k)));
      view = SDL_Rect{(outW - w) / 2, 0, w, outH};
    }
  }
  if (scale) *scale = k;
  return view;
}

namespace {

// Two pixels mixed, `w` of the second out of 256, two bytes at a time, rounded to nearest.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, unsigned w) {
  const unsigned v = 256 - w;
  const std::uint32_t rb = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
  const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
  return rb | ag;
}

// Two runs of pixels mixed, `w` of the second out of 256, as Mix mixes each pair.
#if ZOBLE_SCALER_AVX2
size_t MixRowsAvx2(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, size_t n, unsigned w);
bool HasAvx2();
#endif

void MixRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, size_t n, unsigned w) {
  size_t i = 0;
#if ZOBLE_SCALER_AVX2
  if (HasAvx2()) i = MixRowsAvx2(a, b, out, n, w);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i wb = _mm_set1_epi16(static_cast<short>(w)), wa = _mm_set1_epi16(static_cast<short>(256 - w));
  for (; i + 4 <= n; i += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    // Each byte widened to 16 bits: a * (256 - w) + b * w + 128 stays under 65536.
    const __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                                   _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb)), half);
    const __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                                   _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb)), half);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
  }
#endif
  for (; i < n; ++i) out[i] = Mix(a[i], b[i], w);
}

#if ZOBLE_SCALER_AVX2
bool HasAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

// MixRows eight pixels at a time.
__attribute__((target("avx2"))) size_t MixRowsAvx2(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, size_t n,
                                                   unsigned w) {
  const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128);
  const __m256i wb = _mm256_set1_epi16(static_cast<short>(w)), wa = _mm256_set1_epi16(static_cast<short>(256 - w));
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i lo = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pa, zero), wa),
                                                         _mm256_mullo_epi16(_mm256_unpacklo_epi8(pb, zero), wb)), half);
    const __m256i hi = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pa, zero), wa),
                                                         _mm256_mullo_epi16(_mm256_unpackhi_epi8(pb, zero), wb)), half);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8)));
  }
  return i;
}
#endif

}  // namespace

void WindowScaler::Taps(int canvas, int out, std::vector<Tap>& taps) {
  taps.resize(static_cast<size_t>(out));
  const double step = static_cast<double>(canvas) / out;
  for (int o = 0; o < out; ++o) {
    // The output pixel's centre, in canvas pixels, between the centres of the two it mixes.
    const double u = std::max(0.0, (o + 0.5) * step - 0.5);
    int at = static_cast<int>(u);
    unsigned weight = static_cast<unsigned>(std::lround((u - at) * 256));
    if (weight >= 256) ++at, weight = 0;
    if (at >= canvas - 1) at = canvas - 1, weight = 0;
    taps[static_cast<size_t>(o)] = Tap{at, at < canvas - 1 ? 1 : 0, weight};
  }
}

void WindowScaler::Resize(int canvasW, int canvasH, int outW, int outH) {
  if (canvasW == canvasW_ && canvasH == canvasH_ && outW == outW_ && outH == outH_) return;
  canvasW_ = canvasW;
  canvasH_ = canvasH;
  outW_ = outW;
  outH_ = outH;
  Taps(canvasW, outW, cols_);
  Taps(canvasH, outH, rows_);
  colWeights_.resize(cols_.size());
  for (size_t i = 0; i < cols_.size(); ++i) {
    // The first pixel's share in the four low lanes, the second's in the four high ones; a pixel at
    // the edge mixes itself with weight 0 for the neighbour it has not.
    const auto w = static_cast<std::uint16_t>(cols_[i].weight);
    for (int k = 0; k < 4; ++k) {
      colWeights_[i][k] = static_cast<std::uint16_t>(256 - w);
      colWeights_[i][k + 4] = w;
    }
  }
  // Four output pixels at a time where the eight canvas pixels they mix lie within eight from the
  // first (a window no smaller than about half the canvas, or larger than it).
  groups_.assign(cols_.size() / 4, Group{});
  for (size_t g = 0; g < groups_.size(); ++g) {
    Group& q = groups_[g];
    const Tap* t = cols_.data() + 4 * g;
    q.base = t[0].at;
    q.near = t[3].at + t[3].next - q.base < 8;
    for (int k = 0; k < 4; ++k) {
      q.index[2 * k] = t[k].at - q.base;
      q.index[2 * k + 1] = t[k].at + t[k].next - q.base;
    }
    // Pixels 0 and 2 in the two halves of one register, 1 and 3 in another.
    for (int k = 0; k < 4; ++k) {
      const auto share = [&](int px, int lane) {
        q.weights[px % 2][lane * 8 + k] = static_cast<std::uint16_t>(256 - t[px].weight);
        q.weights[px % 2][lane * 8 + 4 + k] = static_cast<std::uint16_t>(t[px].weight);
      };
      share(0, 0);
      share(2, 1);
      share(1, 0);
      share(3, 1);
    }
  }
}

SDL_Rect WindowScaler::Covering(const SDL_Rect& canvas) const {
  // An output pixel mixes canvas pixels `at` and `at + next`; both grow with the output position.
  const auto range = [](const std::vector<Tap>& taps, int from, int to, int& first, int& end) {
    first = static_cast<int>(std::partition_point(taps.begin(), taps.end(), [from](const Tap& t) { return t.at + t.next < from; }) - taps.begin());
    end = static_cast<int>(std::partition_point(taps.begin(), taps.end(), [to](const Tap& t) { return t.at < to; }) - taps.begin());
  };
  if (canvas.w <= 0 || canvas.h <= 0) return SDL_Rect{0, 0, 0, 0};
  int x0, x1, y0, y1;
  range(cols_, canvas.x, canvas.x + canvas.w, x0, x1);
  range(rows_, canvas.y, canvas.y + canvas.h, y0, y1);
  if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

void WindowScaler::Scale(const std::uint32_t* from, int fromPitch, std::uint32_t* to, int toPitch, const SDL_Rect& part) {
  if (part.w <= 0 || part.h <= 0) return;
  // Down the canvas first, over the canvas columns the part reads (a contiguous run, mixed four pixels
  // at a time), then across, one output pixel from two neighbours of that run.
  const Tap* cols = cols_.data() + part.x;
  const int c0 = cols[0].at, c1 = cols[part.w - 1].at + cols[part.w - 1].next + 1;
  const size_t span = static_cast<size_t>(c1 - c0);
  const auto line = [&](int y) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(from) + static_cast<ptrdiff_t>(y) * fromPitch) + c0;
  };
  // Eight more: a pixel at the edge mixes in its neighbour at weight 0, and pixels are read eight at a time.
  mid_.resize(span + 8);
  std::fill(mid_.begin() + static_cast<ptrdiff_t>(span), mid_.end(), 0u);
  for (int oy = part.y; oy < part.y + part.h; ++oy) {
    const Tap& t = rows_[static_cast<size_t>(oy)];
    const std::uint32_t* a = line(t.at);
    if (t.weight) MixRows(a, line(t.at + t.next), mid_.data(), span, t.weight);
    else std::copy(a, a + span, mid_.begin());
    const std::uint32_t* m = mid_.data();
    std::uint32_t* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(to) + static_cast<ptrdiff_t>(oy - part.y) * toPitch);
    int i = 0;
#if ZOBLE_SCALER_AVX2
    if (HasAvx2()) i = AcrossAvx2(m, c0, out, part.x, part.w);
#endif
#if defined(__SSE2__)
    // Two output pixels at a time: each pair of neighbours widened to 16 bits, weighted, summed.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i* weights = reinterpret_cast<const __m128i*>(colWeights_.data()) + part.x;
    for (; i + 2 <= part.w; i += 2) {
      const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + (cols[i].at - c0)));
      const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + (cols[i + 1].at - c0)));
      const __m128i w0 = _mm_mullo_epi16(_mm_unpacklo_epi8(p0, zero), _mm_loadu_si128(weights + i));
      const __m128i w1 = _mm_mullo_epi16(_mm_unpacklo_epi8(p1, zero), _mm_loadu_si128(weights + i + 1));
      const __m128i s0 = _mm_add_epi16(w0, _mm_srli_si128(w0, 8)), s1 = _mm_add_epi16(w1, _mm_srli_si128(w1, 8));
      const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(s0, s1), half);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(_mm_srli_epi16(sum, 8), zero));
    }
#endif
    for (; i < part.w; ++i) {
      const Tap& c = cols[i];
      out[i] = c.weight ? Mix(m[c.at - c0], m[c.at - c0 + c.next], c.weight) : m[c.at - c0];
    }
  }
}

#if ZOBLE_SCALER_AVX2
__attribute__((target("avx2"))) int WindowScaler::AcrossAvx2(const std::uint32_t* m, int c0, std::uint32_t* out, int x, int w) const {
  // Output columns x .. x + w - 1 from the mixed run `m` (canvas column c0 first). Up to the first
  // whole group and past the last one the caller goes on, from the first column not made here.
  int i = (4 - x % 4) % 4;
  if (i >= w) return 0;
  // The head is made by the caller only if nothing is made here: made one by one now instead.
  for (int k = 0; k < i; ++k) {
    const Tap& c = cols_[static_cast<size_t>(x + k)];
    out[k] = c.weight ? Mix(m[c.at - c0], m[c.at - c0 + c.next], c.weight) : m[c.at - c0];
  }
  const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128);
  for (; i + 4 <= w; i += 4) {
    const Group& q = groups_[static_cast<size_t>((x + i) / 4)];
    if (!q.near) {
      for (int k = i; k < i + 4; ++k) {
        const Tap& c = cols_[static_cast<size_t>(x + k)];
        out[k] = c.weight ? Mix(m[c.at - c0], m[c.at - c0 + c.next], c.weight) : m[c.at - c0];
      }
      continue;
    }
    const __m256i run = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + (q.base - c0)));
    // a0 b0 a1 b1 | a2 b2 a3 b3: each output pixel's two canvas pixels side by side.
    const __m256i pairs = _mm256_permutevar8x32_epi32(run, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q.index)));
    const __m256i even = _mm256_mullo_epi16(_mm256_unpacklo_epi8(pairs, zero), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q.weights[0])));
    const __m256i odd = _mm256_mullo_epi16(_mm256_unpackhi_epi8(pairs, zero), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q.weights[1])));
    const __m256i se = _mm256_add_epi16(even, _mm256_srli_si256(even, 8)), so = _mm256_add_epi16(odd, _mm256_srli_si256(odd, 8));
    const __m256i sum = _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(se, so), half), 8);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(sum, zero), 0x08);  // qwords 0 and 2
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(packed));
  }
  return i;
}
#endif

}  // namespace zoble::engine

#pragma once
// The canvas stretched onto a window of another size: a bilinear filter whose every output pixel depends
// only on its own place, so that redrawing a part of the output gives the pixels redrawing all of it
// gives, and a window is brought up to date only where the canvas changed.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace zoble::engine {

/// Where a canvas of `logicalW` x `logicalH` shows in an output of `outW` x `outH`, letter-boxed as
/// SDL's logical size places it: as large as fits, centred, its aspect kept; `scale` (when given) gets
/// output pixels per canvas pixel.
SDL_Rect CanvasViewport(int outW, int outH, int logicalW, int logicalH, float* scale = nullptr);

class WindowScaler {
 public:
  /// Sets the canvas and output sizes (the tables are made again only when they change).
  void Resize(int canvasW, int canvasH, int outW, int outH);
  int OutWidth() const { return outW_; }
  int OutHeight() const { return outH_; }
  /// The output pixels whose colour depends on canvas pixels inside `canvas` (output coordinates,
  /// empty when none).
  SDL_Rect Covering(const SDL_Rect& canvas) const;
  /// Writes the output pixels of `part` (output coordinates, inside the output) from 32-bit canvas
  /// pixels; `to` points at the part's first pixel. Each of the four bytes is filtered alike.
  void Scale(const std::uint32_t* from, int fromPitch, std::uint32_t* to, int toPitch, const SDL_Rect& part);

 private:
  struct Tap {
    int at;     ///< the first of the two canvas pixels (the second is the next, or itself at the edge)
    int next;   ///< the offset to the second: 0 or 1
    unsigned weight;  ///< of the second, out of 256
  };
  static void Taps(int canvas, int out, std::vector<Tap>& taps);
  int canvasW_ = 0, canvasH_ = 0, outW_ = 0, outH_ = 0;
  std::vector<Tap> cols_, rows_;
  std::vector<std::array<std::uint16_t, 8>> colWeights_;  ///< each column's two weights, four lanes each
  // Four output columns made at once: where their canvas pixels lie from `base`, and their weights.
  struct Group {
    int base = 0;
    bool near = false;  ///< all eight within eight pixels from `base`
    std::int32_t index[8] = {};
    std::uint16_t weights[2][16] = {};  ///< columns 0 and 2, then 1 and 3: the first's share, then the second's
  };
  std::vector<Group> groups_;
  int AcrossAvx2(const std::uint32_t* m, int c0, std::uint32_t* out, int x, int w) const;
  std::vector<std::uint32_t> mid_;  ///< two canvas rows mixed, for the output row being made
};

}  // namespace zoble::engine

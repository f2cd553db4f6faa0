/*
 * Writes bitmaps as PNG, to memory or to a file, and reads such PNGs back. Both ways out share
 * PngWriter, which takes rows one at a time, compresses them into a fixed buffer and hands
 * finished chunks to a sink, so the output target is just a callback. A false from the row source,
 * zlib or the sink stops the write and travels up to the caller. Decoding works on the whole file
 * at once: it gathers the compressed data, inflates it, then undoes the row filters from top to
 * bottom.
 */
#include "engine/render/Png.h"

#include <algorithm>

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "engine/Log.h"

namespace zoble::engine {

// The 0 for outside also is the value of a fully transparent black pixel, so the result alone
// can't tell them apart. With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
std::uint32_t Bitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v >> 24));
  out.push_back(std::uint8_t(v >> 16));
  out.push_back(std::uint8_t(v >> 8));
  out.push_back(std::uint8_t(v));
}

// The length counts the data alone, while the CRC covers type and data; hence `start` is taken
// after the length is written.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

namespace {

// Writes a PNG piece by piece: the rows are compressed as they come and sent out in IDAT chunks of at
// most kChunk bytes, so a screenshot costs a few buffers of that size rather than copies of the picture.
class PngWriter {
 public:
  static constexpr size_t kChunk = 64 * 1024;
  using Sink = std::function<bool(const std::uint8_t*, size_t)>;
  explicit PngWriter(Sink sink) : sink_(std::move(sink)), buf_(kChunk) {}
  // Runs after early returns too; `open_` keeps deflateEnd away from a stream that deflateInit
  // never set up.
  ~PngWriter() {
    if (open_) deflateEnd(&z_);
  }

  bool Write(const Bitmap& image) {
    const size_t stride = static_cast<size_t>(image.width) * 4;
    return Write(image.width, image.height, [&](int y, std::uint8_t* rgba) {
      std::memcpy(rgba, image.rgba.data() + stride * static_cast<size_t>(y), stride);
      return true;
    });
  }

  // Call this once per writer, as it starts the zlib stream that only the destructor ends.
  bool Write(int width, int height, const PngRowFn& rowFn) {
    std::vector<std::uint8_t> head(kSignature, kSignature + 8);
    std::vector<std::uint8_t> ihdr;
    PutU32(ihdr, static_cast<std::uint32_t>(width));
    PutU32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.push_back(8);  // bit depth
    ihdr.push_back(6);  // colour type RGBA
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    PutChunk(head, "IHDR", ihdr);
    if (!sink_(head.data(), head.size())) return false;
    // zlib's fastest level keeps screenshots cheap: they are read back by tools, not shipped.
    if (deflateInit(&z_, Z_BEST_SPEED) != Z_OK) return false;
    open_ = true;
    // Every row gets filter type 0 (none).
    std::vector<std::uint8_t> row(1 + static_cast<size_t>(width) * 4, 0);
    // The callback fills the bytes after row[0], so the filter byte stays 0. One buffer serves all
    // rows because Deflate returns only when zlib has taken the whole input.
    for (int y = 0; y < height; ++y) {
      if (!rowFn(y, row.data() + 1) || !Deflate(row.data(), row.size(), Z_NO_FLUSH)) return false;
    }
    if (!Deflate(nullptr, 0, Z_FINISH) || !Emit()) return false;
    std::vector<std::uint8_t> tail;
    PutChunk(tail, "IEND", {});
    return sink_(tail.data(), tail.size());
  }

 private:
  // Only Z_STREAM_ERROR is fatal: after a full buffer has been emitted, the next round may have no
  // work left and get Z_BUF_ERROR, which is harmless. Without Z_FINISH the loop ends when the
  // input is used up and output space remains; with it, at Z_STREAM_END.
  bool Deflate(const std::uint8_t* data, size_t size, int flush) {
    z_.next_in = const_cast<Bytef*>(data);
    z_.avail_in = static_cast<uInt>(size);
    for (;;) {
      z_.next_out = buf_.data() + used_;
      z_.avail_out = static_cast<uInt>(buf_.size() - used_);
      const int rc = deflate(&z_, flush);
      if (rc == Z_STREAM_ERROR) return false;
      used_ = buf_.size() - z_.avail_out;
      if (used_ == buf_.size() && !Emit()) return false;
      if (flush == Z_FINISH ? rc == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out > 0)) return true;
    }
  }
  // Sends what is compressed so far as one IDAT chunk.
  bool Emit() {
    // Nothing is pending when the last compressed byte exactly filled the buffer and Deflate
    // already sent it.
    if (used_ == 0) return true;
    std::vector<std::uint8_t> chunk;
    chunk.reserve(used_ + 12);
    PutU32(chunk, static_cast<std::uint32_t>(used_));
    chunk.insert(chunk.end(), {'I', 'D', 'A', 'T'});
    chunk.insert(chunk.end(), buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(used_));
    PutU32(chunk, static_cast<std::uint32_t>(crc32(0L, chunk.data() + 4, static_cast<uInt>(used_ + 4))));
    used_ = 0;
    return sink_(chunk.data(), chunk.size());
  }

  Sink sink_;
  z_stream z_{};
  bool open_ = false;
  std::vector<std::uint8_t> buf_;
  size_t used_ = 0;
};

// Write(const Bitmap&) copies rows without bounds checks, so both callers test this first. The
// sizes are multiplied as size_t, since a large picture's byte count can exceed an int.
bool WellFormed(const Bitmap& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& image) {
  std::vector<std::uint8_t> out;
  if (!WellFormed(image)) return out;
  PngWriter w([&out](const std::uint8_t* p, size_t n) {
    out.insert(out.end(), p, p + n);
    return true;
  });
  // A partial PNG is dropped, so an empty result means failure.
  if (!w.Write(image)) out.clear();
  return out;
}

namespace {

// Opens the file and lets `write` send the PNG into it; false, with one error line, when either fails.
template <class WriteFn>
bool WritePngFile(const std::string& path, WriteFn&& write) {
  std::ofstream f(path, std::ios::binary);
  if (!f) {
    Debug::LogError("cannot open " + path + " for writing");
    return false;
  }
  PngWriter w([&f](const std::uint8_t* p, size_t n) {
    f.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
    return static_cast<bool>(f);
  });
  // Flushing here brings out errors of data still buffered in the stream, which the destructor
  // would swallow.
  if (!write(w) || !f.flush()) {
    Debug::LogError("cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const Bitmap& image) {
  if (!WellFormed(image)) {
    Debug::LogError("cannot write PNG " + path + ": empty or malformed image");
    return false;
  }
  return WritePngFile(path, [&](PngWriter& w) { return w.Write(image); });
}

bool WritePng(const std::string& path, int width, int height, const PngRowFn& row) {
  // An empty std::function would throw when called, so it is refused before the file is opened and
  // truncated.
  if (width <= 0 || height <= 0 || !row) {
    Debug::LogError("cannot write PNG " + path + ": empty picture");
    return false;
  }
  return WritePngFile(path, [&](PngWriter& w) { return w.Write(width, height, row); });
}

bool DecodePng(const std::vector<std::uint8_t>& bytes, Bitmap& out, int maxSide) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
  size_t pos = 8;
  int w = 0, h = 0, colourType = 0;
  std::vector<std::uint8_t> idat;
  // Each chunk has 12 bytes around its data: length, type and CRC, 4 each.
  while (pos + 12 <= bytes.size()) {
    std::uint32_t len = GetU32(&bytes[pos]);
    if (pos + 12 + len > bytes.size()) return false;
    const char* type = reinterpret_cast<const char*>(&bytes[pos + 4]);
    const std::uint8_t* data = &bytes[pos + 8];
    if (std::memcmp(type, "IHDR", 4) == 0 && len >= 13) {
      w = static_cast<int>(GetU32(data));
      h = static_cast<int>(GetU32(data + 4));
      if (data[8] != 8 || data[12] != 0) return false;
      colourType = data[9];
      if (colourType != 6 && colourType != 2) return false;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The IDAT chunks are pieces of a single zlib stream: 150000 compressed bytes arrive as
      // 65536, 65536 and 18928, and inflate only once joined.
      idat.insert(idat.end(), data, data + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    pos += 12 + len;
  }
  // Also catches a file without IHDR, where both sizes are still 0. A larger `maxSide` doesn't
  // lift the limit of 16384.
  if (w <= 0 || h <= 0 || w > std::min(maxSide, 16384) || h > std::min(maxSide, 16384)) return false;
  const int bpp = colourType == 6 ? 4 : 3;
  const size_t stride = static_cast<size_t>(w) * bpp;
  std::vector<std::uint8_t> raw((stride + 1) * h);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // Each row is its filter byte plus `stride` bytes; data for fewer or more rows than the header
  // promises is refused.
  if (uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())) != Z_OK || rawSize != raw.size())
    return false;
  std::vector<std::uint8_t> cur(stride), prev(stride, 0);
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = &raw[(stride + 1) * y];
    const int filter = row[0];
    for (size_t i = 0; i < stride; ++i) {
      // Neighbours are already decoded bytes: `a` one pixel left, `b` above, `c` above left, with
      // 0 beyond the left or top edge.
      int a = i >= static_cast<size_t>(bpp) ? cur[i - bpp] : 0;
      int b = prev[i];
      int c = i >= static_cast<size_t>(bpp) ? prev[i - bpp] : 0;
      int x = row[1 + i];
      switch (filter) {
        case 0: break;
        case 1: x += a; break;
        case 2: x += b; break;
        case 3: x += (a + b) / 2; break;
        case 4: {
          // Picks the neighbour closest to a + b - c, ties going to a, then b. For a = 10, b = 20,
          // c = 10, p is 20, the distances are 10, 0 and 10, and b wins.
          int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          x += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
          break;
        }
        default: return false;
      }
      // The sum wraps modulo 256, as the filters require: 250 + 10 gives 4.
      cur[i] = static_cast<std::uint8_t>(x);
    }
    for (int px = 0; px < w; ++px) {
      std::uint8_t* d = &out.rgba[(static_cast<size_t>(y) * w + px) * 4];
      d[0] = cur[px * bpp];
      d[1] = cur[px * bpp + 1];
      d[2] = cur[px * bpp + 2];
      d[3] = bpp == 4 ? cur[px * bpp + 3] : 255;
    }
    // The finished row becomes the row above for the next pass. The old bytes now in `cur` do no
    // harm, as each is overwritten before it is read.
    std::swap(cur, prev);
  }
  return true;
}

}  // namespace zoble::engine

#pragma once
// The file format of a content pack: "ZPK1", the number of entries, then for each entry its name and
// its bytes, every length a 32-bit little-endian number. Header-only and free of the engine, so the
// local game server writes packs with the same code the game reads them with.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zoble::pack {

/// At most this many entries, and names of at most this many bytes.
constexpr std::uint32_t kMaxEntries = 4096;
constexpr std::uint32_t kMaxNameBytes = 256;

inline void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

/// A pack of the named entries, in their order.
inline std::string Write(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out = "ZPK1";
  PutU32(out, static_cast<std::uint32_t>(entries.size()));
  for (const auto& [name, bytes] : entries) {
    PutU32(out, static_cast<std::uint32_t>(name.size()));
    out += name;
    PutU32(out, static_cast<std::uint32_t>(bytes.size()));
    out += bytes;
  }
  return out;
}

/// Reads a pack; false for anything that is not a whole pack (a length past the end, too many entries,
/// an over-long or empty name, a name twice, bytes after the last entry).
inline bool Read(const std::string& data, std::map<std::string, std::string>& out) {
  out.clear();
  size_t pos = 0;
  auto u32 = [&](std::uint32_t& v) {
    if (data.size() - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[pos + i])) << (8 * i);
    pos += 4;
    return true;
  };
  if (data.size() < 8 || data.compare(0, 4, "ZPK1") != 0) return false;
  pos = 4;
  std::uint32_t count = 0;
  if (!u32(count) || count > kMaxEntries) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t nameLen = 0, len = 0;
    if (!u32(nameLen) || nameLen == 0 || nameLen > kMaxNameBytes || data.size() - pos < nameLen) return false;
    std::string name = data.substr(pos, nameLen);
    pos += nameLen;
    if (!u32(len) || data.size() - pos < len) return false;
    if (!out.emplace(std::move(name), data.substr(pos, len)).second) return false;
    pos += len;
  }
  if (pos != data.size()) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace zoble::pack

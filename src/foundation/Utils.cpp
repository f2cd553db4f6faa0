/*
 * Small stateless conversions for directions, footprints, texts and times, apart from one static
 * string in the currency text. Input outside the expected range yields a neutral value, an empty
 * table or a clamped result instead of an error. The three footprint methods share one table,
 * whose order has to match the enum.
 */
#include "foundation/Utils.h"

#include <climits>
#include <cmath>
#include <cstdio>


namespace zoble {
namespace {

std::string Pad2(long long v) {
  char buf[32];
  // The sign is written apart so that the digits still get two places: -5 becomes "-05", where a
  // plain %02 would give "-5".
  std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
  return buf;
}

struct FootprintDims {
  int w, h;
};
// Entry i belongs to the enum value i + 1, so reordering the table changes what every size means.
constexpr FootprintDims kFootprints[] = {{1, 2}, {2, 1}, {2, 4}, {4, 2}, {3, 6}, {6, 3}, {4, 8}, {8, 4}};

}  // namespace

Side Utils::MirrorSide(Side side) {
  switch (side) {
    case Side::Top: return Side::Bottom;
    case Side::Bottom: return Side::Top;
    case Side::Right: return Side::Left;
    case Side::Left: return Side::Right;
    case Side::TopRight: return Side::BottomLeft;
    case Side::BottomLeft: return Side::TopRight;
    case Side::TopLeft: return Side::BottomRight;
    case Side::BottomRight: return Side::TopLeft;
    default: return Side::Null;
  }
}

int Utils::SideOffsetX(Side side) {
  switch (side) {
    case Side::Right: case Side::TopRight: case Side::BottomRight: return 1;
    case Side::Left: case Side::TopLeft: case Side::BottomLeft: return -1;
    default: return 0;
  }
}

int Utils::SideOffsetY(Side side) {
  switch (side) {
    case Side::Top: case Side::TopRight: case Side::TopLeft: return 1;
    case Side::Bottom: case Side::BottomRight: case Side::BottomLeft: return -1;
    default: return 0;
  }
}

RescueGingerManSize Utils::GetRescueGingerManSize(int w, int h) {
  // For 4 x 2 the match is at index 3, which gives the enum value 4. The bound 8 is the table's
  // length and has to grow with it.
  for (int i = 0; i < 8; ++i)
    if (kFootprints[i].w == w && kFootprints[i].h == h) return static_cast<RescueGingerManSize>(i + 1);
  return RescueGingerManSize::Null;
}

int Utils::GetRescueGingerManSizeWidth(RescueGingerManSize size) {
  int s = static_cast<int>(size);
  // The range test keeps Null and unknown values from indexing outside the table.
  return s >= 1 && s <= 8 ? kFootprints[s - 1].w : 0;
}

int Utils::GetRescueGingerManSizeHeight(RescueGingerManSize size) {
  int s = static_cast<int>(size);
  return s >= 1 && s <= 8 ? kFootprints[s - 1].h : 0;
}

std::string Utils::GetCurrencyNumberString(int value) {
  static std::string tempStringBuilder;
  tempStringBuilder.clear();
  // Widened first, because negating INT_MIN as an int would overflow.
  long long v = value;
  const bool negative = v < 0;
  if (negative) v = -v;
  std::string digits = std::to_string(v);
  if (negative) tempStringBuilder += '-';
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes in where the digits still to come form whole groups of three: in 1234567 that
    // is before index 1 (6 left) and index 4 (3 left).
    if (i > 0 && (n - i) % 3 == 0) tempStringBuilder += ',';
    tempStringBuilder += digits[i];
  }
  return tempStringBuilder;
}

std::string Utils::GetTimeFormat(int seconds) {
  const long long s = seconds;
  if (s < 3600) return Pad2(s / 60) + ":" + Pad2(s % 60);
  if (s < 86400) return Pad2(s / 3600) + ":" + Pad2(s % 3600 / 60) + ":" + Pad2(s % 60);
  // 90061 seconds give "1d:01:01:01".
  return std::to_string(s / 86400) + "d:" + Pad2(s % 86400 / 3600) + ":" + Pad2(s % 3600 / 60) + ":" + Pad2(s % 60);
}

nlohmann::ordered_map<std::string, nlohmann::ordered_json> Utils::JsonToDict(std::string_view text) {
  nlohmann::ordered_map<std::string, nlohmann::ordered_json> out;
  // With exceptions turned off, a malformed text comes back as a discarded value, which the next
  // line tests.
  auto j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return out;
  for (auto& [k, v] : j.items()) out[k] = v;
  return out;
}

std::chrono::system_clock::time_point Utils::UnixTimeStampToDateTime(double seconds) {
  using namespace std::chrono;
  // Keep far-off values inside the clock's range instead of overflowing it.
  constexpr double kLimit = 9.0e9;
  // NaN fails both limit comparisons below, so it has to be replaced before them.
  if (std::isnan(seconds)) seconds = 0;
  if (seconds > kLimit) seconds = kLimit;
  if (seconds < -kLimit) seconds = -kLimit;
  return system_clock::time_point(duration_cast<system_clock::duration>(duration<double>(seconds)));
}

int Utils::ClampToInt(std::int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace zoble

/*
 * Reports skipped level text items and supplies random numbers, each through a MapData hook when
 * one is set and otherwise through a fallback chosen at build time. TextIssues keeps the first
 * skipped item and a count, and its destructor calls Flush, which sends a single summary to Log.
 */
#include "leveldata/LevelText.h"

#include "leveldata/MapData.h"

#ifdef ZOBLE_LEVELDATA_WITHOUT_ENGINE
// Stand-alone builds of the level text readers (the fuzz targets) carry no engine.
#include <iostream>
#include <random>
#else
#include "engine/Log.h"
#include "engine/Time.h"
#endif

namespace zoble::leveltext {

std::string TextIssues::Printable(std::string_view item) {
  // The text comes from outside: keep the log line short and free of control characters.
  constexpr std::size_t kMax = 40;
  std::string out;
  for (std::size_t i = 0; i < item.size() && i < kMax; ++i) {
    // Made unsigned so that bytes from 0x80 up compare as large values; they become '?' too.
    unsigned char c = static_cast<unsigned char>(item[i]);
    out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  if (item.size() > kMax) out += "...";
  return out;
}

void TextIssues::Flush() {
  if (count_ == 0) return;
  std::string msg = "Level text ";
  msg += field_;
  msg += " (level " + std::to_string(gid_);
  if (mid_ > 0) msg += ", board " + std::to_string(mid_);
  msg += "): " + std::to_string(count_) + (count_ == 1 ? " item" : " items") + " outside the format skipped; first \"" +
         first_ + "\": " + why_;
  Log(msg);
  // Cleared so that another flush stays silent.
  count_ = 0;
}

void Log(const std::string& message) {
  if (MapData::hooks.log) {
    MapData::hooks.log(message);
    return;
  }
#ifdef ZOBLE_LEVELDATA_WITHOUT_ENGINE
  std::cerr << "[leveldata] " << message << '\n';
#else
  engine::Debug::LogWarning(message);
#endif
}

int RandomBelow(int n) {
  if (n <= 0) return 0;
  if (MapData::hooks.randomBelow) {
    int v = MapData::hooks.randomBelow(n);
    // A hook's answer outside 0..n-1 becomes 0, so callers can index with the result.
    return v >= 0 && v < n ? v : 0;
  }
#ifdef ZOBLE_LEVELDATA_WITHOUT_ENGINE
  // The fixed seed repeats the same sequence in each run.
  static std::mt19937 gen(12345);
  return std::uniform_int_distribution<int>(0, n - 1)(gen);
#else
  return engine::Random::Range(0, n);
#endif
}

}  // namespace zoble::leveltext

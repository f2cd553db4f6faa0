#pragma once
// Shared by the fuzz targets: input splitting and the checks every read board must pass.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/Utils.h"
#include "leveldata/LevelText.h"
#include "leveldata/MapData.h"

namespace zoble::fuzz {

/// What a target returns for an input that reaches none of the code it is for; the fuzzer keeps such
/// inputs out of its corpus, and the seed replay fails on a seed that returns it.
inline constexpr int kReject = -1;

inline void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

/// Splits the input at newlines into up to `count` fields (missing fields stay empty).
inline std::vector<std::string> Fields(const uint8_t* data, size_t size, size_t count) {
  std::vector<std::string> out(count);
  size_t f = 0;
  for (size_t i = 0; i < size && f < count; ++i) {
    if (data[i] == '\n') ++f;
    else out[f] += static_cast<char>(data[i]);
  }
  return out;
}

/// What board construction and play rely on: every value the reader stored lies inside the model.
inline void CheckBoard(const MapBoardData& b) {
  auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < b.width && y < b.height; };
  for (int x = 0; x < b.width; ++x)
    for (int y = 0; y < b.height; ++y) {
      Require(b.chips(x, y) >= -1 && b.chips(x, y) <= 9 && b.chips(x, y) != 7 && b.chips(x, y) != 8, "piece colour");
      Require(static_cast<int>(b.powerUps(x, y)) >= 0 && static_cast<int>(b.powerUps(x, y)) <= 13, "power");
      Require(static_cast<int>(b.blocks(x, y)) >= 0 && static_cast<int>(b.blocks(x, y)) < kBlockTypeCount, "block");
      const auto size = b.rescueGinerManSize(x, y);
      if (size != RescueGingerManSize::Null) {
        Require(x + Utils::GetRescueGingerManSizeWidth(size) <= b.width, "footprint width");
        Require(y - Utils::GetRescueGingerManSizeHeight(size) + 1 >= 0, "footprint height");
      }
      Require(b.tunnel(x, y) >= 0 && b.tunnel(x, y) <= 9, "tunnel");
      Require(b.rockCandyTile(x, y) >= 0 && b.rockCandyTile(x, y) <= 2, "rock candy");
    }
  for (const auto& [pos, next] : b.dicRailNextPosition) {
    Require(on(pos.x, pos.y) && on(next.x, next.y), "rail");
    Require(b.rail(pos.x, pos.y), "rail mark");
  }
  for (const auto& [pos, list] : b.dicGeneratorDropBlock) {
    Require(on(pos.x, pos.y), "generator cell");
    for (const auto& d : list->dropBlocks) Require(d.chipColor >= 0 && d.chipColor <= 6, "drop colour");
  }
  for (const auto& [pos, list] : b.dicGeneratorSpecialDropBlock) {
    Require(on(pos.x, pos.y), "weighted generator cell");
    for (const auto& d : list->dropBlocks) {
      Require(d.chipColor >= 0 && d.chipColor <= 6, "weighted colour");
      Require(d.prob >= 0 && d.prob <= leveltext::kMaxWeight, "weight");
    }
  }
  for (const auto& g : b.listMovingSlot) {
    for (auto [ax, ay] : {std::pair{g->startX, g->startY}, std::pair{g->targetX, g->targetY}}) {
      Require(on(ax, ay), "moving anchor");
      if (g->width > 0 && g->height > 0) Require(on(ax + g->width - 1, ay - g->height + 1), "moving area");
    }
  }
  for (const auto& g : b.listRotationSlot) {
    const int left = g->centerX - g->size / 2, bottom = g->centerY - g->size / 2;
    Require(on(g->centerX, g->centerY) && left >= 0 && bottom >= 0, "rotation area");
    Require(left + g->size <= b.width && bottom + g->size <= b.height, "rotation area");
  }
  for (int w : b.dropBlockProb) Require(w >= 0 && w <= leveltext::kMaxWeight, "colour weight");
  for (int v : {b.gateEnterX, b.gateExitX}) Require(v == -1 || (v >= 0 && v < b.width), "gate");
  for (int v : {b.gateEnterY, b.gateExitY}) Require(v == -1 || (v >= 0 && v < b.height), "gate");
  for (int v : {b.tutorial1X, b.tutorial1Y, b.tutorial2X, b.tutorial2Y}) Require(v >= -1 && v <= 8, "tutorial");
}

}  // namespace zoble::fuzz

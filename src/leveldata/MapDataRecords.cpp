/*
 * Writes generator drop lists and cell groups as level text, and keeps the play state of the
 * moving and rotating groups. A group is reset by InitForGamePlay, has its trigger cleared at each
 * turn start, and is marked when a crushed cell falls inside its rectangle. Coordinates and sizes
 * are joined without separators, so a field can only be told from its neighbour while each is a
 * single digit.
 */
#include "leveldata/MapDataRecords.h"

#include "leveldata/GeneratorSpecialSlots.h"
#include "leveldata/LevelTokens.h"
#include "leveldata/MapData.h"

#ifndef ZOBLE_LEVELDATA_WITHOUT_ENGINE
#include "engine/Engine.h"
#endif

namespace zoble {

namespace {
void ReturnEffects(std::vector<engine::Ref<engine::GameObject>>& effects) {
  // Take the list first: returning an object to its pool may run code that touches the group.
  auto list = std::move(effects);
  // A moved-from vector has no guaranteed content, so the clear makes the group's list certainly
  // empty before any pool code runs.
  effects.clear();
  for (auto& ref : list) {
    engine::GameObject* obj = ref.get();
    // A reference whose object is already gone yields null and is skipped.
    if (obj == nullptr) continue;
    if (MapData::hooks.despawnGamePlaying) {
      MapData::hooks.despawnGamePlaying(obj);
    } else {
#ifndef ZOBLE_LEVELDATA_WITHOUT_ENGINE
      engine::Destroy(obj);
#endif
    }
  }
}
}  // namespace

void MapDataMovingSlot::ClearEffects() { ReturnEffects(listEffects); }
void MapDataRotationSlot::ClearEffects() { ReturnEffects(listEffects); }

bool MapDataGeneratorDrop::IsAllRandomValue() const {
  for (const auto& d : dropBlocks)
    if (d.chipType != ChipType::SimpleChip || d.chipColor != 0) return false;
  return true;
}

std::string MapDataGeneratorDrop::GetJsonFormat() const {
  if (IsAllRandomValue()) return {};
  std::string out = std::to_string(generatorParseX) + std::to_string(generatorParseY) + "=";
  for (int i = 0; i < kCount; ++i) {
    if (i > 0) out += ':';
    const auto& d = dropBlocks[static_cast<std::size_t>(i)];
    // A random plain piece is written here as "0", because the token writer would give "N0", which
    // reads back as None. A list at x 3, y 8 with only its first entry set to colour 1 gives
    // "38=N1:0:0:0:0:0:0".
    if (d.chipType == ChipType::SimpleChip && d.chipColor == 0)
      out += '0';
    else
      leveltext::AppendChipToken(out, d.chipType, d.chipColor);
  }
  return out;
}

std::string MapDataGeneratorSpecialDrop::GetJsonFormat() const {
  std::string body;
  for (const auto& d : dropBlocks) {
    if (d.prob <= 0) continue;
    // Slots without weight are skipped, so the separator depends on the text so far and not on the
    // index.
    if (!body.empty()) body += ':';
    leveltext::AppendChipToken(body, d.chipType, d.chipColor);
    body += '-';
    body += std::to_string(d.prob);
  }
  if (body.empty()) return {};
  return "GS|" + std::to_string(generatorParseX) + std::to_string(generatorParseY) + "=" + body;
}

std::string MapDataMovingSlot::GetJsonFormat() const {
  return std::to_string(startX) + std::to_string(startY) + std::to_string(targetX) + std::to_string(targetY) + ":" +
         std::to_string(width) + std::to_string(height);
}

void MapDataMovingSlot::InitForGamePlay() {
  isTrigger = false;
  // A group left at its target end would otherwise be tested against the wrong rectangle in the
  // next play.
  isMoveReverse_ = false;
  ClearEffects();
}

void MapDataMovingSlot::CheckTriggerCrushSlot(int slotX, int slotY) {
  const int ax = isMoveReverse_ ? targetX : startX;
  const int ay = isMoveReverse_ ? targetY : startY;
  // The anchor is the top row and y grows upward: anchor (3,5) with width 2 and height 3 covers x
  // 3 to 4 and y 3 to 5. The trigger is only set here, so a later miss in the same turn keeps it.
  if (ax <= slotX && slotX < ax + width && ay - height < slotY && slotY <= ay) isTrigger = true;
}

std::string MapDataRotationSlot::GetJsonFormat() const {
  return std::to_string(centerX) + std::to_string(centerY) + ":" + std::to_string(size) + (isClockwork ? "C" : "R");
}

void MapDataRotationSlot::InitForGamePlay() {
  isTrigger = false;
  ClearEffects();
}

void MapDataRotationSlot::CheckTriggerCrushSlot(int slotX, int slotY) {
  const int a = centerX - size / 2;
  // An even size has no middle cell, so its top row is one lower. With centre (4,4), size 3 covers
  // 3 to 5 on both axes and size 2 covers 3 to 4.
  const int b = centerY + size / 2 - (isGrid ? 1 : 0);
  if (a <= slotX && slotX < a + size && b - size < slotY && slotY <= b) isTrigger = true;
}

}  // namespace zoble

#include "board/combination/BombPair.h"

namespace zoble {

namespace {
// ChipType values used by the table.
constexpr int kSimpleChip = 1, kSimpleBomb = 3, kRainbowBomb = 4, kHBomb = 6, kVBomb = 7, kCandyChip = 11;
}  // namespace

void BombPairTable::Add(int a, int b, int value) {
    // A later row of the same key keeps the first value, as a keyed table would refuse a duplicate.
    if (value_[a][b] < 0) {
        value_[a][b] = static_cast<int8_t>(value);
        value_[b][a] = static_cast<int8_t>(value);
    }
    ++rows_;
}

void BombPairTable::Initialize() {
    if (isInit_) return;
    Add(kSimpleBomb, kSimpleBomb, 30);
    Add(kVBomb, kVBomb, 31);
    Add(kHBomb, kHBomb, 31);
    Add(kHBomb, kVBomb, 31);
    Add(kVBomb, kSimpleBomb, 33);
    Add(kHBomb, kSimpleBomb, 32);
    Add(kRainbowBomb, kSimpleChip, 34);
    Add(kRainbowBomb, kRainbowBomb, 35);
    Add(kRainbowBomb, kSimpleBomb, 36);
    Add(kRainbowBomb, kHBomb, 37);
    Add(kRainbowBomb, kVBomb, 38);
    Add(kCandyChip, kCandyChip, 39);
    Add(kCandyChip, kHBomb, 41);
    Add(kCandyChip, kVBomb, 41);
    Add(kCandyChip, kSimpleBomb, 42);
    Add(kCandyChip, kRainbowBomb, 43);
    isInit_ = true;
}

void BombPairTable::ResetForTest() {
    for (auto& row : value_)
        for (auto& v : row) v = -1;
    rows_ = 0;
    isInit_ = false;
}

}  // namespace zoble

#pragma once
// The combination pair table: which two piece kinds set off which combination when swapped.
// Kept free of scene types so that the input, the move search and the swap can ask it cheaply.

#include <cstdint>

namespace zoble {

/// Order-free key of the pair table: (a, b) equals (b, a).
struct BombPair {
    int a = 0;  ///< a `ChipType` value
    int b = 0;  ///< a `ChipType` value

    BombPair() = default;
    BombPair(int pa, int pb) : a(pa), b(pb) {}

    bool Equals(const BombPair& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
    bool CompareTo(const BombPair& o) const { return Equals(o); }
    bool CompareTo(int pa, int pb) const { return Equals(BombPair(pa, pb)); }
    bool operator==(const BombPair& o) const { return Equals(o); }
    /// Sum of both kinds, so crossed keys hash alike.
    int GetHashCode() const { return a + b; }
};

/// The sixteen rows of the pair table, with the `SpawnStringBlockType` value of each combination template.
class BombPairTable {
public:
    static constexpr int kKinds = 16;  ///< `ChipType` None 0 .. Empty 15

    /// Fills the table once; further calls do nothing.
    static void Initialize();
    /// True after `Initialize`.
    static bool IsInit() { return isInit_; }
    /// Number of rows added (16 after `Initialize`).
    static int RowCount() { return rows_; }
    /// Whether (pa, pb) is a pair, in either order. False for every pair before `Initialize`.
    static bool Contains(int pa, int pb) {
        if (static_cast<unsigned>(pa) >= kKinds || static_cast<unsigned>(pb) >= kKinds) return false;
        return value_[pa][pb] >= 0;
    }
    /// The `SpawnStringBlockType` value of the pair's template, or -1 when it is no pair.
    static int Value(int pa, int pb) {
        if (static_cast<unsigned>(pa) >= kKinds || static_cast<unsigned>(pb) >= kKinds) return -1;
        return value_[pa][pb];
    }
    /// Empties the table (tests only).
    static void ResetForTest();

private:
    static void Add(int a, int b, int value);
    static inline bool isInit_ = false;
    static inline int rows_ = 0;
    static inline int8_t value_[kKinds][kKinds] = {
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
};

}  // namespace zoble

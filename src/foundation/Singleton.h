#pragma once
#include <cstddef>

namespace zoble {

/// A plain object made with T's default constructor on first use and never replaced.
template <class T>
class Singleton {
 public:
  /// The one instance of T for the whole run.
  static T& Instance() {
    static T s_Instance;
    return s_Instance;
  }
};

/// Equality and hash of the integer keys of enumeration-keyed tables (hash = the value).
class IntKeyComparer : public Singleton<IntKeyComparer> {
 public:
  bool Equals(int a, int b) const { return a == b; }
  std::size_t GetHashCode(int v) const { return static_cast<std::size_t>(static_cast<unsigned int>(v)); }

  /// Adapters so the comparer can serve a standard table.
  struct Hash {
    std::size_t operator()(int v) const { return Instance().GetHashCode(v); }
  };
  struct Equal {
    bool operator()(int a, int b) const { return Instance().Equals(a, b); }
  };
};

}  // namespace zoble

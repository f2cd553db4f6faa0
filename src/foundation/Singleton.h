#pragma once
#include <cstddef>
#include <unordered_map>
#include <utility>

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

/// A table from an enumeration value (stored as an integer) to a value, on the shared comparer.
template <class TValue>
class DictEnumKeyGenericVal {
 public:
  DictEnumKeyGenericVal() = default;

  /// Adds a value under a key; an existing key keeps its value (like a table's add).
  template <class K>
  bool Add(K key, TValue value) {
    return table_.emplace(static_cast<int>(key), std::move(value)).second;
  }
  /// Stores a value under a key, replacing any earlier one.
  template <class K>
  void Set(K key, TValue value) {
    table_[static_cast<int>(key)] = std::move(value);
  }
  template <class K>
  bool ContainsKey(K key) const {
    return table_.count(static_cast<int>(key)) != 0;
  }
  /// The value under the key; a missing key is the caller's fault and throws std::out_of_range.
  template <class K>
  const TValue& Get(K key) const {
    return table_.at(static_cast<int>(key));
  }
  /// The value under the key, or nullptr when the key is missing.
  template <class K>
  const TValue* Find(K key) const {
    auto it = table_.find(static_cast<int>(key));
    return it == table_.end() ? nullptr : &it->second;
  }
  std::size_t Count() const { return table_.size(); }
  void Clear() { table_.clear(); }

  auto begin() const { return table_.begin(); }
  auto end() const { return table_.end(); }

 private:
  std::unordered_map<int, TValue, IntKeyComparer::Hash, IntKeyComparer::Equal> table_;
};

}  // namespace zoble

#pragma once
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "foundation/Singleton.h"

namespace zoble {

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

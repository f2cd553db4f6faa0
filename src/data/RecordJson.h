#pragma once
// Reading and writing plain records as JSON: a member fills the field of the same name, a missing
// member (or null) keeps the field's default, members the record lacks are ignored. A member of the
// wrong type, or a number its field cannot hold, makes the whole text unreadable (the reader throws nlohmann::json::exception, which
// every caller catches and treats as an unreadable text).
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Json.h"

namespace zoble {

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

namespace recordjson {

using engine::jsonread::CheckedWhole;
/// The number as an int; see CheckedWhole.
template <class J>
int CheckedInt(const J& v, const char* key) {
  return CheckedWhole<int>(v, key);
}
/// The number as a float; beyond the float range (or not finite) it is a malformed member and throws.
inline float CheckedFloat(const json& v, const char* key) { return engine::jsonread::CheckedReal<float>(v, key); }
/// A float as the JSON number it was read from: its shortest text, so 0.99 is written 0.99 and not as the
/// float's wider double value.
inline double FloatAsRead(float f) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  std::from_chars(buf, res.ptr, d);
  return d;
}

inline void Read(const json& j, const char* key, int& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  out = CheckedInt(*it, key);
}
inline void Read(const json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  out = CheckedFloat(*it, key);
}
inline void Read(const json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  out = it->get<std::string>();  // throws for anything but a string
}
template <class T>
void Read(const json& j, const char* key, std::optional<std::vector<T>>& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_array()) throw json::type_error::create(302, std::string("member ") + key + " must be an array", &*it);
  std::vector<T> v;
  v.reserve(it->size());
  for (const auto& e : *it) {
    if (!e.is_object()) throw json::type_error::create(302, std::string("items of ") + key + " must be objects", &e);
    T rec;
    from_json(e, rec);
    v.push_back(std::move(rec));
  }
  out = std::move(v);
}
template <class T>
void Write(ordered_json& j, const char* key, const std::optional<std::vector<T>>& v) {
  if (!v) return;
  ordered_json arr = ordered_json::array();
  for (const auto& e : *v) {
    ordered_json o = ordered_json::object();
    to_json(o, e);
    arr.push_back(std::move(o));
  }
  j[key] = std::move(arr);
}

/// Reads a JSON array of records; throws on any fault.
template <class T>
std::vector<T> ReadArray(const json& j) {
  if (!j.is_array()) throw json::type_error::create(302, "expected an array of records", &j);
  std::vector<T> v;
  v.reserve(j.size());
  for (const auto& e : j) {
    if (!e.is_object()) throw json::type_error::create(302, "expected an array of records", &e);
    T rec;
    from_json(e, rec);
    v.push_back(std::move(rec));
  }
  return v;
}

/// The JSON text of an array of records.
template <class T>
std::string WriteArray(const std::vector<T>& v) {
  ordered_json arr = ordered_json::array();
  for (const auto& e : v) {
    ordered_json o = ordered_json::object();
    to_json(o, e);
    arr.push_back(std::move(o));
  }
  return arr.dump();
}

}  // namespace recordjson
}  // namespace zoble

#pragma once
// JSON between records and text. Records keep their field order in the text, and fields missing from a
// text keep their defaults. Declare a record's fields with ZOBLE_JSON_RECORD inside the struct:
//   struct Packet { int id = 0; std::string name = "x"; ZOBLE_JSON_RECORD(Packet, id, name) };
// Numbers are read checked: a value its field cannot hold (1e300 or 2^40 for an int, NaN) makes the
// text not fit, never a wrapped or undefined value.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Log.h"

namespace zoble::engine {

/// A JSON value that keeps the order of object fields.
using Json = nlohmann::ordered_json;

namespace jsonread {

/// The number as a whole number of type T; a value T cannot hold (1e300, 2^40 for an int, NaN) is a
/// malformed member and throws. Works for either JSON flavour (plain or order-keeping).
template <class T, class J>
T CheckedWhole(const J& v, const char* key) {
  const auto fault = [&] {
    return nlohmann::json::out_of_range::create(406, std::string("member ") + key + " is out of range", &v);
  };
  if (v.is_number_unsigned()) {
    const auto u = v.template get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) throw fault();
    return static_cast<T>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.template get<std::int64_t>();
    if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
      throw fault();
    return static_cast<T>(i);
  }
  if (v.is_number_float()) {
    const double d = v.template get<double>();
    // Fractions are cut toward zero; only what T cannot hold is refused (2^63 is the first double above
    // the int64 range, so the bounds are exclusive).
    if (!std::isfinite(d) || d <= static_cast<double>(std::numeric_limits<T>::min()) - 1.0 ||
        d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
      throw fault();
    return static_cast<T>(d);
  }
  throw nlohmann::json::type_error::create(302, std::string("member ") + key + " must be a number", &v);
}

/// The number as a float or double; beyond its range (or not finite) it is a malformed member and throws.
template <class T = float, class J>
T CheckedReal(const J& v, const char* key) {
  if (!v.is_number())
    throw nlohmann::json::type_error::create(302, std::string("member ") + key + " must be a number", &v);
  const double d = v.template get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
    throw nlohmann::json::out_of_range::create(406, std::string("member ") + key + " is out of range", &v);
  return static_cast<T>(d);
}

template <class T>
struct IsNumberList : std::false_type {};
template <class U, class A>
struct IsNumberList<std::vector<U, A>> : std::bool_constant<std::is_arithmetic_v<U>> {};

/// One value read into a field of type T: numbers (and lists of numbers) checked, anything else as the
/// JSON library reads it.
template <class T, class J>
T Value(const J& v, const char* key) {
  if constexpr (std::is_same_v<T, bool>) {
    return v.template get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    return CheckedWhole<T>(v, key);
  } else if constexpr (std::is_floating_point_v<T>) {
    return CheckedReal<T>(v, key);
  } else if constexpr (IsNumberList<T>::value) {
    if (!v.is_array())
      throw nlohmann::json::type_error::create(302, std::string("member ") + key + " must be an array", &v);
    T out;
    out.reserve(v.size());
    for (const auto& e : v) out.push_back(Value<typename T::value_type>(e, key));
    return out;
  } else {
    return v.template get<T>();
  }
}

/// A record's field: the member of that name when the text has it, else the record's default.
template <class J, class T>
void Field(const J& j, const char* key, T& out, const T& fallback) {
  if (!j.is_object())
    throw nlohmann::json::type_error::create(306, std::string("a record must be an object, not ") + j.type_name(), &j);
  const auto it = j.find(key);
  out = it == j.end() ? fallback : Value<T>(*it, key);
}

}  // namespace jsonread

/// Record <-> text helpers.
class JsonUtility {
 public:
  /// The record as JSON text (compact, or indented by two spaces when pretty).
  template <class T>
  static std::string ToJson(const T& record, bool pretty = false) {
    Json j = record;
    return j.dump(pretty ? 2 : -1);
  }
  /// The record read from text; nothing (and a warning) when the text is not JSON or does not fit.
  template <class T>
  static std::optional<T> FromJson(const std::string& text) {
    T out{};
    if (!FromJsonOverwrite(text, out)) return std::nullopt;
    return out;
  }
  /// Reads the text's fields into an existing record (fields missing from the text keep their values
  /// as defaults of a fresh record). False when the text is not JSON or does not fit.
  template <class T>
  static bool FromJsonOverwrite(const std::string& text, T& record) {
    try {
      Json j = Json::parse(text);
      record = j.get<T>();
      return true;
    } catch (const std::exception& e) {
      Debug::LogWarning(std::string("JSON: ") + e.what());
      return false;
    }
  }
  /// Parses text; nothing when it is not JSON.
  static std::optional<Json> Parse(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
  }
};

}  // namespace zoble::engine

/// Declares the JSON fields of a record, in order (use inside the struct; works for Json and nlohmann::json).
#define ZOBLE_JSON_RECORD(Type, ...)                                                                  \
  template <class BasicJsonType>                                                                      \
  friend void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                  \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                          \
  }                                                                                                   \
  template <class BasicJsonType>                                                                      \
  friend void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                \
    const Type nlohmann_json_default_obj{};                                                           \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZOBLE_JSON_FROM_FIELD, __VA_ARGS__))                     \
  }

/// Reads one declared field, checked (see jsonread::Field).
#define ZOBLE_JSON_FROM_FIELD(v1) \
  ::zoble::engine::jsonread::Field(nlohmann_json_j, #v1, nlohmann_json_t.v1, nlohmann_json_default_obj.v1);

#pragma once
// JSON between records and text. Records keep their field order in the text, and fields missing from a
// text keep their defaults. Declare a record's fields with ZOBLE_JSON_RECORD inside the struct:
//   struct Packet { int id = 0; std::string name = "x"; ZOBLE_JSON_RECORD(Packet, id, name) };
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Log.h"

namespace zoble::engine {

/// A JSON value that keeps the order of object fields.
using Json = nlohmann::ordered_json;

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
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))           \
  }

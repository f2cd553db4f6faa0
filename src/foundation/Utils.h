#pragma once
#include <array>
#include <functional>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "foundation/Side.h"

namespace zoble::engine {
class GameObject;
}

namespace zoble {

/// Helpers shared by the whole game: neighbour directions, rescue footprints, number and time
/// texts, Unix-time conversions, list shuffling.
class Utils {
 public:
  /// Whole-neighbourhood walk order.
  static constexpr std::array<Side, 8> allSides = {Side::Top,     Side::Bottom,   Side::Right,       Side::Left,
                                                   Side::TopLeft, Side::TopRight, Side::BottomRight, Side::BottomLeft};
  /// Straight neighbours.
  static constexpr std::array<Side, 4> straightSides = {Side::Top, Side::Bottom, Side::Right, Side::Left};
  /// Diagonal neighbours.
  static constexpr std::array<Side, 4> slantedSides = {Side::TopLeft, Side::TopRight, Side::BottomRight,
                                                       Side::BottomLeft};
  /// Pattern of the currency text.
  static constexpr std::string_view strCurrencyHeader = "{0:#,0}";
  /// 1970-01-01 00:00:00 UTC.
  static constexpr std::chrono::sys_seconds Epoch{std::chrono::seconds{0}};

  /// The opposite direction; Null and unknown values give Null.
  static Side MirrorSide(Side side);
  /// +1 for the right-hand sides, -1 for the left-hand sides, 0 otherwise.
  static int SideOffsetX(Side side);
  /// +1 for the upper sides, -1 for the lower sides, 0 otherwise.
  static int SideOffsetY(Side side);

  /// The footprint "Size{w}x{h}", Null for a pair that is not a footprint.
  static RescueGingerManSize GetRescueGingerManSize(int w, int h);
  /// Footprint width (0 for an unknown size).
  static int GetRescueGingerManSizeWidth(RescueGingerManSize size);
  /// Footprint height (0 for an unknown size).
  static int GetRescueGingerManSizeHeight(RescueGingerManSize size);

  /// The number with comma thousands separators ("1,234,567"). Main thread only: one shared builder.
  static std::string GetCurrencyNumberString(int value);
  /// "mm:ss" below an hour, "hh:mm:ss" below a day, else "{d}d:hh:mm:ss".
  static std::string GetTimeFormat(int seconds);

  /// The text of a packaged text resource (path under the assets folder); empty when there is none.
  static std::string GetResourcesStringFile(std::string_view fileName);
  /// A JSON object text as an ordered table of member name to value; empty for anything else.
  static nlohmann::ordered_map<std::string, nlohmann::ordered_json> JsonToDict(std::string_view text);

  /// Seconds from 1970-01-01 00:00 on the value's own clock, truncated toward zero. Computed in 64
  /// bits; the int result is clamped to the int range.
  template <class Clock, class Duration>
  static int ConvertToTimestamp(std::chrono::time_point<Clock, Duration> date) {
    return ClampToInt(SecondsSinceEpoch(date));
  }
  /// The same seconds as a double, without truncation.
  template <class Clock, class Duration>
  static double ConvertToTimestampDouble(std::chrono::time_point<Clock, Duration> date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count();
  }
  /// 1970-01-01 00:00 UTC plus the seconds.
  static std::chrono::system_clock::time_point UnixTimeStampToDateTime(double seconds);

  /// Switches on every sprite renderer under the object, inactive children included. A missing
  /// object does nothing.
  static void EnableAllSpriteRenderer(engine::GameObject* obj);
  /// Switches off every sprite renderer under the object among its active children. A missing
  /// object does nothing.
  static void DisableAllSpriteRenderer(engine::GameObject* obj);

  /// A frame-stepped wait that ends once the condition has held without a break for longer than
  /// `delay` unscaled seconds. The condition is first tested in the step that starts the wait.
  static engine::Routine WaitFor(std::function<bool()> condition, float delay);

  /// Turns a thrown object each frame so that its up axis follows its flight, for `flyingTime`
  /// scaled seconds. Ends early when the object is gone.
  static engine::Routine LookAtTarget(engine::GameObject* obj, float flyingTime);

  /// The quadratic Bezier point at t (clamped to 0..1).
  static engine::Vector3 Bezier(float t, engine::Vector3 start, engine::Vector3 control, engine::Vector3 target) {
    return engine::Vector3::Lerp(engine::Vector3::Lerp(start, control, t), engine::Vector3::Lerp(control, target, t), t);
  }

  /// Shuffles in place with a new random source seeded from the game's random source.
  template <class T>
  static void Shuffle(std::vector<T>* list) {
    if (list == nullptr) return;
    engine::RandomSource random;
    Shuffle(list, [&](int n) { return random.Next(n); });
  }

  /// Fisher-Yates from the end with the given random source (a function int(int n) giving 0..n-1).
  template <class T, class RandomBelow>
  static void Shuffle(std::vector<T>* list, RandomBelow&& randomBelow) {
    if (list == nullptr) return;
    int n = static_cast<int>(list->size());
    while (n > 1) {
      int k = randomBelow(n);
      --n;
      std::swap((*list)[k], (*list)[n]);
    }
  }

 private:
  template <class Clock, class Duration>
  static std::int64_t SecondsSinceEpoch(std::chrono::time_point<Clock, Duration> date) {
    return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
  }
  static int ClampToInt(std::int64_t v);
};

}  // namespace zoble

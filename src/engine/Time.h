#pragma once
// Frame time, the wall clock and the seedable random source.
#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "engine/Math.h"

namespace zoble::engine {

/// The step of the frame the engine is in (see Engine::Step for the order).
enum class FramePhase {
  None,            ///< between frames
  Input,           ///< input events are delivered
  Start,           ///< pending Start steps run
  Update,          ///< components' Update
  Routines,        ///< the engine's routines (owned by components)
  GlobalRoutines,  ///< the second scheduler's routines
  Tweens,          ///< tweens are ticked
  LateUpdate,      ///< components' LateUpdate
  Layout,          ///< canvases are laid out
  Render,          ///< the drawing backend draws
  EndOfFrame,      ///< routines waiting for the end of the frame
  Destroy,         ///< deferred destruction
};

/// The time values of one engine, advanced once per frame.
struct TimeState {
  long frameCount = 0;           ///< frames started so far; the first frame is 1
  double time = 0;               ///< scaled seconds since start-up, this frame included
  double unscaledTime = 0;       ///< unscaled seconds since start-up, this frame included
  double realtime = 0;           ///< real seconds since start-up (the fixed step sum when headless)
  float deltaTime = 0;           ///< scaled seconds of this frame
  float unscaledDeltaTime = 0;   ///< unscaled seconds of this frame
  float timeScale = 1;           ///< factor from unscaled to scaled time; 0 pauses scaled time
  float maximumDeltaTime = 1.f / 3.f;  ///< longest frame time taken from the clock
  int targetFrameRate = 60;      ///< frames per second asked for; the headless step is 1 / this
  FramePhase phase = FramePhase::None;
};

namespace detail {
/// The time values of the running engine, or none (the engine sets it as it becomes current and
/// when it ends): the frame times are read by many components each frame.
inline TimeState* runningTime = nullptr;
}  // namespace detail

/// Frame time of the running engine (the one Engine::Current() gives).
class Time {
 public:
  /// Scaled seconds of the current frame (0 while the time scale is 0).
  static float deltaTime() { return detail::runningTime ? detail::runningTime->deltaTime : 0.f; }
  /// Unscaled seconds of the current frame.
  static float unscaledDeltaTime() { return detail::runningTime ? detail::runningTime->unscaledDeltaTime : 0.f; }
  /// Scaled seconds since start-up, the current frame included.
  static float time();
  /// Unscaled seconds since start-up, the current frame included.
  static float unscaledTime();
  /// Scaled time as a double (for long runs).
  static double timeAsDouble();
  /// Real seconds since start-up (fake, fixed-step time when headless).
  static float realtimeSinceStartup();
  /// Number of frames started so far (1 in the first frame).
  static int frameCount();
  /// Current time scale.
  static float timeScale();
  /// Sets the time scale (clamped to >= 0); 0 stops scaled time, routines on unscaled waits go on.
  static void timeScale(float value);
  /// Longest frame time the engine accepts from a real clock.
  static float maximumDeltaTime();
  /// Sets the longest frame time.
  static void maximumDeltaTime(float value);
};

/// Process-level application settings of the running engine.
class Application {
 public:
  /// The frame rate asked for (headless runs step 1 / this seconds per frame).
  static int targetFrameRate();
  /// Sets the frame rate asked for; values <= 0 mean the default of 60.
  static void targetFrameRate(int fps);
  /// Asks the engine to quit after the current frame (quit steps run then).
  static void Quit();
  /// Whether the engine runs without a display.
  static bool isHeadless();
  /// The persistent (writable) data folder (see PersistentDataPath).
  static std::string persistentDataPath();
};

/// The wall clock: the system clock, or a fake one that tests set and advance by hand.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  /// Now, in UTC.
  static TimePoint UtcNow();
  /// Now, as local time (UTC shifted by the local zone's offset).
  static TimePoint LocalNow();
  /// Offset of the local time zone from UTC in seconds (fake when set by SetUtcOffset).
  static int UtcOffsetSeconds();
  /// Name of the local time zone ("UTC" for a fake clock without a name).
  static std::string TimeZoneName();
  /// Freezes the clock at the given UTC time (it moves only by Advance from then on).
  static void Set(TimePoint utc);
  /// Moves the fake clock forward (or back with a negative duration); starts a fake clock at the system time.
  static void Advance(std::chrono::system_clock::duration by);
  /// Fixes the local zone's offset and name, for tests.
  static void SetUtcOffset(int seconds, std::string zoneName = "UTC");
  /// Goes back to the system clock and zone.
  static void UseSystemClock();
  /// Whether the clock is fake.
  static bool IsFake();
};

/// A seedable source of random numbers (Mersenne Twister; the same seed gives the same numbers everywhere).
class RandomSource {
 public:
  /// A source seeded from the global random source (deterministic when that one is seeded).
  RandomSource();
  /// A source with the given seed.
  explicit RandomSource(uint32_t seed);
  /// Integer in [0, maxExclusive); 0 when maxExclusive <= 0.
  int Next(int maxExclusive);
  /// Integer in [min, maxExclusive); min when maxExclusive <= min.
  int Next(int min, int maxExclusive);
  /// Double in [0, 1).
  double NextDouble();
  /// Float in [min, max], both ends included.
  float Range(float min, float max);
  /// Float in [0, 1], both ends included.
  float Value();
  /// Raw 32 random bits.
  uint32_t NextBits();

 private:
  std::mt19937 gen_;
};

/// The global random source (process-wide; the engine seeds it at start-up).
class Random {
 public:
  /// Reseeds the global source.
  static void InitState(uint32_t seed);
  /// Integer in [min, maxExclusive); min when maxExclusive <= min.
  static int Range(int min, int maxExclusive);
  /// Float in [min, max], both ends included.
  static float Range(float min, float max);
  /// Float in [0, 1], both ends included.
  static float value();
  /// A point inside the circle of radius 1 (uniform over its area).
  static Vector2 insideUnitCircle();
  /// The global source itself.
  static RandomSource& Source();
};

}  // namespace zoble::engine

/*
 * Gives static access to the running engine's time values, a wall clock that can be faked, and a
 * global random source. The time and application calls look up the current engine each time and
 * fall back to fixed defaults when there is none. The clock and the global random source are
 * process-wide state, independent of any engine, so what one user sets stays in force for the next
 * until it is reset.
 */
#include "engine/Time.h"

#include <ctime>

#include "engine/Engine.h"
#include "engine/Paths.h"

namespace zoble::engine {

// ---- Time -------------------------------------------------------------------------------------------

namespace {
TimeState* CurrentTime() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->time() : nullptr;
}
}  // namespace

float Time::time() { return CurrentTime() ? static_cast<float>(CurrentTime()->time) : 0.f; }
float Time::unscaledTime() { return CurrentTime() ? static_cast<float>(CurrentTime()->unscaledTime) : 0.f; }
double Time::timeAsDouble() { return CurrentTime() ? CurrentTime()->time : 0.0; }
float Time::realtimeSinceStartup() { return CurrentTime() ? static_cast<float>(CurrentTime()->realtime) : 0.f; }
int Time::frameCount() { return CurrentTime() ? static_cast<int>(CurrentTime()->frameCount) : 0; }
float Time::timeScale() { return CurrentTime() ? CurrentTime()->timeScale : 1.f; }
void Time::timeScale(float value) {
  if (auto* t = CurrentTime()) t->timeScale = value < 0 ? 0.f : value;
}
float Time::maximumDeltaTime() { return CurrentTime() ? CurrentTime()->maximumDeltaTime : 1.f / 3.f; }
void Time::maximumDeltaTime(float value) {
  // A value of zero or less is ignored and the old limit stays, unlike the target frame rate,
  // which goes back to 60.
  if (auto* t = CurrentTime()) t->maximumDeltaTime = value > 0 ? value : t->maximumDeltaTime;
}

int Application::targetFrameRate() { return CurrentTime() ? CurrentTime()->targetFrameRate : 60; }
void Application::targetFrameRate(int fps) {
  if (auto* t = CurrentTime()) t->targetFrameRate = fps > 0 ? fps : 60;
}
void Application::Quit() {
  if (Engine* e = Engine::CurrentOrNull()) e->Quit();
}
std::string Application::persistentDataPath() { return PersistentDataPath(); }

bool Application::isHeadless() {
  Engine* e = Engine::CurrentOrNull();
  // Having no engine counts as headless.
  return !e || e->headless();
}

// ---- WallClock --------------------------------------------------------------------------------------

namespace {
// Time and zone are faked separately: Set alone leaves the system's zone in use, and SetUtcOffset
// alone leaves the system's time running.
struct ClockState {
  bool fake = false;
  WallClock::TimePoint now{};
  bool fakeZone = false;
  int offset = 0;
  std::string zone = "UTC";
};
ClockState& Clock() {
  static ClockState s;
  return s;
}
}  // namespace

WallClock::TimePoint WallClock::UtcNow() {
  return Clock().fake ? Clock().now : std::chrono::system_clock::now();
}

// The result is a shifted time point, so it must be split into date and hour as if it were UTC.
// With an offset of 3600, 12:00 UTC reads as 13:00; applying the local zone again would count the
// offset twice.
WallClock::TimePoint WallClock::LocalNow() { return UtcNow() + std::chrono::seconds(UtcOffsetSeconds()); }

int WallClock::UtcOffsetSeconds() {
  if (Clock().fakeZone) return Clock().offset;
  // The offset is looked up for the clock's own time, so with a fake date the system zone's
  // daylight saving follows that date.
  std::time_t t = std::chrono::system_clock::to_time_t(UtcNow());
  std::tm tm{};
  localtime_r(&t, &tm);
  return static_cast<int>(tm.tm_gmtoff);
}

std::string WallClock::TimeZoneName() {
  if (Clock().fakeZone) return Clock().zone;
  std::time_t t = std::chrono::system_clock::to_time_t(UtcNow());
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_zone ? tm.tm_zone : "UTC";
}

void WallClock::Set(TimePoint utc) {
  Clock().fake = true;
  Clock().now = utc;
}

void WallClock::Advance(std::chrono::system_clock::duration by) {
  if (!Clock().fake) Set(std::chrono::system_clock::now());
  Clock().now += by;
}

void WallClock::SetUtcOffset(int seconds, std::string zoneName) {
  Clock().fakeZone = true;
  Clock().offset = seconds;
  Clock().zone = std::move(zoneName);
}

// Replacing the whole state drops the fake time and the fake zone together.
void WallClock::UseSystemClock() { Clock() = ClockState{}; }

bool WallClock::IsFake() { return Clock().fake; }

// ---- Random -----------------------------------------------------------------------------------------

RandomSource::RandomSource() : gen_(Random::Source().NextBits()) {}
RandomSource::RandomSource(uint32_t seed) : gen_(seed) {}

uint32_t RandomSource::NextBits() { return static_cast<uint32_t>(gen_()); }

int RandomSource::Next(int maxExclusive) { return Next(0, maxExclusive); }

int RandomSource::Next(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened to 64 bits because the distance between two ints can exceed an int, as from
  // -2147483648 to 2147483647.
  uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection keeps every value equally likely and the sequence the same on every platform.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
  // For a range of 10 the limit is 4294967290, so the six highest draws are thrown away; kept,
  // they would make 0 to 5 slightly more likely than 6 to 9.
  uint64_t x;
  do {
    x = NextBits();
  } while (x >= limit);
  return static_cast<int>(min + static_cast<int64_t>(x % range));
}

// Dividing by 2^32 keeps the largest draw, 4294967295, just below 1.
double RandomSource::NextDouble() { return NextBits() / 4294967296.0; }

// Dividing by 2^32 - 1 lets the largest draw give exactly 1.
float RandomSource::Value() { return static_cast<float>(NextBits() / 4294967295.0); }

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

namespace {
RandomSource& GlobalSource() {
  static RandomSource s(1);
  return s;
}
}  // namespace

// Assigns in place, so references handed out by Source stay valid and continue with the new
// sequence.
void Random::InitState(uint32_t seed) { GlobalSource() = RandomSource(seed); }
int Random::Range(int min, int maxExclusive) { return GlobalSource().Next(min, maxExclusive); }
float Random::Range(float min, float max) { return GlobalSource().Range(min, max); }
float Random::value() { return GlobalSource().Value(); }
RandomSource& Random::Source() { return GlobalSource(); }

Vector2 Random::insideUnitCircle() {
  for (;;) {
    // Points in the corners of the square are redrawn, so the number of draws used varies from
    // call to call. The x value is always drawn before y, which keeps seeded results repeatable.
    float x = GlobalSource().Range(-1.f, 1.f), y = GlobalSource().Range(-1.f, 1.f);
    if (x * x + y * y <= 1.f) return {x, y};
  }
}

}  // namespace zoble::engine

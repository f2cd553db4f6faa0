/*
 * Turns an argument list into options in one left-to-right pass, which stops at the first bad
 * argument and returns its error text in place of any options. A repeated option keeps its last
 * value. The usage text and the display check stand apart from the parser.
 */
#include "engine/AppOptions.h"

#include <charconv>
#include <cstdlib>

namespace zoble::engine {
namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character that does not fit, so both tests are needed: "12x"
  // yields 12 without an error but leaves p at the x, and is refused.
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

AppOptionsResult ParseAppOptions(const std::vector<std::string>& args, const std::set<std::string>& extra) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop's own ++i then lands on the next option. At the end of
    // the list it leaves i and out alone.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      long n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 0) return {std::nullopt, "--frames needs a whole number >= 0"};
      o.frames = n;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return {std::nullopt, "--data-dir needs a folder"};
      o.dataDir = v;
    } else if (a == "--seed") {
      uint32_t n = 0;
      if (!value(v) || !ParseNumber(v, n)) return {std::nullopt, "--seed needs a whole number from 0 to 4294967295"};
      o.seed = n;
      // Tells "--seed 0" from no seed, since both leave seed at 0.
      o.seedGiven = true;
    } else if (extra.count(a)) {
      if (!value(v)) return {std::nullopt, a + " needs a value"};
      o.extra[a] = v;
    } else {
      return {std::nullopt, "unknown option: " + a};
    }
  }
  return {o, {}};
}

std::string AppUsage(const std::vector<std::string>& extraUsage) {
  std::string u =
      "usage: zoble [options]\n"
      "  --headless        run without a window, with a fixed frame time\n"
      "  --frames N        quit after N frames\n"
      "  --data-dir DIR    keep saved data in DIR (default: $ZOBLE_DATA_DIR, else $XDG_DATA_HOME/zoble)\n"
      "  --seed N          seed the random source with N\n"
      "  --help            show this text\n";
  for (auto& l : extraUsage) u += "  " + l + "\n";
  return u;
}

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (w && *w);
}

}  // namespace zoble::engine

#pragma once
// The command line of the zoble program.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zoble::engine {

/// What the command line asks for.
struct AppOptions {
  bool headless = false;       ///< --headless: no window, fixed frame time
  long frames = -1;            ///< --frames N: quit after N frames (-1: run until closed)
  std::string dataDir;         ///< --data-dir DIR: the persistent folder
  uint32_t seed = 0;           ///< --seed N: seed of the random source
  bool seedGiven = false;      ///< whether --seed was given
  bool help = false;           ///< --help
  std::map<std::string, std::string> extra;  ///< values of extra options (see ParseAppOptions)
};

/// The outcome of parsing: options, or an error text for the user.
struct AppOptionsResult {
  std::optional<AppOptions> options;
  std::string error;
};

/// Parses the arguments (without the program name). `extraValueOptions` names further options that take
/// one value ("--input-script"); their values land in AppOptions::extra. Unknown options and malformed
/// numbers are errors.
AppOptionsResult ParseAppOptions(const std::vector<std::string>& args,
                                 const std::set<std::string>& extraValueOptions = {});

/// The usage text (`extraUsage` lines are added at the end).
std::string AppUsage(const std::vector<std::string>& extraUsage = {});

/// Whether a display is reachable (DISPLAY or WAYLAND_DISPLAY set).
bool DisplayAvailable();

}  // namespace zoble::engine

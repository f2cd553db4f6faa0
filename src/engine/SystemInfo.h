#pragma once
// What the machine tells about itself.
#include <string>
#include <vector>

namespace zoble::engine {

class SystemInfo {
 public:
  /// An identifier of this machine that stays the same across data folders and runs: a salted SHA-256
  /// of the system's machine id (the raw id never leaves this call), or empty when the system has none.
  static std::string deviceUniqueIdentifier();
  /// The same from the first readable, non-empty file of `machineIdFiles`.
  static std::string DeviceIdFrom(const std::vector<std::string>& machineIdFiles);
};

}  // namespace zoble::engine

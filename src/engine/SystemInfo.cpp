/*
 * Derives a short, stable device id from the first machine id file that can be opened and holds
 * more than line ends and spaces.
 */
#include "engine/SystemInfo.h"

#include <fstream>

#include "engine/Crypto.h"

namespace zoble::engine {

namespace {
// The salt keeps the published id from being matched to the machine id other programs may share.
constexpr char kDeviceIdSalt[] = "zoble device id v1:";
constexpr size_t kDeviceIdLength = 32;
// Only this many leading bytes count; anything after them does not change the id.
constexpr size_t kMaxMachineIdBytes = 256;
}  // namespace

std::string SystemInfo::DeviceIdFrom(const std::vector<std::string>& machineIdFiles) {
  for (const auto& path : machineIdFiles) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::string raw(kMaxMachineIdBytes, '\0');
    in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
    // A file shorter than the buffer puts the stream in a failed state, so the byte count decides
    // what was read.
    raw.resize(static_cast<size_t>(in.gcount()));
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r' || raw.back() == ' ')) raw.pop_back();
    if (raw.empty()) continue;
    return Crypto::Sha256Hex(kDeviceIdSalt + raw).substr(0, kDeviceIdLength);
  }
  return std::string();
}

std::string SystemInfo::deviceUniqueIdentifier() {
  return DeviceIdFrom({"/etc/machine-id", "/var/lib/dbus/machine-id"});
}

}  // namespace zoble::engine

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Crypto.h"
#include "engine/SystemInfo.h"

namespace zoble::engine {
namespace {

TEST(SystemInfo, DeviceIdIsASaltedHashOfTheFirstUsableMachineIdFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("zoble-sysinfo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  };
  const std::string raw = "4c4c4544004e3810805ab2c04f4a4d32";
  const std::string id = write("id", raw + "\n");
  const std::string same = write("same", raw);
  const std::string other = write("other", "0000000000000000000000000000000a\n");
  const std::string empty = write("empty", "\n");
  const std::string missing = (dir / "missing").string();

  const std::string fromId = SystemInfo::DeviceIdFrom({id});
  EXPECT_EQ(fromId.size(), 32u);
  EXPECT_EQ(fromId.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(fromId.find(raw.substr(0, 8)), std::string::npos) << "the raw id shows through";
  // A bare hash of the machine id is the same id to anyone who has it: the salt must make it differ.
  EXPECT_NE(fromId, Crypto::Sha256Hex(raw).substr(0, 32));
  EXPECT_NE(fromId, Crypto::Sha256Hex(raw + "\n").substr(0, 32));
  struct Case {
    std::vector<std::string> files;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{same}, fromId},                    // the line end does not count
      {{missing, empty, id}, fromId},      // unreadable and empty files are passed over
      {{other}, SystemInfo::DeviceIdFrom({other})},
      {{missing, empty}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemInfo::DeviceIdFrom(c.files), c.expected);
  EXPECT_NE(SystemInfo::DeviceIdFrom({other}), fromId);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zoble::engine

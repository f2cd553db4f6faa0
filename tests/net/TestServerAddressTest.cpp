// The tests never reach whatever game server runs on the machine: under the harness the game's server
// address is a port of the test process that refuses every connection, for the game and for any program
// the test starts.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "data/GlobalSetting.h"
#include "support/Harness.h"

namespace zoble::test {
namespace {

int PortOf(const std::string& url) {
  const auto colon = url.rfind(':');
  return colon == std::string::npos ? -1 : std::atoi(url.c_str() + colon + 1);
}

int ConnectErrno(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  const int err = rc == 0 ? 0 : errno;
  ::close(fd);
  return err;
}

TEST(TestServerAddress, TheGameUnderTestTalksToAPortThatRefusesEveryConnection) {
  std::string url;
  { Harness first; url = ZobleGameSettings::GameServerURL(); }
  Harness h;
  EXPECT_EQ(ZobleGameSettings::GameServerURL(), url) << "every harness of the run keeps the same address";
  url = ZobleGameSettings::GameServerURL();
  EXPECT_NE(url, ZobleGameSettings::DefaultGameServerURL);
  EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
  const char* env = std::getenv("ZOBLE_SERVER_URL");
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(std::string(env), url) << "programs the test starts go to the same address";
  const int port = PortOf(url);
  ASSERT_GT(port, 0);
  EXPECT_EQ(ConnectErrno(port), ECONNREFUSED);
  // Nobody else can take the port while the tests run.
  const int other = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  EXPECT_NE(::bind(other, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ::close(other);
}

}  // namespace
}  // namespace zoble::test

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "foundation/DataEncryption.h"

// The build's key, from the same generated header the cipher uses.
#include "CipherKey.inc"

namespace zoble {
namespace {

std::string KeyHex() {
  static const char* const kDigits = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : kCipherKeyBytes) hex += {kDigits[b >> 4], kDigits[b & 15]};
  return hex;
}

// The openssl command line's AES-256-ECB of a text with the build's key, as one line of Base64;
// nothing when the command fails.
std::optional<std::string> OpensslEncrypt(const std::string& plain) {
  const auto dir = std::filesystem::temp_directory_path() / ("zoble-openssl-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto in = dir / "plain";
  std::ofstream(in, std::ios::binary) << plain;
  const std::string cmd = "openssl enc -aes-256-ecb -base64 -A -K " + KeyHex() + " -in '" + in.string() + "' 2>/dev/null";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return std::nullopt;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  std::filesystem::remove_all(dir);
  if (status != 0) return std::nullopt;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Made at test time with this build's key, whatever it is: the stored tables stay readable with the
// standard tool, and the tool's files with the game.
TEST(DataEncryption, InteroperatesWithTheOpensslCommandLine) {
  const std::vector<std::string> plains = {"", "hello", R"([{"option_id":"MAX_LEVEL","option_value":"300"}])",
                                           "Ünïcødé ✓ 日本語 ключ",
                                           "ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOP", "0123456789abcdef"};
  for (const std::string& plain : plains) {
    const auto cipher = OpensslEncrypt(plain);
    ASSERT_TRUE(cipher.has_value()) << "the openssl command line did not run";
    EXPECT_EQ(DataEncryption::EncryptString(plain), *cipher) << plain;
    auto back = DataEncryption::DecryptString(*cipher);
    ASSERT_TRUE(back.has_value()) << *cipher;
    EXPECT_EQ(*back, plain);
  }
}

TEST(DataEncryption, RoundTripsAndShapes) {
  const std::string empty = DataEncryption::EncryptString("");
  EXPECT_EQ(empty.size(), 24u);
  EXPECT_EQ(DataEncryption::DecryptString(empty), std::string());
  EXPECT_EQ(DataEncryption::DecryptString(""), std::string());
  for (std::string text : {std::string("x"), std::string(15, 'a'), std::string(16, 'a'), std::string(1000, 'q'),
                           std::string("Grüße, 日本語, emoji \xF0\x9F\x8D\xAC")}) {
    const std::string c = DataEncryption::EncryptString(text);
    const std::size_t bytes = (text.size() / 16 + 1) * 16;
    EXPECT_EQ(c.size(), (bytes + 2) / 3 * 4);
    EXPECT_EQ(c.size() % 4, 0u);
    EXPECT_EQ(DataEncryption::DecryptString(c), text);
  }
  // ECB: equal plain blocks give equal cipher blocks.
  auto raw = DataEncryption::Base64Decode(DataEncryption::EncryptString(std::string(32, 'Z')));
  ASSERT_TRUE(raw && raw->size() == 48);
  EXPECT_EQ(raw->substr(0, 16), raw->substr(16, 16));
}

TEST(DataEncryption, ForeignTextGivesNothing) {
  const std::string good = DataEncryption::EncryptString("table");
  std::string flipped = good;
  flipped[3] = flipped[3] == 'A' ? 'B' : 'A';
  for (const std::string& bad : {std::string("abcde"), std::string("abc"), std::string("****"), std::string("ab=c"),
                                 std::string("QUJD"), std::string("=AAA"), good.substr(0, 20), good + "AAAA"}) {
    EXPECT_FALSE(DataEncryption::DecryptString(bad).has_value()) << bad;
  }
  // A changed byte can, rarely, still end in a valid padding; it never gives the original text.
  auto r = DataEncryption::DecryptString(flipped);
  EXPECT_TRUE(!r || *r != "table");
  EXPECT_FALSE(DataEncryption::DecryptString("abcde").has_value());
  EXPECT_FALSE(DataEncryption::DecryptString("QUJD").has_value());  // 3 bytes: not whole blocks
}

TEST(DataEncryption, Base64) {
  EXPECT_EQ(DataEncryption::Base64Encode(""), "");
  EXPECT_EQ(DataEncryption::Base64Encode("f"), "Zg==");
  EXPECT_EQ(DataEncryption::Base64Encode("fo"), "Zm8=");
  EXPECT_EQ(DataEncryption::Base64Encode("foobar"), "Zm9vYmFy");
  EXPECT_EQ(DataEncryption::Base64Decode("Zm8="), std::string("fo"));
  EXPECT_EQ(DataEncryption::Base64Decode("Zg=="), std::string("f"));
  EXPECT_FALSE(DataEncryption::Base64Decode("Zg=a").has_value());
  EXPECT_FALSE(DataEncryption::Base64Decode("Zg==Zg==").has_value());
  EXPECT_FALSE(DataEncryption::Base64Decode("Z===").has_value());
  EXPECT_FALSE(DataEncryption::Base64Decode("Zm 8").has_value());
}

}  // namespace
}  // namespace zoble

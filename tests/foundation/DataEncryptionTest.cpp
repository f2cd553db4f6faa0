#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/DataEncryption.h"

namespace zoble {
namespace {

struct Fixture {
  std::string keySha;
  std::vector<std::pair<std::string, std::string>> pairs;  // plain, cipher
};

Fixture ReadOpensslFixture() {
  Fixture f;
  std::ifstream in(std::string(ZOBLE_SOURCE_DIR) + "/tests/foundation/fixtures/openssl_aes256ecb.txt");
  std::string line, plain;
  while (std::getline(in, line)) {
    if (line.rfind("key-sha256: ", 0) == 0) f.keySha = line.substr(12);
    if (line.rfind("plain: ", 0) == 0) plain = line.substr(7);
    if (line.rfind("cipher: ", 0) == 0) f.pairs.emplace_back(plain, line.substr(8));
  }
  return f;
}

TEST(DataEncryption, InteroperatesWithTheOpensslCommandLine) {
  const Fixture f = ReadOpensslFixture();
  ASSERT_EQ(f.pairs.size(), 6u);
  if (f.keySha != ZOBLE_CIPHER_KEY_SHA256) GTEST_SKIP() << "the fixture was made with the default key";
  for (const auto& [plain, cipher] : f.pairs) {
    EXPECT_EQ(DataEncryption::EncryptString(plain), cipher) << plain;
    auto back = DataEncryption::DecryptString(cipher);
    ASSERT_TRUE(back.has_value()) << cipher;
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

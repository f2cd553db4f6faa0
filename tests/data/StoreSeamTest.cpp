#include <gtest/gtest.h>

#include "data/Store.h"
#include "engine/PlayerPrefs.h"
#include "support/Harness.h"

namespace zoble::test {
namespace {

// The data layer has no store of its own: its values are the engine's, under the same keys, in one file.
TEST(StoreSeam, ValuesAreTheEnginesUnderTheSameKeys) {
  Harness h;
  store::SetInt("Coin", 30);
  store::SetFloat("PayTotalDollar", 1.99f);
  store::SetString("LvS", "[1]");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coin"), 30);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("PayTotalDollar"), 1.99f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("LvS"), "[1]");
  engine::PlayerPrefs::SetInt("FirstPlay", 0);
  EXPECT_TRUE(store::HasKey("FirstPlay"));
  store::DeleteKey("Coin");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Coin"));
  EXPECT_EQ(store::PersistentDataPath(), h.dataDir());
  EXPECT_EQ(engine::PlayerPrefs::FilePath(), h.dataDir() + "/prefs.db");
}

}  // namespace
}  // namespace zoble::test

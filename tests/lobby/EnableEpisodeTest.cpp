/*
 * Pins the sizes and a few entries of the block, chip and collect tables, and the answers their
 * enable queries give at the edges.
 */
#include "lobby/EnableEpisode.h"

#include <gtest/gtest.h>

namespace zoble {
namespace {

TEST(EnableEpisode, TablesAndQueries) {
  EXPECT_EQ(EnableEpisodeBlockType::dictEnableEpisode().size(), 73u);
  EXPECT_EQ(EnableEpisodeBlockType::dictEnableEpisode().at(44), 45001);
  EXPECT_EQ(EnableEpisodeBlockType::dictEnableEpisode().count(37), 0u);
  EXPECT_TRUE(EnableEpisodeBlockType::IsEnable(44, 1));  // the table is not consulted
  EXPECT_EQ(EnableEpisodeChip::dictEnableEpisode().size(), 15u);
  EXPECT_TRUE(EnableEpisodeChip::IsEnable(5, 0));
  EXPECT_FALSE(EnableEpisodeChip::IsEnable(15, 100));
  // Chip 5 passes with 0 and fails with -1, so its lower bound is 0.
  EXPECT_FALSE(EnableEpisodeChip::IsEnable(5, -1));
  EXPECT_EQ(EnableEpisodeCollect::dictEnableEpisode().size(), 32u);
  EXPECT_TRUE(EnableEpisodeCollect::IsEnable(-1, 0));
  EXPECT_FALSE(EnableEpisodeCollect::IsEnable(31, 5));
}

}  // namespace
}  // namespace zoble

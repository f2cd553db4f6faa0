/*
 * Checks that the path AssetsDir returns is an existing directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Paths.h"

TEST(Paths, AssetsDirExists) { EXPECT_TRUE(std::filesystem::is_directory(zoble::engine::AssetsDir())); }

#pragma once
// Pictures the local game server hands out (the cross-promotion banner and popup), drawn on demand.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zoble::tools {

/// An 8-bit RGBA PNG of the pixels (rows top to bottom).
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba);

/// The promoted game's banner (660 x 168) or popup picture (560 x 640); `variant` shifts its colours,
/// so a new table version shows a visibly new picture.
std::vector<std::uint8_t> PromotionBannerPng(int variant);
std::vector<std::uint8_t> PromotionPopupPng(int variant);
/// The promoted game's small icon (128 x 128).
std::vector<std::uint8_t> PromotionIconPng(int variant);

/// The content packs the server offers, by name (pack files), and the manifest pack that lists them
/// with their dependencies and hashes. `packs` may be changed before the manifest is made, so the
/// manifest may name a hash that the served file no longer has.
std::map<std::string, std::string> SamplePacks();
std::string ManifestPack(const std::map<std::string, std::string>& packs,
                         const std::map<std::string, std::vector<std::string>>& dependencies);
/// The dependencies of the sample packs.
std::map<std::string, std::vector<std::string>> SamplePackDependencies();
std::string Sha256Hex(const std::string& bytes);

}  // namespace zoble::tools

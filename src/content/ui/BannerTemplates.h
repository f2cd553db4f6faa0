#pragma once

namespace zoble::content {

inline constexpr const char* kBannerListTemplate = "BannerList";
inline constexpr const char* kBannerUpdateTemplate = "BannerUpdate";

/// The banner list and the update notice.
void RegisterBannerTemplates();

}  // namespace zoble::content

#pragma once
// Reads, once per run, the version the platform store offers from the store's public page of the app
// and compares it with the running version; a newer store version slides in the update notice.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace zoble {

class MarketVersionChecker : public engine::Component {
 public:
  enum class VersionState { None = 0, OldVersion = 1, EqualMarketVersion = 2 };

  static inline std::string appBundleId;
  static inline std::string currentVersion;

  std::string AndroidRegex = "Current Version</div><span[^>]*?><div><span[^>]*?>(.*?)</span></div>";
  std::string AndroidUrl;
  // The other platform's lookup service; not used on this one.
  std::string iOSRegex = "\"version\":\"(.*?)\"";
  std::string iOSUrl;
  std::string storeVersion;
  bool storeVersionReady = false;
  VersionState CurrentVersionState = VersionState::None;

  /// Records the app's identity and, outside the level editor, starts reading the store page.
  void Initialize();
  void UpdateVersionState();
  void versionReady(const std::string& version);
  std::optional<std::string> GetStoreVersion() const;

  /// The store page's address prefix: ZOBLE_STORE_PAGE, else the game server's store page; the app
  /// identifier is appended to it.
  static std::string StorePagePrefix();

  /// Finds the first match of `pattern` in `text` and gives its first group. The pattern language is
  /// the small one store pages need: literal text, lazy `[^c...]*?` and `.*?` (no line breaks), and one
  /// group `(.*?)`. Every lazy part takes the nearest place where the rest can go on, and the search
  /// never backtracks past it, so a large page costs time in proportion to its length.
  static bool MatchFirst(const std::string& pattern, const std::string& text, std::string& group);

  /// Pages longer than this are not searched.
  static constexpr size_t kMaxPageBytes = 4u << 20;

 private:
  engine::Routine ProcessGettingStoreVersion();
};

}  // namespace zoble

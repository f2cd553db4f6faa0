#pragma once
// Settings of the level editor: the game server it edits, the designers' credential sent with its
// writes, the block-type search host, and how long a lost request may keep the loading cover up.
#include <functional>
#include <string>

namespace zoble::maptool {

struct MapToolSettings {
  /// The editor's game-server base address: $ZOBLE_EDITOR_SERVER_URL when it is allowed (https, or
  /// http on this machine), else the game's own server address (by default the local game server).
  static std::string ServerURL();
  /// The designers' credential, sent as `signed_key` with every write: $ZOBLE_DESIGNER_KEY.
  /// It is never logged or shown.
  static std::string DesignerKey();
  /// The block-type search host: $ZOBLE_EDITOR_SEARCH_URL, else the editor's server address.
  static std::string SearchHostURL();
  /// Seconds a request of a chain may go unanswered before the editor gives up on it.
  static inline float RequestLostSeconds = 15.f;
  /// Test seams: when set they replace the environment.
  static inline std::function<std::string()> serverURLOverride, designerKeyOverride, searchHostOverride;
  /// Opens a page (default: the system's browser through an argument list, http and https only).
  static inline std::function<void(const std::string& url)> openPage;
};

/// The block-type search page for a palette item: the search host, the page path and the query,
/// the block type (the item's name up to its first ".") percent-encoded. Empty when the host is not
/// http or https.
std::string BlockTypeSearchURL(const std::string& searchType, const std::string& itemName);
/// Percent-encodes every byte outside the unreserved set of a URL.
std::string PercentEncode(const std::string& s);

}  // namespace zoble::maptool

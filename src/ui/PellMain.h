#pragma once
// The older cross-promotion client: one request to its list service names a promoted game, then its
// large banner and its small icon are fetched. It stays in the game, but nothing starts its request,
// so the lobby's cross-promotion button stays hidden and its popup removes itself.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/render/Texture2D.h"

namespace zoble {

class Pell_main : public engine::Component {
 public:
  /// The stored instance, else the first in the loaded scenes, else a new one on a new object named
  /// "CallBannerInofo" that survives scene loads.
  static Pell_main* instance();

  /// The list service's address: ZOBLE_XPROMO_LIST_URL when it is https or on this machine, else the
  /// game server's "mobile_xpromo/list.php".
  std::string BannerURL;
  std::shared_ptr<engine::Texture2D> Pell_LageBanner;
  std::shared_ptr<engine::Texture2D> Pell_SmallIcon;
  bool isCrossPromotionSuceess = false;
  std::string TargetAppUrl, TargetLargeBannerUrl, TargetProjectCode, TargetSmallIconUrl;
  /// The lobby's icon refresh, set by the lobby while it is the current scene.
  static inline std::function<void()> refreshLobbyIcon;

  Pell_main() = default;

  /// Asks the list service; a field whose value is none is left out.
  void callAppInfo(const std::optional<std::string>& projectNameCode, const std::optional<std::string>& displayForm,
                   const std::optional<std::string>& platform);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Request(std::vector<std::pair<std::string, std::string>> form);
  engine::Routine FetchImage(std::string url, bool largeBanner);
};

}  // namespace zoble

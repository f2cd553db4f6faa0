#pragma once
// Notice banners: small strips that slide down from the top edge, stay two seconds, slide back and
// destroy themselves, without stopping anything the player does.
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "foundation/MonoSingleton.h"

namespace zoble {

enum class BannerType : int { BannerNone = -1, BannerUpdate = 0, GettingToken = 1, CompleteQuest = 2, Max = 3 };

/// The banner templates by type, set with its own template.
class BannerList : public engine::Component {
 public:
  std::vector<BannerType> listBannerType;
  std::vector<std::string> listBannerObject;  ///< template names, entry i for listBannerType[i]
  std::map<BannerType, std::string> dicBannerList;

  /// The template of the type, or "" when the type has none.
  std::string GetBanner(BannerType type);

 protected:
  void Awake() override;
};

/// Base of every banner: runs its own show cycle from its start.
class Banner : public engine::Component {
 public:
  engine::RectTransform* BGRectTransform = nullptr;
  engine::RectTransform* ObjectMainView = nullptr;
  float fromY = 55;
  bool isShowing = false;
  bool stopShowDelay() const { return false; }
  float tweenValueInTime = 0.4f;
  float tweenValueOutTime = 0.45f;
  float tweenValueShowingTime = 2.f;
  engine::Vector2 resizePosMin, resizePosMax;

  virtual void CloseBanner();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine Cycle();
};

/// The update notice: its button opens the app's store page.
class BannerUpdateNotification : public Banner {
 public:
  bool isSendedAppEvent = false;
  std::string storeVersion;

  void PressGoToMarketButton();
  void CloseBanner() override { Banner::CloseBanner(); }
};

class BannerManager : public MonoSingleton<BannerManager> {
 public:
  std::string PrefabBannerList;
  BannerList* m_BannerList = nullptr;
  engine::Transform* ParentPopupGroup = nullptr;
  int OpenedBannerCount = 0;

  /// Shows a banner of the type at once and gives it, or nullptr when the type has no template.
  Banner* Open(BannerType type);
  void Close() { --OpenedBannerCount; }

 protected:
  void Start() override;
};

}  // namespace zoble

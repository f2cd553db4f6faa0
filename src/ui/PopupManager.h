#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "foundation/MonoSingleton.h"
#include "ui/Popup.h"
#include "ui/PopupList.h"
#include "ui/PopupType.h"

namespace zoble {

class PopupCommon;

/// Opens popups by type from the template table and keeps them as a stack: the newest popup is current,
/// gets the back key and the blocker's taps; closing it makes the one below current again.
class PopupManager : public MonoSingleton<PopupManager> {
 public:
  using Action = Popup::Action;

  /// Template name of the popup template table.
  std::string PrefabPopupList;
  engine::Ref<PopupList> m_PopupList;
  /// Template name of the shared background of combination popups.
  std::string PrefabCombinationBG;
  engine::Ref<engine::Transform> ParentPopupGroup;
  engine::Ref<engine::Component> popupCanvasScaler;
  engine::Ref<engine::Component> PopupCamera;
  engine::Ref<engine::GameObject> ObjBackBlocking;

  std::vector<engine::Ref<Popup>> listOpenedPopupObject;
  engine::Ref<Popup> CurrentPopup;
  PopupType CurrentPopupType = PopupType::PopupNone;

  /// Opens a popup of `type`; gives the popup on top when it already has that type, nothing when the
  /// type has no usable template.
  Popup* Open(PopupType type, bool enableBackCloseButton = true, Action actionCloseEvent = nullptr,
              Action actionEvent = nullptr, Action actionNegativeEvent = nullptr, bool holdEventOK = false,
              bool holdEventNegative = false, bool isReserve = false, bool enableOverlapPopup = false,
              bool disableBackKey = false, bool enableBlocking = true);
  /// Opens one of the three common text popups and sets its texts.
  PopupCommon* OpenCommonPopup(PopupType type, const std::string& title, const std::string& message,
                               Action actionCloseEvent = nullptr, Action actionEvent = nullptr,
                               Action actionNegativeEvent = nullptr, bool enableBackCloseButton = true,
                               bool disableBackKey = false, bool enableBlocking = true);
  /// Closes the current popup.
  void Close();
  /// Closes the given popup: the current one as `Close` does; one lower in the stack is taken out
  /// without disturbing the popup on top.
  void ClosePopup(Popup* popup);
  /// Closes every popup, newest first; with `UseCloseEvent` each one's close action runs after it closed.
  void CloseAllPopup(bool UseCloseEvent);
  /// The coin shop (the double-coin shop while that offer is on).
  Popup* OpenPopupShopCoin();

  bool IsOpenPopupNow() const { return !listOpenedPopupObject.empty(); }
  bool IsOpendPopupObject(PopupType type) const;

  void EnableBackCloseEvent() { blockerListenerOn_ = true; }
  void DisableBackCloseEvent() { blockerListenerOn_ = false; }
  bool IsBackCloseEventEnabled() const { return blockerListenerOn_; }
  /// A tap on the blocker (through its listener).
  void OnBlockerTapped();
  void OnPressBlocker();
  void OnOffBackBlocker(bool isOn);
  bool IsBackBlockerShown() const;
  /// The dim was on screen in the last frame drawn: shown now, or hidden during this frame.
  bool WasBackBlockerShownThisFrame() const;
  engine::Transform* GetBackBlockingTransform() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void RefreshCanvasScaler();
  bool blockerListenerOn_ = false;
  int blockerHiddenFrame_ = -1;
};

}  // namespace zoble

#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "ui/Popup.h"

namespace zoble {

/// The three common text popups: a title, a message and an optional button label.
class PopupCommon : public Popup {
 public:
  engine::Ref<engine::Text> TextTitle;
  engine::Ref<engine::Text> TextMessage;
  engine::Ref<engine::Text> TextButton;

  PopupCommon() = default;
  PopupCommon(const PopupCommon&) = default;

  /// Sets each text that is not empty, then applies the device language's font to title and message.
  void SetText(const std::string& title, const std::string& message, const std::string& button);

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

class PopupCommonYesNo : public PopupCommon {};
class PopupCommonInfo : public PopupCommon {};
class PopupCommonAlarm : public PopupCommon {};

/// A popup whose texts come from the server language table (or plain texts), over a shared background
/// that brings its close button.
class PopupCombination : public Popup {
 public:
  std::string keyTextTitle;
  std::string keyTextDesc;
  std::string strTitle;
  std::string strDesc;
  bool showCloseButton = true;
  engine::Ref<engine::Text> TextDesc;

  PopupCombination() = default;
  PopupCombination(const PopupCombination&) = default;

 protected:
  void Awake() override;
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;
};

/// Quit confirmation: OK quits, or shows the cross-promotion quit popup when that is on and ready.
class PopupAppQuit : public Popup {
 public:
  void OnEventOK() override;
  void OnEventAppQuitByBackButton();

 private:
  static bool CrossPromotionReady();
};

}  // namespace zoble

namespace zoble {

/// The lobby's quit popup that shows the cross-promotion picture; with no picture to show, the app quits
/// at once, as the back key in the lobby asks.
class PopupAppQuitCrossPromotion : public Popup {
 public:
  engine::Ref<engine::RawImage> ImageCrossPromotion;

  PopupAppQuitCrossPromotion() = default;
  PopupAppQuitCrossPromotion(const PopupAppQuitCrossPromotion&) = default;

  /// Whether a promotion picture is there to show.
  static bool HasPromotion();
  /// Opens the promotion's link for the picture.
  void OnPressDownload();
  /// Quits the application.
  void OnEventOK() override;

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace zoble

namespace zoble {

/// The older cross-promotion client's popup (the lobby's cross-promotion button): its large banner, or,
/// while that client has none (always, since nothing starts its request), it removes itself.
class PopupCrossPromotion : public PopupCombination {
 public:
  engine::Ref<engine::RawImage> ImageBanner;
  bool isPressDownloadButton = false;

  PopupCrossPromotion() = default;
  PopupCrossPromotion(const PopupCrossPromotion&) = default;

  void OnEventClose() override;
  void OnEventOK() override;

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace zoble

#pragma once
// The options popup: music and sound switches, social login or logout, the device id, the help page,
// the version label, and a home button (lobby) or a level-quit button (level).
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/Popup.h"
#include "ui/ingame/BoosterGuide.h"

namespace zoble {

class PopupSetting : public Popup {
 public:
  engine::Ref<engine::GameObject> buttonHome;
  engine::Ref<engine::GameObject> buttonQuit;
  engine::Ref<engine::Text> DebugBuildVersion;
  engine::Ref<engine::GameObject> ObjGroupOption;
  engine::Ref<engine::Toggle> ToggleSoundBGMButton;
  engine::Ref<engine::Toggle> ToggleSoundEffectButton;
  engine::Ref<engine::Text> deviceID;
  engine::Ref<engine::Text> TextLoginButton;  ///< "Log in" or "Log out"
  engine::Ref<engine::Text> TextMusicState, TextSoundState;  ///< "ON" or "OFF" on the switches
  UIOptionButton::OptionMenuType type = UIOptionButton::OptionMenuType::Lobby;

  void SetPopup(UIOptionButton::OptionMenuType menuType);
  void OnEventClose() override;

  void OnToggleSoundBGMButton(bool isOn);
  void OnToggleSoundEffectButton(bool isOn);
  void OnPressButtonFacebook();
  void OnPressTitle();
  void OnPressGameQuit();
  void OnPressCopyToClipboard();
  void OnPressHelpShiftFAQ();
  void OnPressGPGSRanking() {}
  void OnPressGPGSAchievement() {}
  void OnPressGPGSLoginOrLogout() {}

  /// Installs the option button's mode call.
  static void InstallModeHook();

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace zoble

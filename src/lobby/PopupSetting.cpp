/*
 * Shows the player's options and applies changes to them at once. Both sound toggles mean "muted",
 * so their value is inverted when loaded from PlayerDataManager and again when stored. SetPopup
 * receives the mode, which selects the home or quit button and decides whether the ad banner is
 * shown and later hidden. Update rewrites the state labels, so the handlers change state without
 * touching any text.
 */
#include "lobby/PopupSetting.h"

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Sound.h"
#include "engine/Time.h"
#include "ui/DataHooks.h"
#include "play/GameMain.h"
#include "services/AdNetworkManager.h"
#include "services/FacebookManager.h"
#include "services/NativeUtils.h"
#include "ui/EngineGlue.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/LocalizingStringManager.h"
#include "ui/SoundSFX.h"
#include "ui/TextKeys.h"
#include "ui/UIManager.h"

namespace zoble {

using namespace zoble::engine;

void PopupSetting::InstallModeHook() {
  UIOptionButton::setSettingMode = [](Component* popup, int mode) {
    // A component that is not this popup, or a null one, fails the cast and is ignored.
    if (auto* p = dynamic_cast<PopupSetting*>(popup)) p->SetPopup(static_cast<UIOptionButton::OptionMenuType>(mode));
  };
}

void PopupSetting::SetPopup(UIOptionButton::OptionMenuType menuType) {
  type = menuType;
  if (deviceID) deviceID->text(PlayerDataManager::GetDeviceID());
  if (DebugBuildVersion) {
    if (auto* parent = DebugBuildVersion->transform()->parent()) parent->gameObject()->SetActive(true);
    DebugBuildVersion->text("Ver : " + GlobalSetting::ConfigData.AppVersion + "-" + BuildNumber::GetJenkinsBuildVersion() +
                            "." + BuildNumber::GetGitLashHash());
  }
  const bool inGame = type == UIOptionButton::OptionMenuType::Game;
  if (buttonHome) buttonHome->SetActive(!inGame);
  if (buttonQuit) buttonQuit->SetActive(inGame);
  if (ObjGroupOption) ObjGroupOption->transform()->localPosition(Vector3(0, 0, 0));
  // Paired with OnEventClose, which hides the banner again by testing the same `type`; changing
  // the mode while the popup is open would break the pair.
  if (inGame) AdNetworkManager::Instance()->ShowBanner();
}

void PopupSetting::OnEnable() {
  Popup::OnEnable();
  auto* pd = PlayerDataManager::Instance();
  // Set without notifying, so that loading the saved state does not reach the toggle's listeners
  // as if the player had pressed it.
  if (ToggleSoundBGMButton) ToggleSoundBGMButton->SetIsOnWithoutNotify(!pd->IsOnSoundBGM);
  if (ToggleSoundEffectButton) ToggleSoundEffectButton->SetIsOnWithoutNotify(!pd->IsOnSoundEffect);
}

void PopupSetting::Update() {
  auto* lang = LocalizingStringManager::Instance();
  // A toggle that is on gives the "off" text, because it stands for muted.
  auto state = [lang](const engine::Ref<engine::Toggle>& muted) { return lang->GetLangValue(muted->isOn() ? textkey::kSettingsOff : textkey::kSettingsOn); };
  // Read anew on each update, so the label follows a login that finishes while the popup is open.
  if (TextLoginButton)
    TextLoginButton->text(lang->GetLangValue(FacebookManager::Instance()->IsLogin ? textkey::kSettingsLogout : textkey::kSettingsLogin));
  if (TextMusicState && ToggleSoundBGMButton) TextMusicState->text(state(ToggleSoundBGMButton));
  if (TextSoundState && ToggleSoundEffectButton) TextSoundState->text(state(ToggleSoundEffectButton));
}

void PopupSetting::OnEventClose() {
  Popup::OnEventClose();
  if (type == UIOptionButton::OptionMenuType::Game) AdNetworkManager::Instance()->HideBanner();
}

void PopupSetting::OnToggleSoundBGMButton(bool isOn) {
  SoundSFX::Play(SFXIndex::ButtonClick);
  auto* pd = PlayerDataManager::Instance();
  pd->IsOnSoundBGM = !isOn;
  // Applied as a volume of 0 or 1, so the change is heard without restarting the music.
  Sound::musicVolume(pd->IsOnSoundBGM ? 1.f : 0.f);
  pd->SaveOptionSound();
}

void PopupSetting::OnToggleSoundEffectButton(bool isOn) {
  auto* pd = PlayerDataManager::Instance();
  pd->IsOnSoundEffect = !isOn;
  Sound::effectsVolume(isOn ? 0.f : 1.f);
  // Volume and flag are already set here; effects still playing are then cut off when muting. The
  // click comes last, so it is played under the new setting rather than the old one.
  if (!pd->IsOnSoundEffect) StopAllSoundEffects();
  pd->SaveOptionSound();
  SoundSFX::Play(SFXIndex::ButtonClick);
}

void PopupSetting::OnPressButtonFacebook() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  auto* fb = FacebookManager::Instance();
  // Logging out needs no connection check and closes the popup. Logging in leaves it open under
  // the loading display, and only an offline device gets the connection popup instead.
  if (fb->IsLogin) {
    fb->CallFBLogout();
    CloseSelf();
    return;
  }
  if (DataHooks::Get().CurrentNetStatus() != NetStatus::Offline) {
    UIManager::Instance()->ShowLoading();
    fb->CallFBLogin(AppEventManager::FacebookLoginFromWhere::Option_Popup);
    return;
  }
  PopupManager::Instance()->Open(PopupType::PopupConnectionLost, true);
}

void PopupSetting::OnPressTitle() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  Application::Quit();
}

void PopupSetting::OnPressGameQuit() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  if (SceneControlManager::Instance()->CurrentSceneType != SceneType::Game) return;
  // Quitting is ignored outside the level scene and while the board is still being set up. The
  // null test must come first, since the flag is read through the same pointer.
  if (GameMain::main == nullptr || GameMain::main->isFirstBoardSetting) return;
  GameMain::main->OnPressButtonExit();
}

void PopupSetting::OnPressCopyToClipboard() {
  AndroidNativeUtils::SetTextToClipboard("DeviceID : " + PlayerDataManager::GetDeviceID());
  AndroidNativeUtils::ShowToast("Copied to clipboard.");
}

void PopupSetting::OnPressHelpShiftFAQ() { OpenUrl(ServerDataTable::Instance()->faqCsUrl); }

}  // namespace zoble

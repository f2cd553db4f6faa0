// The settings popup through the real game: its switches, the copy of the device id, the mode buttons,
// the version label and the offline login.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/PlayerDataManager.h"
#include "engine/Clipboard.h"
#include "engine/Sound.h"
#include "lobby/PopupSetting.h"
#include "ui/DataHooks.h"
#include "services/NativeUtils.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "ui/ingame/BoosterGuide.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

// Waits for the settings popup to become the current one and then casts it. The result is null
// when it does not come up within the wait or when the current popup has another class, so each
// caller asserts on the pointer before using it.
PopupSetting* OpenSettings(AppRun& app, UIOptionButton::OptionMenuType mode) {
  UIOptionButton::OpenSettings(mode);
  if (!app.WaitPopup(static_cast<int>(PopupType::PopupSetting), 100)) return nullptr;
  app.h().Step(30);  // the opening animation
  return dynamic_cast<PopupSetting*>(PopupManager::Instance()->CurrentPopup.get());
}

// Holds one data folder for the whole test but starts no app itself, so a test can run the game
// twice on the same saved data.
class SettingsData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder. Within
    // one process the path repeats, so it is emptied first; leftover saves would change the
    // switches the first run starts with.
    dir = std::filesystem::temp_directory_path() / ("zoble-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  test::HarnessOptions Options() const {
    test::HarnessOptions o;
    o.dataDir = dir.string();
    return o;
  }
  std::filesystem::path dir;
};

TEST_F(SettingsData, EverySwitchActsAtOnceAndPersistsAcrossARestart) {
  {
    // The inner block ends this run before the second one is built on the same folder. The popup
    // pointer belongs to this run and must not be used after it.
    AppRun app(Options());
    ASSERT_TRUE(app.BootToLobby());
    PopupSetting* popup = OpenSettings(app, UIOptionButton::OptionMenuType::Lobby);
    ASSERT_NE(popup, nullptr);
    // The toggle runs opposite to the label and the saved flag: here it is off while the text
    // reads ON, and one tap turns the flag false and the text OFF.
    EXPECT_FALSE(popup->ToggleSoundBGMButton->isOn());
    EXPECT_EQ(popup->TextMusicState->text(), "ON");

    app.Tap(popup->ToggleSoundBGMButton->gameObject());
    EXPECT_FALSE(PlayerDataManager::Instance()->IsOnSoundBGM);
    EXPECT_FLOAT_EQ(Sound::musicVolume(), 0.f) << "music off at once";
    // The flag and the volume are expected straight after the tap; the label is read only after
    // one more step.
    app.h().Step(1);
    EXPECT_EQ(popup->TextMusicState->text(), "OFF");

    app.Tap(popup->ToggleSoundEffectButton->gameObject());
    EXPECT_FALSE(PlayerDataManager::Instance()->IsOnSoundEffect);
    EXPECT_FLOAT_EQ(Sound::effectsVolume(), 0.f);

    // Music back on: volume 1 again.
    app.Tap(popup->ToggleSoundBGMButton->gameObject());
    EXPECT_TRUE(PlayerDataManager::Instance()->IsOnSoundBGM);
    EXPECT_FLOAT_EQ(Sound::musicVolume(), 1.f);
    // Third tap on music: off, on, off again. With the single tap on effects, both flags are false
    // when the run ends, which is what the second run looks for.
    app.Tap(popup->ToggleSoundBGMButton->gameObject());
    popup->OnEventClose();
    app.h().Step(30);
  }
  AppRun again(Options());
  ASSERT_TRUE(again.BootToLobby());
  // The first run began on an empty folder with music on, so false here comes from the save and
  // not from a default.
  EXPECT_FALSE(PlayerDataManager::Instance()->IsOnSoundBGM);
  EXPECT_FALSE(PlayerDataManager::Instance()->IsOnSoundEffect);
  EXPECT_FLOAT_EQ(Sound::musicVolume(), 0.f) << "the saved switch is applied at start";
  PopupSetting* popup = OpenSettings(again, UIOptionButton::OptionMenuType::Lobby);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->ToggleSoundBGMButton->isOn()) << "on means muted";
  EXPECT_TRUE(popup->ToggleSoundEffectButton->isOn());
}

TEST(Settings, CopyShowsAToastAndTheModesPickTheirButtons) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  PopupSetting* popup = OpenSettings(app, UIOptionButton::OptionMenuType::Lobby);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->buttonHome->activeSelf());
  EXPECT_FALSE(popup->buttonQuit->activeSelf());
  EXPECT_EQ(popup->deviceID->text(), PlayerDataManager::GetDeviceID());
  // With no build number and no revision the label keeps its hyphen and point.
  EXPECT_EQ(popup->DebugBuildVersion->text().rfind("Ver : ", 0), 0u);
  EXPECT_NE(popup->DebugBuildVersion->text().find('-'), std::string::npos);
  EXPECT_TRUE(popup->DebugBuildVersion->transform()->parent()->gameObject()->activeSelf());

  // The counter is static and may already have been raised in this process, so the test compares
  // with a starting value instead of zero.
  const int toasts = AndroidNativeUtils::toastsShown;
  app.Tap(apptest::AppRun::FindPath("PopupSetting/Panel/GroupOption/RowDeviceID/ButtonCopy"));
  EXPECT_EQ(Clipboard::GetText(), "DeviceID : " + PlayerDataManager::GetDeviceID());
  EXPECT_EQ(AndroidNativeUtils::toastsShown, toasts + 1);
  // The count is asserted, not just expected, because the next line indexes the first element.
  auto toasts_on_screen = FindObjectsOfType<ToastView>();
  ASSERT_EQ(toasts_on_screen.size(), 1u);
  EXPECT_EQ(toasts_on_screen[0]->message->text(), "Copied to clipboard.");
  app.h().Step(110);
  EXPECT_TRUE(FindObjectsOfType<ToastView>().empty()) << "a toast goes after two seconds";

  // Switches the mode on the popup that is already open, so the same two buttons must swap: Lobby
  // shows home, Game shows quit.
  popup->SetPopup(UIOptionButton::OptionMenuType::Game);
  EXPECT_FALSE(popup->buttonHome->activeSelf());
  EXPECT_TRUE(popup->buttonQuit->activeSelf());
  // Outside a level the quit button does nothing.
  app.Tap(popup->buttonQuit.get());
  EXPECT_EQ(PopupManager::Instance()->CurrentPopupType, PopupType::PopupSetting);
}

TEST(Settings, LoginOfflineOpensConnectionLost) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  auto saved = DataHooks::Get().CurrentNetStatus;
  // Replaced only after the boot, so just the popup and the login tap see the offline status.
  DataHooks::Get().CurrentNetStatus = [] { return NetStatus::Offline; };
  PopupSetting* popup = OpenSettings(app, UIOptionButton::OptionMenuType::Lobby);
  ASSERT_NE(popup, nullptr);
  app.Tap(apptest::AppRun::FindPath("PopupSetting/Panel/GroupOption/ButtonFacebook"));
  // An EXPECT lets the test go on after a failure, so the hook is still put back when the popup
  // does not come.
  EXPECT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupConnectionLost), 50));
  DataHooks::Get().CurrentNetStatus = saved;
}

}  // namespace
}  // namespace zoble

#pragma once
// The social-network login: starts the SDK, logs the player in with one read permission and out, checks
// the granted permissions, looks up and keeps the player's names, and publishes the access token that
// every game-server request carries.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/MonoSingleton.h"
#include "services/AppEventManager.h"
#include "services/SocialNetwork.h"

namespace zoble {

class FacebookManager : public MonoSingleton<FacebookManager> {
 public:
  static inline std::optional<std::string> fbAccessToken;
  static inline std::string FBName;
  static inline std::string FBFullName;

  bool IsLogin = false;
  bool Permission_User_Friends = false;
  bool Permission_Publish_Actions = false;

  /// Makes the SDK every new manager uses; the default is the desktop stand-in.
  static inline std::function<std::unique_ptr<ISocialNetwork>()> sdkFactory;
  // The UI shell's calls, installed by it: the loading cover, the alarm popup and the table check.
  static inline std::function<void()> showLoading, hideLoading;
  static inline std::function<void(const std::string& title, const std::string& text)> openAlarm;
  static inline std::function<void()> checkTableVersion;

  void CallFBLogin(AppEventManager::FacebookLoginFromWhere fbLoginWhere);
  void CallFBLogout();
  ISocialNetwork* Sdk() const { return sdk_.get(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void ActivateOrStart();
  void LoginCallback(const SocialLoginResult& result);
  void CheckPermissions_CallFBLogin();
  void OnPermissionsAnswer(const std::string& raw, const std::string& error);
  void Login_All_OK();
  void CallAPI_GetPlayerName();
  void CallAPI_GetUserFullName();
  void LookUpName(const std::string& suffix, const std::string& query, const std::string& key, std::string& target);
  static void HideCover() {
    if (hideLoading) hideLoading();
  }

  bool IsInitTrying = false;
  std::unique_ptr<ISocialNetwork> sdk_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zoble

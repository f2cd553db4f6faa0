/*
 * Runs the social login as a chain of SDK answers: CallFBLogin asks for the login, LoginCallback
 * sorts the outcome, a permissions request follows, and Login_All_OK publishes the token and moves
 * the UI on. Until the login is confirmed, a failed step ends in HideCover. Answers may arrive
 * after the manager is gone, so the callbacks test alive_ before touching members.
 */
#include "services/FacebookManager.h"

#include <chrono>

#include "data/Packets.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "nlohmann/json.hpp"

namespace zoble {

using namespace zoble::engine;

namespace {

// Tests presence, not value. Parsing runs with exceptions off, so empty or malformed text counts
// as having none of the keys.
bool HasKey(const std::string& raw, std::initializer_list<const char*> keys) {
  auto j = nlohmann::json::parse(raw, nullptr, false);
  if (!j.is_object()) return false;
  for (const char* k : keys)
    if (j.contains(k)) return true;
  return false;
}

}  // namespace

void FacebookManager::Awake() {
  MonoSingleton<FacebookManager>::Awake();
  if (!sdk_) sdk_ = sdkFactory ? sdkFactory() : std::make_unique<LocalSocialNetwork>();
  // Captures nothing and reads the static token at call time, so a later login or logout shows
  // without reinstalling it; with no token it gives an empty string.
  NetCommonData::accessToken = [] { return fbAccessToken.value_or(std::string()); };
  Permission_User_Friends = false;
  IsLogin = false;
  Permission_Publish_Actions = false;
  fbAccessToken.reset();
  ActivateOrStart();
}

// Lowers the flag as well as relying on its expiry: between this call and the destructor the weak
// pointers still lock, and only the false value stops a late answer.
void FacebookManager::OnDestroy() {
  *alive_ = false;
  NetCommonData::accessToken = nullptr;
}

void FacebookManager::ActivateOrStart() {
  if (!sdk_) return;
  if (sdk_->IsInitialized()) {
    sdk_->ActivateApp();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  sdk_->Init([this, alive] {
    if (!alive.expired() && *alive.lock() && sdk_) sdk_->ActivateApp();
  });
}

void FacebookManager::OnApplicationPause(bool paused) {
  if (!paused) ActivateOrStart();
}

void FacebookManager::Update() {
  if (sdk_) sdk_->Step();
}

void FacebookManager::CallFBLogin(AppEventManager::FacebookLoginFromWhere fbLoginWhere) {
  auto& box = AppEventManager::m_TempBox;
  box.fbLoginWhere = fbLoginWhere;
  // Keeps the permission as it stood before this login; OnPermissionsAnswer reads it back to
  // decide whether the player's response is reported.
  box.permissionUserFriends = Permission_User_Friends;
  box.permissionAccessedBy = AppEventManager::GetPermissionAccessedBy::AcceptDialog;
  AppEventManager::Instance()->SendAppEventGetPermissionFriendList(AppEventManager::GetPermissionActionType::Impression);
  if (!sdk_) return HideCover();
  std::weak_ptr<bool> alive = alive_;
  sdk_->LogInWithReadPermissions({"user_friends"}, [this, alive](const SocialLoginResult& r) {
    if (!alive.expired() && *alive.lock()) LoginCallback(r);
  });
}

void FacebookManager::LoginCallback(const SocialLoginResult& result) {
  if (!result.error.empty()) return HideCover();
  if (HasKey(result.rawResult, {"error_code", "error"})) {
    if (openAlarm) openAlarm("Error", "Facebook login failed");
    return HideCover();
  }
  if (HasKey(result.rawResult, {"cancelled"})) return HideCover();
  // The SDK's own state decides, not the absence of an error in the answer. The steps after this
  // rely on sdk_ being set, which this test ensures.
  IsLogin = sdk_ && sdk_->IsLoggedIn();
  if (!IsLogin) return HideCover();
  AppEventManager::startTimeAfterLogin =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  CheckPermissions_CallFBLogin();
}

void FacebookManager::CheckPermissions_CallFBLogin() {
  std::weak_ptr<bool> alive = alive_;
  sdk_->GraphGet("/me/permissions", [this, alive](const std::string& raw, const std::string& error) {
    if (!alive.expired() && *alive.lock()) OnPermissionsAnswer(raw, error);
  });
  CallAPI_GetPlayerName();
  CallAPI_GetUserFullName();
}

void FacebookManager::OnPermissionsAnswer(const std::string& raw, const std::string& error) {
  if (error.empty()) {
    Debug::Log("response.Text = " + raw);
    // Compares the compact text exactly, so member order and the lack of blanks matter.
    if (raw.find(R"({"permission":"publish_actions","status":"granted"})") != std::string::npos) {
      Permission_Publish_Actions = true;
      Debug::Log("Permission_Publish_Actions OK");
    }
    auto action = AppEventManager::GetPermissionActionType::Response_Later;
    if (raw.find(R"({"permission":"user_friends","status":"granted"})") != std::string::npos) {
      Permission_User_Friends = true;
      Debug::Log("Permission_User_Friends OK");
      action = AppEventManager::GetPermissionActionType::Response_Confirm;
    }
    if (!AppEventManager::m_TempBox.permissionUserFriends)
      AppEventManager::Instance()->SendAppEventGetPermissionFriendList(action);
  }
  // Reached even when the request failed or a permission was refused: neither holds up the login.
  Login_All_OK();
}

void FacebookManager::Login_All_OK() {
  const std::string token = sdk_ ? sdk_->AccessToken() : std::string();
  if (!token.empty()) fbAccessToken = token;
  if (showLoading) showLoading();
  if (checkTableVersion) checkTableVersion();
}

// Serves the name from PlayerPrefs when it is there, under a key such as "42_FirstName", and
// otherwise asks the SDK. `target` is captured by reference and written later, so it must outlive
// the request; both callers pass static strings.
void FacebookManager::LookUpName(const std::string& suffix, const std::string& query, const std::string& key,
                                 std::string& target) {
  const std::string uid = sdk_ ? sdk_->UserId() : std::string();
  target = PlayerPrefs::GetString(uid + suffix, "");
  if (!target.empty()) return;
  std::weak_ptr<bool> alive = alive_;
  sdk_->GraphGet(query, [this, alive, suffix, key, &target](const std::string& raw, const std::string& error) {
    if (alive.expired() || !*alive.lock() || !error.empty() || raw.empty()) return;
    auto j = nlohmann::json::parse(raw, nullptr, false);
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return;
    const std::string id = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : std::string();
    const std::string value = j[key].get<std::string>();
    PlayerPrefs::SetString(id + suffix, value);
    // If user 42 asked but 77 is logged in when the answer comes, the name is still stored for 42,
    // and the shown name stays untouched.
    if (sdk_ && id == sdk_->UserId()) target = value;
  });
}

void FacebookManager::CallAPI_GetPlayerName() { LookUpName("_FirstName", "/me?fields=first_name", "first_name", FBName); }

void FacebookManager::CallAPI_GetUserFullName() { LookUpName("_FullName", "/me?fields=name", "name", FBFullName); }

void FacebookManager::CallFBLogout() {
  if (sdk_) sdk_->LogOut();
  IsLogin = false;
  Permission_User_Friends = false;
  Permission_Publish_Actions = false;
  IsInitTrying = false;
  fbAccessToken.reset();
}

}  // namespace zoble

// The social-network login on a scripted SDK: results, permission answers in any order, names, logout.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/Packets.h"
#include "engine/PlayerPrefs.h"
#include "services/FacebookManager.h"
#include "support/Harness.h"

namespace zoble {
namespace {

using Outcome = ScriptedSocialNetwork::LoginOutcome;

// Swaps the manager's static hooks for lambdas that count calls or keep the text. The counters
// start at zero with each test's new fixture object, but the names and the sent events live in
// statics that outlast it, so SetUp clears those by hand.
class SocialLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before AddComponent so that the manager gets the scripted SDK. Ownership leaves with the
    // unique_ptr; sdk is only a view for scripting answers and lasts as long as the object the
    // manager holds.
    FacebookManager::sdkFactory = [this] {
      auto s = std::make_unique<ScriptedSocialNetwork>();
      sdk = s.get();
      return s;
    };
    FacebookManager::showLoading = [this] { ++shown; };
    FacebookManager::hideLoading = [this] { ++hidden; };
    FacebookManager::openAlarm = [this](const std::string& t, const std::string& m) { alarms.push_back(t + "|" + m); };
    FacebookManager::checkTableVersion = [this] { ++tableChecks; };
    FacebookManager::FBName.clear();
    FacebookManager::FBFullName.clear();
    AppEventManager::Instance()->sent.clear();
    fb = engine::GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
    h.Step(2);  // the SDK start completes on a later frame
  }
  void TearDown() override {
    // The hooks are static and their lambdas capture this fixture, so a call after the test would
    // reach a destroyed object.
    FacebookManager::sdkFactory = nullptr;
    FacebookManager::showLoading = FacebookManager::hideLoading = nullptr;
    FacebookManager::openAlarm = nullptr;
    FacebookManager::checkTableVersion = nullptr;
  }
  int Sent(const std::string& name) const {
    auto& s = AppEventManager::Instance()->sent;
    return static_cast<int>(std::count(s.begin(), s.end(), name));
  }
  // The outcome is read from the manager's state and the hooks; the four frames let the scripted
  // answers come in first.
  void Login() {
    fb->CallFBLogin(AppEventManager::FacebookLoginFromWhere::Option_Popup);
    h.Step(4);
  }

  test::Harness h;
  ScriptedSocialNetwork* sdk = nullptr;
  FacebookManager* fb = nullptr;
  int shown = 0, hidden = 0, tableChecks = 0;
  std::vector<std::string> alarms;
};

TEST_F(SocialLogin, StartsTheSdkOnceAndActivatesOnReturn) {
  EXPECT_EQ(sdk->initCalls, 1);
  EXPECT_EQ(sdk->activateCalls, 1);
  EXPECT_FALSE(fb->IsLogin);
  EXPECT_FALSE(FacebookManager::fbAccessToken.has_value());
}

TEST_F(SocialLogin, ACompletedLoginPublishesTheTokenNamesAndChecksTheTables) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "answers in reverse order" : "answers in call order");
    fb->CallFBLogout();
    // The first pass stores 1001_FirstName, and a stored name is not asked for again. Without this
    // the second pass would take Ada from the prefs and never exercise the name answer in reverse
    // order.
    engine::PlayerPrefs::DeleteAll();
    FacebookManager::FBName.clear();
    AppEventManager::Instance()->sent.clear();
    tableChecks = 0;
    sdk->reverseOrder = reversed;
    Login();
    EXPECT_EQ(sdk->lastPermissions, std::vector<std::string>{"user_friends"});
    EXPECT_TRUE(fb->IsLogin);
    EXPECT_TRUE(fb->Permission_User_Friends);
    EXPECT_EQ(FacebookManager::fbAccessToken.value_or(""), "token-1001");
    EXPECT_EQ(NetCommonData::accessToken(), "token-1001") << "game-server requests carry the token";
    EXPECT_EQ(FacebookManager::FBName, "Ada");
    EXPECT_EQ(FacebookManager::FBFullName, "Ada Lovelace");
    EXPECT_EQ(engine::PlayerPrefs::GetString("1001_FirstName"), "Ada");
    EXPECT_EQ(tableChecks, 1);
    EXPECT_EQ(Sent("GetPermissionFriendList:Impression"), 1);
    EXPECT_EQ(Sent("GetPermissionFriendList:Response_Confirm"), 1);
  }
}

// The answer is compared as text, not by its JSON meaning: the third case differs from the first
// only by a blank after the inner colons, yet counts as not granted. The fourth shows that the
// event follows the friends permission alone, since granting publish_actions still sends
// Response_Later.
TEST_F(SocialLogin, PermissionFragmentsMustBeExact) {
  struct Case {
    const char* answer;
    bool friends, publish;
    const char* event;
  } cases[] = {
      {R"({"data":[{"permission":"user_friends","status":"granted"}]})", true, false,
       "GetPermissionFriendList:Response_Confirm"},
      {R"({"data":[{"permission":"user_friends","status":"declined"}]})", false, false,
       "GetPermissionFriendList:Response_Later"},
      {R"({"data":[{"permission": "user_friends", "status": "granted"}]})", false, false,
       "GetPermissionFriendList:Response_Later"},
      {R"({"data":[{"permission":"publish_actions","status":"granted"}]})", false, true,
       "GetPermissionFriendList:Response_Later"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Logging out drops a friends flag set by the case before, so each case starts without the
    // permission.
    fb->CallFBLogout();
    AppEventManager::Instance()->sent.clear();
    sdk->permissionsAnswer = c.answer;
    Login();
    EXPECT_EQ(fb->Permission_User_Friends, c.friends);
    EXPECT_EQ(fb->Permission_Publish_Actions, c.publish);
    EXPECT_EQ(Sent(c.event), 1);
  }
}

// The Impression event goes out again on the second login, but Response_Confirm does not, because
// the flag was already set by the first.
TEST_F(SocialLogin, ASecondLoginWithTheFriendsPermissionSendsNoAnswerEvent) {
  Login();
  ASSERT_TRUE(fb->Permission_User_Friends);
  AppEventManager::Instance()->sent.clear();
  Login();  // still granted, not logged out
  EXPECT_EQ(Sent("GetPermissionFriendList:Impression"), 1);
  EXPECT_EQ(Sent("GetPermissionFriendList:Response_Confirm"), 0);
}

// Only ErrorObject opens an alarm; the other three outcomes end quietly. The cover must be hidden
// exactly once in each case, or the player would stay behind it.
TEST_F(SocialLogin, FailedCancelledAndRefusedLoginsLeaveThePlayerLoggedOut) {
  struct Case {
    Outcome outcome;
    int alarms;
  } cases[] = {{Outcome::ErrorText, 0}, {Outcome::ErrorObject, 1}, {Outcome::Cancelled, 0}, {Outcome::NotLoggedIn, 0}};
  for (const auto& c : cases) {
    alarms.clear();
    hidden = 0;
    tableChecks = 0;
    sdk->loginOutcomes = {c.outcome};
    Login();
    EXPECT_FALSE(fb->IsLogin);
    EXPECT_FALSE(FacebookManager::fbAccessToken.has_value());
    EXPECT_EQ(hidden, 1) << "the cover goes";
    EXPECT_EQ(tableChecks, 0);
    EXPECT_EQ(static_cast<int>(alarms.size()), c.alarms);
    if (c.alarms) {
      EXPECT_EQ(alarms[0], "Error|Facebook login failed");
    }
  }
}

// The name is stored under the user's number before the login, so it must win over the scripted
// Ada without a first_name query.
TEST_F(SocialLogin, AStoredNameIsNotAskedForAgainAndLogoutClearsTheToken) {
  engine::PlayerPrefs::SetString("1001_FirstName", "Stored");
  Login();
  EXPECT_EQ(FacebookManager::FBName, "Stored");
  EXPECT_EQ(std::count(sdk->graphQueries.begin(), sdk->graphQueries.end(), "/me?fields=first_name"), 0);
  fb->CallFBLogout();
  EXPECT_FALSE(fb->IsLogin);
  EXPECT_FALSE(fb->Permission_User_Friends);
  EXPECT_EQ(NetCommonData::accessToken(), "");
}

// A failed query is not taken as a refusal: the flag stays false, no Response_Later is sent, and
// the table check still runs.
TEST_F(SocialLogin, AnErrorInThePermissionsAnswerStillCompletesTheLogin) {
  sdk->permissionsError = "graph error";
  Login();
  EXPECT_TRUE(fb->IsLogin);
  EXPECT_FALSE(fb->Permission_User_Friends);
  EXPECT_EQ(Sent("GetPermissionFriendList:Response_Later"), 0);
  EXPECT_EQ(tableChecks, 1);
}

}  // namespace
}  // namespace zoble

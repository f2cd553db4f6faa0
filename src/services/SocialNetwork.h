#pragma once
// The social-network SDK as the game sees it, with two implementations: a local stand-in that asks for a
// display name in the window, and a scripted one for tests. Like the real SDK, both answer on a later
// frame, never inside the call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zoble {

/// A login answer: a transport error text, or the raw result (a JSON object; "error", "error_code" or
/// "cancelled" keys mark a failed or cancelled login).
struct SocialLoginResult {
  std::string error;
  std::string rawResult;
};

class ISocialNetwork {
 public:
  using LoginCallback = std::function<void(const SocialLoginResult&)>;
  /// A graph answer: the raw text, or an error text.
  using GraphCallback = std::function<void(const std::string& raw, const std::string& error)>;

  virtual ~ISocialNetwork() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback callback) = 0;
  virtual void LogOut() = 0;
  virtual bool IsLoggedIn() const = 0;
  /// The current access token, or "" when there is none.
  virtual std::string AccessToken() const = 0;
  virtual std::string UserId() const = 0;
  virtual void GraphGet(const std::string& query, GraphCallback callback) = 0;
  /// Called once per frame by its owner: delivers the answers that are due.
  virtual void Step() = 0;
};

/// A scripted SDK for tests: every answer is queued and delivered at the next Step, in call order or,
/// with `reverseOrder`, in the opposite order.
class ScriptedSocialNetwork : public ISocialNetwork {
 public:
  enum class LoginOutcome { Success, Cancelled, ErrorText, ErrorObject, NotLoggedIn };
  std::vector<LoginOutcome> loginOutcomes;  ///< taken one per login; Success when empty
  std::string permissionsAnswer = R"({"data":[{"permission":"user_friends","status":"granted"}]})";
  std::string permissionsError;             ///< non-empty: the permissions request fails with it
  std::string firstName = "Ada", fullName = "Ada Lovelace", userId = "1001";
  bool reverseOrder = false;
  std::vector<std::string> graphQueries;    ///< every graph query asked, in order
  int initCalls = 0, activateCalls = 0, loginCalls = 0, logoutCalls = 0;
  std::vector<std::string> lastPermissions;

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override { ++activateCalls; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback callback) override;
  void LogOut() override;
  bool IsLoggedIn() const override { return loggedIn_; }
  std::string AccessToken() const override { return loggedIn_ ? "token-" + userId : std::string(); }
  std::string UserId() const override { return loggedIn_ ? userId : std::string(); }
  void GraphGet(const std::string& query, GraphCallback callback) override;
  void Step() override;
  size_t Pending() const { return due_.size(); }

 private:
  bool initialized_ = false, loggedIn_ = false;
  std::vector<std::function<void()>> due_;
};

/// The desktop stand-in: a login opens a small prompt in the window that asks for a display name
/// (Log in / Cancel); the graph answers come from that name.
class LocalSocialNetwork : public ISocialNetwork {
 public:
  LocalSocialNetwork();
  ~LocalSocialNetwork() override;
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override {}
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback callback) override;
  void LogOut() override;
  bool IsLoggedIn() const override { return !userId_.empty(); }
  std::string AccessToken() const override { return token_; }
  std::string UserId() const override { return userId_; }
  void GraphGet(const std::string& query, GraphCallback callback) override;
  void Step() override;

  /// Answers the open prompt as if its buttons were pressed (tools and tests).
  void AnswerPrompt(bool accept, const std::string& name);
  bool PromptOpen() const;

 private:
  struct Prompt;
  void ClosePrompt();
  bool initialized_ = false;
  std::string userId_, token_, name_;
  LoginCallback pendingLogin_;
  std::unique_ptr<Prompt> prompt_;
  std::vector<std::function<void()>> due_;
};

}  // namespace zoble

#include "engine/GameObject.h"
#include "engine/ui/Controls.h"

namespace zoble {

/// The parts of the stand-in's name prompt, set by its template ("SocialLoginPrompt").
class SocialLoginPromptView : public engine::Component {
 public:
  static constexpr const char* kTemplate = "SocialLoginPrompt";
  engine::Ref<engine::InputField> nameField;
  engine::Ref<engine::Button> buttonLogin;
  engine::Ref<engine::Button> buttonCancel;
};

}  // namespace zoble

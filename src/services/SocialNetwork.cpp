/*
 * Plays the part of a social-network SDK twice, once scripted and once with a name prompt.
 * Requests put a closure in due_, and Step, which the owner calls once per frame, runs them, so no
 * callback runs inside the call that asked for it. In the local version a login is first held in
 * pendingLogin_ until AnswerPrompt resolves it, and its answer then waits in due_ like the others.
 */
#include "services/SocialNetwork.h"

#include <random>

#include "engine/Engine.h"
#include "engine/Templates.h"
#include "nlohmann/json.hpp"

namespace zoble {

using namespace zoble::engine;

// ---- scripted ----

void ScriptedSocialNetwork::Init(std::function<void()> onInitComplete) {
  ++initCalls;
  due_.push_back([this, onInitComplete] {
    initialized_ = true;
    if (onInitComplete) onInitComplete();
  });
}

void ScriptedSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                     LoginCallback callback) {
  ++loginCalls;
  lastPermissions = permissions;
  LoginOutcome outcome = LoginOutcome::Success;
  if (!loginOutcomes.empty()) {
    outcome = loginOutcomes.front();
    // Each login uses up one scripted outcome: with just Cancelled in the list, the first login is
    // cancelled and the second succeeds.
    loginOutcomes.erase(loginOutcomes.begin());
  }
  due_.push_back([this, outcome, callback] {
    SocialLoginResult r;
    switch (outcome) {
      case LoginOutcome::Success:
        // The login state changes at delivery, so IsLoggedIn keeps its old value between the call
        // and the next Step.
        loggedIn_ = true;
        r.rawResult = R"({"access_token":"token","user_id":")" + userId + "\"}";
        break;
      case LoginOutcome::Cancelled: r.rawResult = R"({"cancelled":true})"; break;
      case LoginOutcome::ErrorText: r.error = "network unreachable"; break;
      case LoginOutcome::ErrorObject: r.rawResult = R"({"error_code":190,"error":"denied"})"; break;
      case LoginOutcome::NotLoggedIn: r.rawResult = "{}"; break;
    }
    if (callback) callback(r);
  });
}

void ScriptedSocialNetwork::LogOut() {
  ++logoutCalls;
  loggedIn_ = false;
}

void ScriptedSocialNetwork::GraphGet(const std::string& query, GraphCallback callback) {
  graphQueries.push_back(query);
  due_.push_back([this, query, callback] {
    if (!callback) return;
    if (query == "/me/permissions") {
      callback(permissionsError.empty() ? permissionsAnswer : std::string(), permissionsError);
    } else if (query == "/me?fields=first_name") {
      callback(nlohmann::json{{"first_name", firstName}, {"id", userId}}.dump(), "");
    } else if (query == "/me?fields=name") {
      callback(nlohmann::json{{"name", fullName}, {"id", userId}}.dump(), "");
    } else {
      callback("", "unknown query");
    }
  });
}

void ScriptedSocialNetwork::Step() {
  // Taking the list first lets a callback ask for more without disturbing the loop; what it adds
  // waits for the next Step.
  auto now = std::move(due_);
  due_.clear();
  if (reverseOrder) std::reverse(now.begin(), now.end());
  for (auto& fn : now) fn();
}

// ---- local stand-in ----

struct LocalSocialNetwork::Prompt {
  Ref<GameObject> root;
};

LocalSocialNetwork::LocalSocialNetwork() = default;
// Closes the prompt without answering: a login still waiting on it gets no callback.
LocalSocialNetwork::~LocalSocialNetwork() { ClosePrompt(); }

void LocalSocialNetwork::Init(std::function<void()> onInitComplete) {
  due_.push_back([this, onInitComplete] {
    initialized_ = true;
    if (onInitComplete) onInitComplete();
  });
}

void LocalSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>&, LoginCallback callback) {
  if (pendingLogin_) {
    // A second login while the prompt is up: the first one is given up.
    auto first = std::move(pendingLogin_);
    // With logins A then B, A gets the cancelled answer at the next Step and B takes its place as
    // the pending one.
    due_.push_back([first] { first({"", R"({"cancelled":true})"}); });
  }
  pendingLogin_ = std::move(callback);
  // A prompt still on screen serves the newer login; if its object is gone, a new one is made.
  if (prompt_ && prompt_->root) return;
  GameObject* go = Templates::Has(SocialLoginPromptView::kTemplate)
                       ? Templates::Instantiate(SocialLoginPromptView::kTemplate)
                       : nullptr;
  auto* view = go != nullptr ? go->GetComponent<SocialLoginPromptView>() : nullptr;
  if (view == nullptr) {
    // Nothing can ask for a name: the login fails as a network error would.
    if (go != nullptr) Destroy(go);
    // Moved out and cleared, so the next login does not find this failed one and cancel it again.
    auto cb = std::move(pendingLogin_);
    pendingLogin_ = nullptr;
    due_.push_back([cb] { cb({"no login prompt", ""}); });
    return;
  }
  prompt_ = std::make_unique<Prompt>();
  prompt_->root = go;
  if (view->buttonLogin)
    view->buttonLogin->onClick.AddListener([this, view = Ref<SocialLoginPromptView>(view)] {
      AnswerPrompt(true, view && view->nameField ? view->nameField->text() : std::string());
    });
  if (view->buttonCancel) view->buttonCancel->onClick.AddListener([this] { AnswerPrompt(false, ""); });
  if (view->nameField) {
    // Offers the last accepted name again, since LogOut leaves name_ alone.
    view->nameField->text(name_);
    view->nameField->ActivateInputField();
  }
}

bool LocalSocialNetwork::PromptOpen() const { return prompt_ && prompt_->root; }

void LocalSocialNetwork::ClosePrompt() {
  if (prompt_ && prompt_->root) Destroy(prompt_->root.get());
  prompt_.reset();
}

// Control bytes and outer spaces are dropped first, so " Ada " becomes "Ada" and a name of spaces
// counts as empty. Accepting sets the user id and token right here, while the callback waits for
// the next Step.
void LocalSocialNetwork::AnswerPrompt(bool accept, const std::string& rawName) {
  std::string name;
  for (char c : rawName)
    if (static_cast<unsigned char>(c) >= 0x20) name += c;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  if (accept && name.empty()) return;  // the prompt stays until a name is given or it is cancelled
  ClosePrompt();
  auto cb = std::move(pendingLogin_);
  pendingLogin_ = nullptr;
  SocialLoginResult r;
  if (!accept) {
    r.rawResult = R"({"cancelled":true})";
  } else {
    name_ = name.substr(0, 40);
    // The id depends on the name alone, so within a run the same name gets the same id.
    userId_ = "local-" + std::to_string(std::hash<std::string>{}(name_) % 1000000007ull);
    std::random_device rd;
    char hex[33];
    for (int i = 0; i < 32; ++i) hex[i] = "0123456789abcdef"[rd() % 16];
    hex[32] = '\0';
    token_ = hex;
    r.rawResult = nlohmann::json{{"user_id", userId_}, {"granted_permissions", {"user_friends"}}}.dump();
  }
  if (cb) due_.push_back([cb, r] { cb(r); });
}

void LocalSocialNetwork::LogOut() {
  // An empty userId_ is what IsLoggedIn and GraphGet read as logged out.
  userId_.clear();
  token_.clear();
}

void LocalSocialNetwork::GraphGet(const std::string& query, GraphCallback callback) {
  // Copied at the time of asking, so a logout before the next Step does not change this answer.
  // For "Ada Lovelace" the first-name query cuts at the space and gives "Ada"; a name without a
  // space is returned whole.
  const std::string id = userId_, name = name_;
  const bool in = !id.empty();
  due_.push_back([query, callback, id, name, in] {
    if (!callback) return;
    if (!in) return callback("", "not logged in");
    if (query == "/me/permissions")
      callback(R"({"data":[{"permission":"user_friends","status":"granted"}]})", "");
    else if (query == "/me?fields=first_name")
      callback(nlohmann::json{{"first_name", name.substr(0, name.find(' '))}, {"id", id}}.dump(), "");
    else if (query == "/me?fields=name")
      callback(nlohmann::json{{"name", name}, {"id", id}}.dump(), "");
    else
      callback("", "unsupported query");
  });
}

void LocalSocialNetwork::Step() {
  auto now = std::move(due_);
  due_.clear();
  for (auto& fn : now) fn();
}

}  // namespace zoble

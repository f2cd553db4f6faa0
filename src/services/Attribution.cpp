/*
 * Holds the attribution identity in one process-wide state and passes events on. SendEvent first
 * adds the event to the in-memory list, then appends it to the attribution sink and queues what
 * that append returns with the uploader under "attribution". Events are accepted whether or not
 * Start has run.
 */
#include "services/Attribution.h"

#include "services/AnalyticsUploader.h"

#include "services/AnalyticsSink.h"

namespace zoble {

namespace {
struct State {
  std::string key, customer, app;
  bool started = false;
  std::function<void(const std::string&)> pendingAdId;
};
// Built on first use, so a setter called while other statics are still being initialised finds a
// ready state.
State& S() {
  static State s;
  return s;
}
}  // namespace

void Attribution::SetDeveloperKey(const std::string& key) { S().key = key; }
void Attribution::SetCustomerUserId(const std::string& id) { S().customer = id; }
void Attribution::SetAppId(const std::string& appId) { S().app = appId; }
void Attribution::Start(const std::string& key) {
  S().key = key;
  S().started = true;
}
void Attribution::RequestAdvertisingId(std::function<void(const std::string&)> onAnswer) { S().pendingAdId = std::move(onAnswer); }
void Attribution::SendEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
  SentEvents().push_back({name, values});
  AnalyticsUploader::Enqueue("attribution", AnalyticsSink::AttributionEvents().AppendAttributionEvent(name, values));
}
std::vector<Attribution::Event>& Attribution::SentEvents() {
  static std::vector<Event> events;
  return events;
}
bool Attribution::IsStarted() { return S().started; }
const std::string& Attribution::CustomerUserId() { return S().customer; }
const std::string& Attribution::AppId() { return S().app; }

}  // namespace zoble

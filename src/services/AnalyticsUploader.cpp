#include "services/AnalyticsUploader.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "data/GlobalSetting.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"
#include "net/HttpClient.h"
#include "net/NetworkManager.h"

namespace zoble {

namespace {
std::string& CollectorSetting() {
  static std::string url = [] {
    const char* env = std::getenv("ZOBLE_ANALYTICS_URL");
    if (!env || !*env) return std::string();
    std::string u = env;
    if (u.back() != '/') u += '/';
    if (ZobleGameSettings::IsAllowedServerURL(u)) return u;
    engine::Debug::LogError("ZOBLE_ANALYTICS_URL is not https and not on this machine; events are not posted");
    return std::string();
  }();
  return url;
}
}  // namespace

std::string AnalyticsUploader::CollectorURL() { return CollectorSetting(); }

bool AnalyticsUploader::SetCollectorURL(const std::string& url) {
  if (url.empty()) {
    CollectorSetting().clear();
    return true;
  }
  std::string u = url;
  if (u.back() != '/') u += '/';
  if (!ZobleGameSettings::IsAllowedServerURL(u)) return false;
  CollectorSetting() = u;
  return true;
}

void AnalyticsUploader::Enqueue(const char* sink, const std::string& line) {
  if (CollectorSetting().empty() || line.size() < 2 || line.front() != '{') return;
  // The sink rides inside the event object, so one batch can carry both kinds.
  std::string tagged;
  tagged.reserve(line.size() + 24);
  tagged += "{\"sink\":\"";
  tagged += sink;
  tagged += "\",";
  tagged.append(line, 1, std::string::npos);
  if (tagged.size() >= 2 && tagged[tagged.size() - 2] == ',' && tagged.back() == '}') {
    tagged.erase(tagged.size() - 2, 1);  // an empty event object leaves a trailing comma
  }
  Instance()->Push(std::move(tagged));
}

std::string AnalyticsUploader::OutboxPath() const { return engine::PersistentDataPath() + "/" + kOutboxFile; }

void AnalyticsUploader::Awake() {
  MonoSingleton::Awake();
  // What an earlier run could not deliver is sent first.
  std::istringstream in(engine::File::ReadAllText(OutboxPath()).value_or(""));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() == '{' && line.back() == '}') queue_.push_back(std::move(line));
  while (queue_.size() > MaxQueued) {
    queue_.pop_front();
    rewrite_ = true;
  }
}

void AnalyticsUploader::OnDestroy() {
  WritePending();
  if (rewrite_) Rewrite();
  out_.close();
}

void AnalyticsUploader::Push(std::string line) {
  while (queue_.size() >= MaxQueued && !queue_.empty()) {
    queue_.pop_front();
    if (inFlightCount_ > 0) --inFlightCount_;  // the oldest are the ones being posted
    rewrite_ = true;
  }
  queue_.push_back(std::move(line));
  // Appended even when the file is due to be written again: a restart keeps the newest lines.
  // The lines of a frame are written together when the frame's update comes.
  pendingOut_ += queue_.back();
  pendingOut_ += '\n';
}

void AnalyticsUploader::WritePending() {
  if (pendingOut_.empty()) return;
  const std::string path = OutboxPath();
  if (path != outPath_ || !out_.is_open()) {
    out_.close();
    out_.clear();
    out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    outPath_ = path;
  }
  out_.write(pendingOut_.data(), static_cast<std::streamsize>(pendingOut_.size()));
  out_.flush();
  pendingOut_.clear();
  if (!out_) {
    out_.close();
    outPath_.clear();
    rewrite_ = true;
  }
}

void AnalyticsUploader::Rewrite() {
  rewrite_ = false;
  pendingOut_.clear();  // the whole queue is written
  out_.close();
  outPath_.clear();
  const std::string path = OutboxPath();
  const std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::out | std::ios::trunc | std::ios::binary);
    for (const auto& line : queue_) f << line << '\n';
    if (!f) {
      engine::Debug::LogWarning("analytics: cannot write the outbox " + path);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) engine::Debug::LogWarning("analytics: cannot replace the outbox " + path);
}

void AnalyticsUploader::Update() {
  WritePending();
  if (inFlight_ && inFlight_->done()) FinishPost();
  if (!inFlight_ && !queue_.empty() && !CollectorSetting().empty() &&
      engine::Time::realtimeSinceStartup() >= nextTry_)
    StartPost();
  // Delivered lines leave the file at most every few seconds (at once when nothing waits): after a
  // crash in between they are posted again rather than lost.
  const float now = engine::Time::realtimeSinceStartup();
  if (rewrite_ && (queue_.empty() || now >= nextRewrite_)) {
    Rewrite();
    nextRewrite_ = now + RewriteEverySeconds;
  }
}

void AnalyticsUploader::StartPost() {
  auto* network = NetworkManager::InstanceOrNull();
  if (!network) return;
  inFlightCount_ = std::min(BatchSize, queue_.size());
  std::string body = "{\"events\":[";
  for (std::size_t i = 0; i < inFlightCount_; ++i) {
    if (i) body += ',';
    body += queue_[i];
  }
  body += "]}";
  auto request = std::make_shared<net::HttpRequest>();
  request->url = CollectorSetting() + "analytics/events";
  request->rawBody = true;
  request->body = std::move(body);
  request->headers = {"Content-Type: application/json"};
  inFlight_ = request;
  network->SendRequest(request);
}

void AnalyticsUploader::FinishPost() {
  const auto request = std::move(inFlight_);
  inFlight_ = nullptr;
  const bool accepted = request->state == net::HttpState::Finished && request->status >= 200 && request->status < 300;
  // A batch the collector refuses for what it holds would be refused forever: it is dropped.
  const bool refused = request->state == net::HttpState::Finished && request->status >= 400 &&
                       request->status < 500 && request->status != 408 && request->status != 429;
  if (accepted || refused) {
    const std::size_t n = std::min(inFlightCount_, queue_.size());
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    if (accepted) delivered_ += static_cast<int>(n);
    if (refused)
      engine::Debug::LogWarning("analytics: the collector refused a batch (status " + std::to_string(request->status) +
                                "); it is dropped");
    rewrite_ = true;
    pause_ = 0;
    nextTry_ = 0;
  } else {
    pause_ = pause_ <= 0 ? FirstRetrySeconds : std::min(pause_ * 2.f, LongestRetrySeconds);
    nextTry_ = engine::Time::realtimeSinceStartup() + pause_;
  }
  inFlightCount_ = 0;
}

}  // namespace zoble

#pragma once
// Delivery of the analytics events to a collector: every event that reaches the local sinks is also
// queued here when a collector address is set, and posted in batches through the game's per-frame
// network client. The queue lives in a file of the persistent folder, so nothing is lost on a
// restart; past its bound the oldest events are dropped. A failed post is retried with a growing
// pause; posting never waits inside a frame.
#include <cstddef>
#include <deque>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/MonoSingleton.h"

namespace zoble {
namespace net {
struct HttpRequest;
}

class AnalyticsUploader : public MonoSingleton<AnalyticsUploader> {
 public:
  static constexpr const char* kOutboxFile = "analytics_outbox.jsonl";
  /// The most events kept waiting; older ones are dropped first.
  static inline std::size_t MaxQueued = 10000;
  /// The most events in one post.
  static inline std::size_t BatchSize = 100;
  /// The pause after a failed post, doubled after each further failure up to the longest.
  static inline float FirstRetrySeconds = 2.f;
  static inline float LongestRetrySeconds = 300.f;
  /// The outbox file drops delivered events at most this often.
  static inline float RewriteEverySeconds = 2.f;

  /// The collector's base address, ending with "/" (empty: nothing is queued or posted). From the
  /// setting ZOBLE_ANALYTICS_URL when it is allowed (https, or http on this machine).
  static std::string CollectorURL();
  /// Changes the address; false (and no change) when it is not allowed. Empty turns posting off.
  static bool SetCollectorURL(const std::string& url);

  /// Queues one event line (a JSON object) of a sink ("app" or "attribution") when a collector is set.
  static void Enqueue(const char* sink, const std::string& line);

  std::size_t Queued() const { return queue_.size(); }
  /// Events the collector has accepted in this run.
  int Delivered() const { return delivered_; }
  /// Whether a post is under way.
  bool Posting() const { return inFlight_ != nullptr; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Push(std::string line);
  void StartPost();
  void FinishPost();
  void Rewrite();
  void WritePending();
  std::string OutboxPath() const;

  std::deque<std::string> queue_;
  std::ofstream out_;
  std::string outPath_;
  std::string pendingOut_;
  bool rewrite_ = false;
  std::shared_ptr<net::HttpRequest> inFlight_;
  std::size_t inFlightCount_ = 0;
  float nextTry_ = 0;
  float nextRewrite_ = 0;
  float pause_ = 0;
  int delivered_ = 0;
};

}  // namespace zoble

#pragma once
// HTTP transfers on libcurl's multi interface. Nothing blocks and no thread is started: the owner
// calls Step() once per frame, and each request reports its state when its transfer has ended.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zoble::net {

/// How a transfer ended (InProgress while it runs).
enum class HttpState { InProgress, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

/// One HTTP request and, once done, its reply.
struct HttpRequest {
  std::string url;
  std::string method = "POST";  ///< "POST" or "GET"
  /// Form fields (sent url-encoded in this order) unless `rawBody` is set.
  std::vector<std::pair<std::string, std::string>> form;
  bool rawBody = false;
  std::string body;                  ///< the body when `rawBody`
  std::vector<std::string> headers;  ///< extra "Name: value" headers
  long connectTimeoutMs = 0;         ///< 0: the client's default
  long timeoutMs = 0;                ///< 0: the client's default
  /// A reply body longer than this ends the transfer as an error: nothing the game asks for is that big.
  size_t maxResponseBytes = DefaultMaxResponseBytes;
  static constexpr size_t DefaultMaxResponseBytes = 16u << 20;

  HttpState state = HttpState::InProgress;
  long status = 0;                 ///< HTTP status of a finished transfer
  std::vector<uint8_t> response;   ///< reply body bytes
  std::string error;               ///< transport error text

  bool done() const { return state != HttpState::InProgress; }
  /// The reply body as text.
  std::string ResponseText() const { return std::string(response.begin(), response.end()); }
};

/// A set of concurrent transfers stepped by its owner.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a transfer; the request is updated by Step(). A request that cannot start ends at once
  /// in state Error.
  void Send(const std::shared_ptr<HttpRequest>& request);
  /// Moves every transfer on without waiting and finishes the ones that ended.
  void Step();
  /// Steps until every transfer in flight has ended (each is bounded by its own time-outs).
  void Settle();
  /// Ends every running transfer in state Aborted.
  void AbortAll();
  /// Number of running transfers.
  int Pending() const;

  /// Defaults of requests that do not set their own: connect 10 s, whole transfer 30 s.
  static inline long DefaultConnectTimeoutMs = 10000;
  static inline long DefaultTimeoutMs = 30000;

  /// "application/x-www-form-urlencoded" text of the fields, in order.
  static std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Decompresses a gzip stream; false when the bytes are not a complete gzip stream.
/// Inflates gzip data; false for anything that is not whole gzip data or inflates beyond `maxBytes`.
bool GunzipBytes(const std::vector<uint8_t>& in, std::string& out, size_t maxBytes = 64u << 20);

}  // namespace zoble::net

/*
 * Runs HTTP transfers on one curl multi handle and unpacks gzip data. Send sets up an easy handle
 * and files it in the transfers map, Step drives the handles and sorts ended ones into states, and
 * Finish is the single place where a filed transfer is closed and released. The map keeps each
 * request alive while curl writes into it through a raw pointer.
 */
#include "net/HttpClient.h"

#include <zlib.h>

#include <map>

#include "engine/Curl.h"

namespace zoble::net {

namespace {

// The limit is tested before the bytes are added, so the stored reply never exceeds it; a reply of
// exactly maxResponseBytes is accepted. The error text left here is picked up by Step.
size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* req = static_cast<HttpRequest*>(user);
  if (req->response.size() + size * count > req->maxResponseBytes) {
    req->error = "reply larger than " + std::to_string(req->maxResponseBytes) + " bytes";
    return 0;  // ends the transfer with a write error
  }
  req->response.insert(req->response.end(), data, data + size * count);
  return size * count;
}

// Holds what must outlive Send: curl keeps only a pointer to the header list, and OnWrite only a
// raw pointer to the request.
struct Transfer {
  std::shared_ptr<HttpRequest> request;
  curl_slist* headers = nullptr;
  std::string body;
};

}  // namespace

struct HttpClient::Impl {
  // libcurl and the multi handle come with the first request.
  const engine::CurlLibrary* curl = nullptr;
  CURLM* multi = nullptr;
  std::map<CURL*, Transfer> transfers;

  // A failed start is not remembered, so the next Send tries again. Once multi is set, curl is set
  // too, which the other methods rely on.
  bool Ready() {
    if (multi) return true;
    curl = engine::Curl();
    if (curl) multi = curl->multi_init();
    return multi != nullptr;
  }

  // The status is read before the handle is cleaned up, and the handle leaves the multi handle
  // before its headers are freed. Erasing comes last because it may drop the last reference to the
  // request. In states other than Finished the status stays 0 from Send.
  void Finish(CURL* easy, HttpState state, const std::string& error) {
    auto it = transfers.find(easy);
    if (it == transfers.end()) return;
    auto& req = *it->second.request;
    req.state = state;
    req.error = error;
    if (state == HttpState::Finished) curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &req.status);
    curl->multi_remove_handle(multi, easy);
    curl->slist_free_all(it->second.headers);
    curl->easy_cleanup(easy);
    transfers.erase(it);
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
  // Easy handles must be removed from the multi handle before it is cleaned up.
  AbortAll();
  if (impl_->multi) impl_->curl->multi_cleanup(impl_->multi);
}

std::string HttpClient::EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
  const engine::CurlLibrary* curl = engine::Curl();
  if (!curl) return {};
  std::string out;
  // A field "a b" with value "1&2" becomes a%20b=1%262. Every field adds at least '=', so a
  // non-empty out reliably marks the second and later fields.
  for (const auto& [k, v] : fields) {
    if (!out.empty()) out += '&';
    char* ek = curl->easy_escape(nullptr, k.data(), static_cast<int>(k.size()));
    char* ev = curl->easy_escape(nullptr, v.data(), static_cast<int>(v.size()));
    out += ek ? ek : "";
    out += '=';
    out += ev ? ev : "";
    curl->free(ek);
    curl->free(ev);
  }
  return out;
}

void HttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
  request->state = HttpState::InProgress;
  request->response.clear();
  request->status = 0;
  CURL* easy = impl_->Ready() ? impl_->curl->easy_init() : nullptr;
  if (!easy) {
    request->state = HttpState::Error;
    request->error = "cannot start a transfer";
    return;
  }
  const engine::CurlLibrary& curl = *impl_->curl;
  Transfer t;
  t.request = request;
  // Only plain web addresses; a redirect is never followed.
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_URL, request->url.c_str());
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnWrite);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   request->connectTimeoutMs > 0 ? request->connectTimeoutMs : DefaultConnectTimeoutMs);
  curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, request->timeoutMs > 0 ? request->timeoutMs : DefaultTimeoutMs);
  // The server is never asked to confirm a body before it is sent.
  t.headers = curl.slist_append(t.headers, "Expect:");
  for (const auto& h : request->headers) t.headers = curl.slist_append(t.headers, h.c_str());
  if (request->method == "GET") {
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    t.body = request->rawBody ? request->body : EncodeForm(request->form);
    curl.easy_setopt(easy, CURLOPT_POST, 1L);
    // The size must be set before CURLOPT_COPYPOSTFIELDS, which copies that many bytes at once; a
    // body with zero bytes in it would otherwise be cut at the first.
    curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.body.size()));
    curl.easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, t.body.c_str());
  }
  curl.easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
  // Filed before the handle is added, so that Finish can find and release it if adding fails.
  impl_->transfers.emplace(easy, std::move(t));
  if (curl.multi_add_handle(impl_->multi, easy) != CURLM_OK) impl_->Finish(easy, HttpState::Error, "cannot start a transfer");
}

void HttpClient::Step() {
  if (impl_->transfers.empty()) return;
  const engine::CurlLibrary& curl = *impl_->curl;
  int running = 0;
  curl.multi_perform(impl_->multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl.multi_info_read(impl_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // Read now because msg is no longer valid once Finish removes the handle. An HTTP error such
    // as 404 is still CURLE_OK and ends as Finished with its status.
    const CURLcode rc = msg->data.result;
    HttpState state = HttpState::Finished;
    if (rc == CURLE_OPERATION_TIMEDOUT) {
      curl_off_t connected = 0;
      curl.easy_getinfo(msg->easy_handle, CURLINFO_CONNECT_TIME_T, &connected);
      // A connect time of 0 means no connection was made before the time ran out.
      state = connected > 0 ? HttpState::TimedOut : HttpState::ConnectionTimedOut;
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
      state = HttpState::Aborted;
    } else if (rc != CURLE_OK) {
      state = HttpState::Error;
    }
    std::string why = rc == CURLE_OK ? "" : curl.easy_strerror(rc);
    if (rc == CURLE_WRITE_ERROR)
      if (auto it = impl_->transfers.find(msg->easy_handle); it != impl_->transfers.end() && !it->second.request->error.empty())
        why = it->second.request->error;
    impl_->Finish(msg->easy_handle, state, why);
  }
}

void HttpClient::Settle() {
  while (!impl_->transfers.empty()) {
    Step();
    if (impl_->transfers.empty()) break;
    // Sleeps up to 20 ms or until a socket is active, so the loop does not spin.
    impl_->curl->multi_poll(impl_->multi, nullptr, 0, 20, nullptr);
  }
}

void HttpClient::AbortAll() {
  while (!impl_->transfers.empty()) impl_->Finish(impl_->transfers.begin()->first, HttpState::Aborted, "aborted");
}

int HttpClient::Pending() const { return static_cast<int>(impl_->transfers.size()); }

// The text is built in pieces of up to 16384 bytes, and out may hold a partial result when false
// is returned. Adding 16 to the window bits makes zlib accept only the gzip format.
bool GunzipBytes(const std::vector<uint8_t>& in, std::string& out, size_t maxBytes) {
  out.clear();
  if (in.empty()) return false;
  z_stream zs{};
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return false;
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  char buf[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buf, sizeof buf - zs.avail_out);
    if (out.size() > maxBytes) {
      rc = Z_BUF_ERROR;
      break;
    }
    // A full output buffer with no input left may still have bytes waiting inside zlib, so only a
    // partly filled one proves the stream was cut short.
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // input ended before the stream did
  }
  inflateEnd(&zs);
  return rc == Z_STREAM_END;
}

}  // namespace zoble::net

/*
 * Turns exceptions seen in the engine's log into posted crash records. Awake fills the parts of
 * the shared logJson that describe the app and the device, then adds a log hook; the hook feeds
 * CaptureLog, which writes the exception text and calls SendDebugToServer. That method checks the
 * settings and the time limit before it hands a request to NetworkManager. The SetUserInfo calls
 * just fill in the record, so a report sent before them has those fields empty.
 */
#include "services/LogReporterToParse.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "net/HttpClient.h"
#include "net/NetworkManager.h"

namespace zoble {

namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

// Works byte by byte: "é" is 0xC3 0xA9, so the first byte adds "?" and the second adds nothing.
std::string ToAscii(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c >= 0xC0 || (c & 0xC0) != 0x80)
      out += '?';  // a lead byte (or a stray byte) stands for one character; continuation bytes add nothing
  }
  return out;
}

std::string LogJson::ToJson() const {
  nlohmann::ordered_json j;
  j["AppName"] = ToAscii(AppName);
  j["AppVersion"] = ToAscii(AppVersion);
  j["CCID"] = ToAscii(CCID);
  j["Device"] = ToAscii(Device);
  j["DeviceUniqueKey"] = ToAscii(DeviceUniqueKey);
  j["ExceptionLog"] = ToAscii(ExceptionLog);
  j["OS"] = ToAscii(OS);
  j["UID"] = ToAscii(UID);
  j["UserName"] = ToAscii(UserName);
  return j.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

LogReporterToParse::Settings& LogReporterToParse::Config() {
  // Built on the first call, so the environment is read once; later changes go through the
  // returned reference.
  static Settings s{Env("ZOBLE_CRASH_REPORT_URL"), Env("ZOBLE_CRASH_APP_ID"), Env("ZOBLE_CRASH_REST_KEY")};
  return s;
}

bool LogReporterToParse::Enabled() {
  const auto& s = Config();
  if (s.baseUrl.empty() || s.appId.empty() || s.restKey.empty()) return false;
  std::string base = s.baseUrl;
  if (base.back() != '/') base += '/';
  return ZobleGameSettings::IsAllowedServerURL(base);
}

void LogReporterToParse::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  std::string base = Config().baseUrl;
  if (!base.empty() && base.back() != '/') base += '/';
  postURL = base + kPath;
  if (!Config().baseUrl.empty() && !Enabled())
    engine::Debug::LogWarning("crash reports are off: the report address is not allowed or a credential is missing");
  logJson.AppName = "zoble";
  logJson.AppVersion = GlobalSetting::ConfigData.AppVersion;
  utsname u{};
  char host[256] = {};
  // One byte less than the buffer leaves the final zero in place, so a cut-off name still ends.
  gethostname(host, sizeof host - 1);
  if (uname(&u) == 0) {
    logJson.Device = std::string(u.machine) + ":" + host;
    logJson.OS = std::string(u.sysname) + " " + u.release;
  }
  logJson.DeviceUniqueKey = PlayerDataManager::GetDeviceID();
  engine::Ref<LogReporterToParse> self(this);
  // Added last, so the record is filled before an exception can arrive through it.
  hook_ = engine::Debug::AddHook([self](const engine::LogMessage& m) {
    if (auto* r = self.get()) r->CaptureLog(m.message, m.stackTrace, m.type);
  });
}

void LogReporterToParse::OnDestroy() {
  if (hook_ >= 0) engine::Debug::RemoveHook(hook_);
  // -1 marks that no hook is held, so a second call removes nothing.
  hook_ = -1;
}

void LogReporterToParse::SetUserInfo(const std::string& uid, const std::string& userName) {
  logJson.UID = uid;
  logJson.UserName = userName;
}

void LogReporterToParse::SetUserInfo_Guest(const std::string& ccid) { logJson.CCID = ccid; }

void LogReporterToParse::CaptureLog(const std::string& condition, const std::string& stacktrace,
                                    engine::LogType type) {
  if (type != engine::LogType::Exception) return;
  // Whatever the report itself logs (a failure while posting included) is not reported again.
  if (reporting_) return;
  reporting_ = true;
  logJson.ExceptionLog = std::string("Exception") + " " + condition + "\n" + stacktrace;
  SendDebugToServer();
  reporting_ = false;
}

void LogReporterToParse::SendDebugToServer() {
  if (!Enabled()) return;
  // A flood of exceptions (one per frame) sends one report every ten seconds, not one each.
  const float now = engine::Time::realtimeSinceStartup();
  // lastPost_ starts far in the past, so the first report passes. After a post at 12 s, one at 21
  // s is dropped, not kept for later, and one at 22 s goes out.
  if (now - lastPost_ < kMinSecondsBetweenPosts) return;
  auto* network = NetworkManager::InstanceOrNull();
  if (!network) return;
  // Set only once a network manager was found, so an attempt without one does not use up the ten
  // seconds.
  lastPost_ = now;
  auto request = std::make_shared<net::HttpRequest>();
  request->url = postURL;
  request->rawBody = true;
  request->body = logJson.ToJson();
  request->headers = {"X-Parse-Application-Id: " + Config().appId, "X-Parse-REST-API-Key: " + Config().restKey,
                      "Content-Type: application/json"};
  network->SendRequest(request);
  ++posted;
}

}  // namespace zoble

/*
 * Turns packaged texts and one environment variable into the settings and labels the app reads at
 * run time. ApplyConfigText parses the configuration record and derives the version numbers from
 * AppVersion. The server address lives in one static string behind ServerUrlSetting, and
 * IsAllowedServerURL checks a new value before it is stored. Build labels are read on first use
 * and kept in a shared cache. LoadConfigData has to run before GetVersionLabel if the label is to
 * show the packaged version.
 */
#include "data/GlobalSetting.h"

#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "data/RecordJson.h"
#include "data/SystemLanguage.h"
#include "engine/Log.h"
#include "foundation/Utils.h"

namespace zoble {

namespace {

// The whole text has to be a number: "12" gives 12, while "12b", a lone sign and an empty text
// give 0.
int ParseLeadingInt(const std::string& s) {
  int v = 0;
  size_t i = 0;
  if (s.empty()) return 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') neg = s[0] == '-', i = 1;
  if (i >= s.size()) return 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    // Tested before the multiplication: v is then at most 100000000, so the next value is at most
    // 1000000009 and fits an int.
    if (v > 100000000) return 0;
    v = v * 10 + (s[i] - '0');
  }
  return neg ? -v : v;
}

std::string StripLineBreaks(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace

bool GlobalSetting::ApplyConfigText(const std::string& text) {
  // Filled apart from ConfigData and copied over at the end, so a text that fails to parse leaves
  // the current settings whole.
  ConfigJson cfg;
  try {
    const json j = json::parse(text);
    if (!j.is_object()) return false;
    recordjson::Read(j, "AppContentVersion", cfg.AppContentVersion);
    recordjson::Read(j, "AppVersion", cfg.AppVersion);
    recordjson::Read(j, "AppVersionCode", cfg.AppVersionCode);
    recordjson::Read(j, "AppVersionNumber", cfg.AppVersionNumber);
  } catch (const std::exception&) {
    engine::Debug::LogError("config.json.android is not a configuration record; the defaults stay");
    return false;
  }
  std::vector<std::string> parts;
  std::stringstream ss(cfg.AppVersion);
  for (std::string p; std::getline(ss, p, '.');) parts.push_back(p);
  // A wrong number of parts is logged but does not stop the load; missing parts count as 0, so
  // "1.2" is treated as 1.2.0.
  if (parts.size() != 3) {
    engine::Debug::LogError("config.json.android: AppVersion \"" + cfg.AppVersion + "\" is not three numbers");
  }
  const int major = parts.size() > 0 ? ParseLeadingInt(parts[0]) : 0;
  const int minor = parts.size() > 1 ? ParseLeadingInt(parts[1]) : 0;
  const int patch = parts.size() > 2 ? ParseLeadingInt(parts[2]) : 0;
  // For "2.3.4" the number is 200304, the content version "2.3" and the version code 200000; they
  // replace whatever the record held for these fields. Numbers sort like versions only while minor
  // stays below 1000 and patch below 100.
  cfg.AppVersionNumber = major * 100000 + minor * 100 + patch;
  cfg.AppContentVersion = std::to_string(major) + "." + std::to_string(minor);
  cfg.AppVersionCode = major * 100000;
  ConfigData = cfg;
  return true;
}

void GlobalSetting::LoadConfigData() {
  const std::string text = Utils::GetResourcesStringFile("config.json.android");
  if (text.empty()) return;
  ApplyConfigText(text);
}

std::string GlobalSetting::GetSystemLanguage() { return std::string(SystemLanguageName(DetectDeviceLanguage())); }

bool ZobleGameSettings::IsLoopbackURL(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  std::string rest = url.substr(scheme + 3);
  std::string host;
  if (!rest.empty() && rest[0] == '[') {
    const auto close = rest.find(']');
    if (close == std::string::npos) return false;
    host = rest.substr(1, close - 1);
  } else {
    host = rest.substr(0, rest.find_first_of(":/?#"));
  }
  // In "localhost:1@other/" the real host follows the '@', although the cut above yields
  // "localhost". An '@' after the first '/', '?' or '#' belongs to the path or query and is
  // accepted.
  if (rest.find('@') != std::string::npos && rest.find('@') < rest.find_first_of("/?#")) return false;
  return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

bool ZobleGameSettings::IsAllowedServerURL(const std::string& url) {
  if (url.empty() || url.back() != '/') return false;
  if (url.rfind("https://", 0) == 0) return url.size() > 9;
  return url.rfind("http://", 0) == 0 && IsLoopbackURL(url);
}

namespace {
std::string& ServerUrlSetting() {
  // The initialiser runs once, on the first get or accepted set; later changes to the environment
  // variable have no effect.
  static std::string url = [] {
    if (const char* env = std::getenv("ZOBLE_SERVER_URL"); env && *env) {
      std::string u = env;
      // The missing slash is added only for the environment value; SetGameServerURL refuses an
      // address without one.
      if (u.back() != '/') u += '/';
      if (ZobleGameSettings::IsAllowedServerURL(u)) return u;
      engine::Debug::LogError("ZOBLE_SERVER_URL is not https and not on this machine; the local game server is used");
    }
    return std::string(ZobleGameSettings::DefaultGameServerURL);
  }();
  return url;
}
}  // namespace

std::string ZobleGameSettings::GameServerURL() { return ServerUrlSetting(); }

bool ZobleGameSettings::SetGameServerURL(const std::string& url) {
  if (!IsAllowedServerURL(url)) return false;
  ServerUrlSetting() = url;
  return true;
}

namespace {
struct BuildCache {
  std::string jenkins, git, svn, svnDate;
};
BuildCache& Cache() {
  static BuildCache c;
  return c;
}
}  // namespace

void BuildNumber::ResetCache() { Cache() = {}; }

std::string BuildNumber::GetJenkinsBuildVersion() {
  if (Cache().jenkins.empty()) Cache().jenkins = StripLineBreaks(Utils::GetResourcesStringFile("buildversion"));
  return Cache().jenkins;
}

std::string BuildNumber::GetGitLashHash() {
  if (Cache().git.empty()) Cache().git = StripLineBreaks(Utils::GetResourcesStringFile("gitlasthash"));
  return Cache().git;
}

std::string BuildNumber::GetSVNRevision() {
  if (Cache().svn.empty()) {
    const std::string text = Utils::GetResourcesStringFile("revision");
    const std::string prefix = "Last Changed Rev: ";
    const auto at = text.find(prefix);
    if (at != std::string::npos) {
      const auto start = at + prefix.size();
      const auto end = text.find('\n', start);
      std::string v = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      // The cut ends at '\n', so with CRLF line ends v still carries a '\r' that has to go.
      Cache().svn = StripLineBreaks(v);
    }
  }
  return Cache().svn;
}

std::string BuildNumber::GetSVNRevisionDate() {
  if (Cache().svnDate.empty()) {
    const std::string text = Utils::GetResourcesStringFile("revision");
    const std::string prefix = "Last Changed Date: ";
    const auto at = text.find(prefix);
    if (at != std::string::npos) {
      const auto start = at + prefix.size();
      // The zone offset is cut off, not applied, so the label keeps the clock time as written in
      // the text.
      const auto end = text.find(" +", start);
      const std::string raw = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      std::tm tm{};
      std::istringstream in(raw);
      in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
      // Only a date that parses is cached; otherwise the result stays empty.
      if (!in.fail()) {
        std::ostringstream out;
        out << std::put_time(&tm, "%Y-%m-%d %H:%M:%S");
        Cache().svnDate = out.str();
      }
    }
  }
  return Cache().svnDate;
}

std::string BuildNumber::GetVersionLabel() {
  return "Ver : " + GlobalSetting::ConfigData.AppVersion + "-" + GetJenkinsBuildVersion() + "." + GetGitLashHash();
}

}  // namespace zoble

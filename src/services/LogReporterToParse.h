#pragma once
// Crash reports: every exception that reaches the engine's log is posted, as one JSON record, to
// the crash-report backend's endpoint for records of the class CrashReport. The backend's address,
// application id and REST key are settings (reporting is off while any is empty); the id and key
// travel only in the request headers and are never logged. At most one report is posted every ten
// seconds, and nothing logged while a report is being made is reported again.
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"

namespace zoble {

/// The crash record; every field is a text, written in this order.
struct LogJson {
  std::string AppName, AppVersion, CCID, Device, DeviceUniqueKey, ExceptionLog, OS, UID, UserName;
  /// The record as JSON, every character outside ASCII replaced by "?".
  std::string ToJson() const;
};

class LogReporterToParse : public engine::Component {
 public:
  static constexpr const char* kPath = "1/classes/CrashReport";
  static constexpr float kMinSecondsBetweenPosts = 10.f;

  /// The settings: the backend's base address (https, or http on this machine; ending with "/"),
  /// the application id and the REST key. Read from ZOBLE_CRASH_REPORT_URL, ZOBLE_CRASH_APP_ID and
  /// ZOBLE_CRASH_REST_KEY when the component is created, unless set before.
  struct Settings {
    std::string baseUrl, appId, restKey;
  };
  static Settings& Config();
  /// Whether reports are posted at all.
  static bool Enabled();

  void SetUserInfo(const std::string& uid, const std::string& userName);
  void SetUserInfo_Guest(const std::string& ccid);
  /// The log hook: an exception message becomes the record's exception text and is posted.
  void CaptureLog(const std::string& condition, const std::string& stacktrace, engine::LogType type);
  /// Posts the record once (through the game's per-frame network client); the reply is not read.
  void SendDebugToServer();

  LogJson logJson;
  std::string postURL;
  /// Reports posted in this run (tests read it).
  int posted = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int hook_ = -1;
  bool reporting_ = false;
  float lastPost_ = -1e9f;
};

/// ASCII text: each character outside ASCII (one UTF-8 sequence) becomes "?".
std::string ToAscii(const std::string& text);

}  // namespace zoble

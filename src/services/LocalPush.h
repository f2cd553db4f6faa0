#pragma once
// Local notifications. `LocalPush` is the game's side, with the calls the game makes; the platform's
// local-notification class is `LocalNotification` below. On the desktop it keeps the scheduled
// notifications in the data folder ("LocalNotifications.json"), so they outlive the run, and shows each
// one when it is due while the game runs: on the desktop's notification service over the session bus
// when one answers, else as a log line.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MonoSingleton.h"

namespace zoble {

class LocalPush {
 public:
  static inline bool isInit = false;
  /// The player activity's class name passed to the platform with every notification (a setting:
  /// ZOBLE_PUSH_ACTIVITY, else the default).
  static std::string classname;
  static inline const std::string packageName = "com.quorvane.localpush.LocalNotification";
  /// Ids set in this run, in the order they were set.
  static inline std::vector<int> ID;
  /// Whether the platform class is open (`Notification_Class`).
  static inline bool Notification_Class = false;

  static void Init_Notification();
  /// Removes the shown notifications and cancels the ones set in this run; nothing before Init.
  static void DeleteAllNotification();
  /// Schedules a notification `second` seconds from now, once per id and run; nothing before Init.
  static void SetNotification(int id, const std::string& ticker, const std::string& title, const std::string& body,
                              int second);
  /// Cancels one (the id stays in `ID`); nothing before Init.
  static void DeleteNotification(int id);
  static void CheckLocalPushOpend();

  static bool IsInit() { return isInit; }
  /// Clean-ups that ran (after `Init_Notification`), for tests.
  static int DeleteCount();
  static void ResetForTests();
};

/// A notification the desktop is asked to show.
struct ShownNotification {
  int id = 0;
  std::string ticker, title, body;
};

/// Where due notifications go: the desktop's notification service, or the log.
class NotificationSink {
 public:
  virtual ~NotificationSink() = default;
  /// Shows one; false when the service did not take it.
  virtual bool Show(const ShownNotification& n) = 0;
  /// Takes every notification it showed off the screen.
  virtual void CloseAll() = 0;
};

/// The freedesktop notification service over the session bus, when a session bus and the service are
/// there; none otherwise (no bus is started for it).
std::unique_ptr<NotificationSink> MakeDesktopNotificationSink();

/// The platform's local-notification class on the desktop (the calls the game makes, by their names).
class LocalNotification {
 public:
  static void SetLocalNoti(const std::string& activityClass, int id, const std::string& ticker, const std::string& title,
                           const std::string& body, std::int64_t delayMs);
  static void CancelLocalNoti(int id);
  static void DeleteNotiBar();
  static void ResumeEvent() {}

  /// Shows the notifications that are due by the wall clock and removes them from the schedule.
  static void ShowDue();
  /// The schedule's file in the data folder.
  static std::string SchedulePath();
  /// Ids scheduled, in their file order (tests).
  static std::vector<int> ScheduledIds();
  /// Replaces the desktop service (tests); none goes back to the service or the log.
  static void SetSink(std::unique_ptr<NotificationSink> sink);
  /// Notifications shown in this run, in order, wherever they went.
  static inline std::vector<ShownNotification> shown;
  /// Platform calls made, by method name, in order (tests).
  static inline std::vector<std::string> calls;
};

/// Looks at the schedule about once a second while the game runs.
class LocalNotificationPoller : public MonoSingleton<LocalNotificationPoller> {
 protected:
  void Update() override;

 private:
  float nextCheck_ = 0;
};

}  // namespace zoble

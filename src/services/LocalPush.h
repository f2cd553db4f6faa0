#pragma once

namespace zoble {

/// Local notifications of the device. Placeholder: it keeps its ready flag and counts the clean-ups;
/// nothing is scheduled until the notification subsystem exists.
class LocalPush {
 public:
  static void Init_Notification();
  /// Removes every local notification; does nothing before `Init_Notification`.
  static void DeleteAllNotification();

  static bool IsInit();
  /// Clean-ups that ran (after `Init_Notification`), for tests.
  static int DeleteCount();
  static void ResetForTests();
};

}  // namespace zoble

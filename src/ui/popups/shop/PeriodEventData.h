#pragma once
// The calendar pack's window, its bought flag and the check that offers it.
#include <chrono>
#include <string>

namespace zoble {

/// Calendar events with a pack of their own.
enum class PeriodEvent : int { None = 0, Christmas = 1, Max = 2 };

struct PeriodEventData {
  using DateTime = std::chrono::system_clock::time_point;  ///< local time

  /// Christmas while now (local) lies in its window, else None.
  static PeriodEvent GetCurrentPeriodEvent();
  /// The window of an event in the current local year: Christmas from December 20, 00:00, until
  /// December 31, 00:00 (exclusive); any other event starts and ends now.
  static DateTime GetPeriodStartDateTime(PeriodEvent e);
  static DateTime GetPeriodEndDateTime(PeriodEvent e);
  /// Opens the calendar pack when it is due (in its window, not bought, known to the store).
  static bool CheckAndOpenPopup();
  static bool AlreadyBuyPeriodEventPack(PeriodEvent e);
  static void SetBuyPeriodEventPack(PeriodEvent e);
  /// After the calendar pack closed: the starter pack for a player who never paid, at level 50 or later.
  static void OnEventClosePeriodEventPopup();
  static std::string Name(PeriodEvent e);
};

}  // namespace zoble

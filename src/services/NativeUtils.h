#pragma once
// The small native helpers of the game: clipboard, toast, media volume, package name, push token and the
// resume event. On the desktop the clipboard is the window's and a toast is a short note drawn near the
// bottom of the screen.
#include <string>

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace zoble {

class AndroidNativeUtils {
 public:
  static void Initialize() {}
  static void SetTextToClipboard(const std::string& text);
  /// Shows the message for two seconds (template "Toast"), or logs it when no toast can be made.
  static void ShowToast(const std::string& message);
  static void CheckFBPushOpen() {}
  static void SendToFacebookPushToken(const std::string&) {}
  static int GetMediaVolume() { return 0; }
  static std::string GetPackageName() { return std::string(); }
  /// Toasts shown so far in this run (tests).
  static inline int toastsShown = 0;
};

/// A toast on screen: its text, and how long it stays.
class ToastView : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Toast";
  engine::Ref<engine::Text> message;
  float secondsLeft = 2.f;

 protected:
  void Update() override;
};

class NativeReviewRequest {
 public:
  static void RequestReview() {}
};

}  // namespace zoble

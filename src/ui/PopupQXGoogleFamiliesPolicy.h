#pragma once
// The age gate: at launch it asks the families-policy service whether to show itself; when it must, it
// asks for the player's age once, with links to the privacy policy and the terms of service.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace zoble::Quorvane::QX {

/// The service's answer; only `popup_on_android` is used.
struct POPUP_SHOWN_STATUS {
  int popup_on_android = 0;
  int popup_on_ios = 0;
  std::string string_en;
  std::string string_kr;
  /// Reads an answer; false (record unchanged) when the text is not a JSON object.
  bool Parse(const std::string& text);
};

class PopupQXGoogleFamiliesPolicy : public engine::Component {
 public:
  static constexpr const char* kTemplate = "PopupQXGoogleFamiliesPolicy";

  std::string StudioID;
  std::string ProjectID;
  std::string URLOutLinkForPP;
  std::string URLOutLinkForTS;
  std::string CustomFont, CustomKoreanFont, CustomJapaneseFont;
  engine::Ref<engine::GameObject> ObjView;
  engine::Ref<engine::Text> TextInputAge, TextDesc, TextButtonAccept;
  engine::Ref<engine::Button> ButtonAccept;
  std::function<void()> acceptEvent;

  static inline int age = 0;
  static inline bool ShowPopup = false;
  static inline bool ShutDown = false;
  static int Age() { return age; }
  /// Whether a gate shows its view now: it lies over everything and has no close, so it takes the
  /// back key while it is up.
  static bool IsShowing();

  /// The service's base address: ZOBLE_AGE_GATE_URL, else the game server's.
  static std::string ServiceURL();
  /// The text column of a device language ("En" for any other).
  static std::string LanguageColumn(const std::string& systemLanguage);

  void OnInputAgeChanged(const std::string& text);
  void OnPressAccept();
  void OnPressOutLinkPP();
  void OnPressOutLinkTS();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine CheckRoutine(bool answerOnly);
  void ShowGate();
};

}  // namespace zoble::Quorvane::QX

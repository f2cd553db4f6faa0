/*
 * Builds the age question popup in code, as a canvas with a dimmed view, a panel, a number field
 * and three buttons. The builder first fills the gate component's settings, then makes the view
 * and hands the component the texts and the accept button it works with. Input goes the other way:
 * the field and the buttons call the component through listeners. Registration ties the builder to
 * the component's template name, by which the first scene creates the gate at launch.
 */
#include "content/ui/AgeGateTemplate.h"

#include <cstdlib>

#include "data/GlobalSetting.h"
#include "foundation/UiBuild.h"
#include "ui/EngineGlue.h"
#include "ui/PopupQXGoogleFamiliesPolicy.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;
using zoble::Quorvane::QX::PopupQXGoogleFamiliesPolicy;

namespace {

const Color kBody(0.24f, 0.16f, 0.36f, 1);

// An unset variable and one set to nothing both give the fallback, so a setting cannot be blanked
// from the environment.
std::string Setting(const char* env, const std::string& fallback) {
  const char* v = std::getenv(env);
  return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

GameObject* BuildAgeGate() {
  // Order 25 draws the gate over the popups (10) and the modal loading cover (20), but under the
  // scene-change cover (30).
  GameObject* root = MakeCanvas(PopupQXGoogleFamiliesPolicy::kTemplate, 25);
  auto* gate = root->AddComponent<PopupQXGoogleFamiliesPolicy>();
  // The page paths are joined on with no separator, so the default addresses rely on this URL
  // ending in a slash.
  const std::string site = ZobleGameSettings::GameServerURL();
  gate->StudioID = Setting("ZOBLE_AGE_GATE_STUDIO", "zoble");
  gate->ProjectID = Setting("ZOBLE_AGE_GATE_PROJECT", ZobleGameSettings::BundleName);
  gate->URLOutLinkForPP = Setting("ZOBLE_PRIVACY_PAGE", site + "policy/privacy");
  gate->URLOutLinkForTS = Setting("ZOBLE_TERMS_PAGE", site + "policy/terms");
  gate->CustomKoreanFont = "CJK";
  gate->CustomJapaneseFont = "CJK";
  // The listeners hold this Ref and test it before calling, so a late tap or edit does nothing
  // once the gate is gone.
  Ref<PopupQXGoogleFamiliesPolicy> self(gate);

  RectTransform* view = MakeStretch(root->transform(), "View");
  gate->ObjView = view->gameObject();
  AddImage(view->gameObject(), "UI/White", Color(0.05f, 0.02f, 0.12f, 0.78f));
  RectTransform* panel = MakeRect(view, "Panel", {620, 700});
  AddImage(panel->gameObject(), "UI/Panel", Color::white(), true);
  RectTransform* band = MakeRect(panel, "TitleBand", {540, 72}, {0, 298});
  AddImage(band->gameObject(), "UI/PopupTitleBand", Color::white(), true);
  gate->TextInputAge = MakeText(band, "TextInputAge", "", {500, 64}, {0, 2},
                                {.fontSize = 34, .bold = true, .outline = kMenuOutline});
  gate->TextDesc = MakeText(panel, "TextDesc", "", {540, 170}, {0, 150}, {.fontSize = 26, .color = kBody});

  RectTransform* fieldRect = MakeRect(panel, "AgeField", {240, 90}, {0, 10});
  Image* fieldBg = AddImage(fieldRect->gameObject(), "UI/White", Color(0.88f, 0.84f, 0.96f, 1));
  auto* field = fieldRect->gameObject()->AddComponent<InputField>();
  field->targetGraphic(fieldBg);
  field->contentType = InputField::ContentType::IntegerNumber;
  // This bounds the length, not the value: 0 or 999 still reaches OnInputAgeChanged.
  field->characterLimit = 3;
  field->textComponent =
      MakeText(fieldRect, "Text", "", {220, 80}, {0, 0}, {.fontSize = 44, .bold = true, .color = kBody});
  field->placeholder = MakeText(fieldRect, "Placeholder", "Age", {220, 80}, {0, 0},
                                {.fontSize = 40, .color = Color(0.6f, 0.55f, 0.7f, 1)});
  field->onValueChanged.AddListener([self](const std::string& text) {
    if (self) self->OnInputAgeChanged(text);
  });

  Button* accept =
      MakeButton(panel, "ButtonAccept", "UI/Button/Green", {360, 90}, {0, -120}, kCentre, {}, [self] {
        if (self) self->OnPressAccept();
      });
  gate->ButtonAccept = accept;
  // The button is made without a label of its own, because the gate needs a reference to this
  // text.
  gate->TextButtonAccept = MakeText(accept->transform(), "Label", "", {340, 80}, {0, 2},
                                    {.fontSize = 30, .bold = true, .outline = kMenuOutline});
  MakeButton(panel, "ButtonPrivacy", "UI/Button/Grey", {270, 64}, {-145, -250}, kCentre,
             MenuLabel("Privacy policy", 64), [self] {
               if (self) self->OnPressOutLinkPP();
             });
  MakeButton(panel, "ButtonTerms", "UI/Button/Grey", {270, 64}, {145, -250}, kCentre,
             MenuLabel("Terms of service", 64), [self] {
               if (self) self->OnPressOutLinkTS();
             });
  return root;
}

}  // namespace

void RegisterAgeGateTemplate() {
  RegisterUiTemplate(PopupQXGoogleFamiliesPolicy::kTemplate, [] { return BuildAgeGate(); });
}

}  // namespace zoble::content

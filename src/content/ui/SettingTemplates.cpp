/*
 * Builds UI object trees in code and registers the builders under template names. A builder
 * creates a root, adds the view component to it, hangs panels, texts and buttons below, and stores
 * in the component's fields the children that the view has to reach later. The component comes
 * before the children because the field assignments and callbacks need it. Controls of the
 * settings popup call back into it through a Ref that is tested first, while the login prompt's
 * buttons are stored without a handler.
 */
#include "content/ui/SettingTemplates.h"

#include "content/ui/PopupTemplates.h"
#include "foundation/UiBuild.h"
#include "lobby/PopupSetting.h"
#include "services/NativeUtils.h"
#include "services/SocialNetwork.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;

namespace {

const Color kBody(0.24f, 0.16f, 0.36f, 1);
const Color kRowBand(1, 1, 1, 0.55f);

// A labelled row with a switch on the right; the switch is a toggle whose "on" means muted.
Toggle* SwitchRow(Transform* parent, const std::string& name, const std::string& label, const char* key, float y,
                  Ref<Text>* state) {
  // With offsets taken from the row's centre, the label spans -230 to 50 and the switch 85 to 235,
  // so both stay inside the 500 wide band. A wider translation has 35 units to spare before it
  // meets the switch.
  RectTransform* row = MakeRect(parent, name, {500, 92}, {0, y});
  AddImage(row->gameObject(), "UI/White", kRowBand);
  Localize(MakeText(row, "Label", label, {280, 80}, {-90, 0},
                    {.fontSize = 34, .bold = true, .color = kBody, .alignment = TextAnchor::MiddleLeft}),
           key);
  RectTransform* sw = MakeRect(row, "Switch", {150, 68}, {160, 0});
  Image* bg = AddImage(sw->gameObject(), "UI/Button/Green", Color::white(), true);
  auto* toggle = sw->gameObject()->AddComponent<Toggle>();
  toggle->targetGraphic(bg);
  // The grey overlay is the toggle's graphic, shown while the toggle is on, and it covers the
  // green background to give the muted look. Its raycast is off so that presses land on the green
  // image, which is the toggle's target graphic.
  RectTransform* off = MakeStretch(sw, "Muted");
  Image* muted = AddImage(off->gameObject(), "UI/Button/Grey", Color::white(), true);
  muted->raycastTarget(false);
  toggle->graphic = muted;
  *state = Localize(
      MakeText(sw, "State", "ON", {140, 60}, {0, 2}, {.fontSize = 30, .bold = true, .outline = kMenuOutline}),
      "SETTINGS_ON");
  // Off is the unmuted state and agrees with the "ON" text made above. The value is set without
  // notifying, and the caller adds its listeners only after this function returns, so building a
  // row never reaches the sound handlers.
  toggle->SetIsOnWithoutNotify(false);
  return toggle;
}

// Unlike the prompt and the toast, this root is a plain 720 by 1280 rect and not a canvas of its
// own, so it has to be placed under one.
GameObject* BuildSetting() {
  GameObject* root = GameObject::Create("PopupSetting");
  EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
  auto* popup = root->AddComponent<PopupSetting>();
  // The callbacks below copy this Ref instead of the raw pointer and test it on each call, so a
  // press with no popup behind it does nothing.
  Ref<PopupSetting> self(popup);

  RectTransform* panel = MakeRect(root->transform(), "Panel", {600, 900});
  AddImage(panel->gameObject(), "UI/Panel", Color::white(), true);
  RectTransform* band = MakeRect(panel, "TitleBand", {520, 72}, {0, 398});
  AddImage(band->gameObject(), "UI/PopupTitleBand", Color::white(), true);
  Localize(MakeText(band, "TextTitle", "Settings", {480, 64}, {0, 2},
                    {.fontSize = 38, .bold = true, .outline = kMenuOutline}),
           "SETTINGS_TITLE");
  Button* close =
      MakeButton(panel, "ButtonClose", "UI/ButtonClose", {68, 68}, {270, 420}, kCentre, {}, [self] {
        if (self) self->OnEventClose();
      });
  popup->CloseTweeningButtons.push_back(close->gameObject());

  RectTransform* group = MakeRect(panel, "GroupOption", {600, 900});
  popup->ObjGroupOption = group->gameObject();
  Ref<Text> musicState, soundState;
  Toggle* music = SwitchRow(group, "RowMusic", "Music", "SETTINGS_MUSIC", 280, &musicState);
  Toggle* sound = SwitchRow(group, "RowSound", "Sound", "SETTINGS_SOUND", 175, &soundState);
  // The handlers get the toggle's raw value, where true means muted. Code that treats the argument
  // as "sound enabled" would invert the setting.
  music->onValueChanged.AddListener([self](bool on) {
    if (self) self->OnToggleSoundBGMButton(on);
  });
  sound->onValueChanged.AddListener([self](bool on) {
    if (self) self->OnToggleSoundEffectButton(on);
  });
  popup->ToggleSoundBGMButton = music;
  popup->ToggleSoundEffectButton = sound;
  popup->TextMusicState = musicState;
  popup->TextSoundState = soundState;

  Button* login = MakeButton(group, "ButtonFacebook", "UI/Button/Orange", {420, 84}, {0, 55}, kCentre,
                             MenuLabel("Log in", 84), [self] {
                               if (self) self->OnPressButtonFacebook();
                             });
  Localize(login, "SETTINGS_LOGIN");
  // MakeButton returns the button and not its label, so the label is looked up among the children.
  // Passing true includes inactive ones.
  popup->TextLoginButton = login->GetComponentInChildren<Text>(true);
  Localize(MakeButton(group, "ButtonHelp", "UI/Button/Green", {420, 84}, {0, -50}, kCentre, MenuLabel("Help", 84),
                      [self] {
                        if (self) self->OnPressHelpShiftFAQ();
                      }),
           "SETTINGS_HELP");

  RectTransform* idRow = MakeRect(group, "RowDeviceID", {500, 84}, {0, -160});
  AddImage(idRow->gameObject(), "UI/White", kRowBand);
  // The text starts empty and has no localization key, because it holds an identifier and not a
  // phrase.
  popup->deviceID = MakeText(idRow, "TextDeviceID", "", {330, 76}, {-72, 0},
                             {.fontSize = 18, .color = kBody, .alignment = TextAnchor::MiddleLeft});
  Localize(MakeButton(idRow, "ButtonCopy", "UI/Button/Grey", {130, 60}, {175, 0}, kCentre, MenuLabel("Copy", 60),
                      [self] {
                        if (self) self->OnPressCopyToClipboard();
                      }),
           "SETTINGS_COPY");

  // This button and the next share one position and size, so they cover each other while both are
  // active. The builder hides neither and hands both objects to the popup, which can then choose
  // between them.
  Button* home = MakeButton(group, "ButtonHome", "UI/Button/Grey", {420, 84}, {0, -270}, kCentre,
                            MenuLabel("Quit game", 84), [self] {
                              if (self) self->OnPressTitle();
                            });
  Localize(home, "SETTINGS_QUIT_GAME");
  Button* quit = MakeButton(group, "ButtonQuit", "UI/Button/Grey", {420, 84}, {0, -270}, kCentre,
                            MenuLabel("Quit level", 84), [self] {
                              if (self) self->OnPressGameQuit();
                            });
  Localize(quit, "SETTINGS_QUIT");
  popup->buttonHome = home->gameObject();
  popup->buttonQuit = quit->gameObject();

  RectTransform* versionRow = MakeRect(group, "VersionLabel", {520, 40}, {0, -375});
  popup->DebugBuildVersion = MakeText(versionRow, "TextVersion", "", {520, 40}, {0, 0},
                                      {.fontSize = 20, .color = Color(0.4f, 0.32f, 0.5f, 1)});
  // The row is switched off as a whole, so setting the version text alone does not make it
  // visible; its parent must be activated too.
  versionRow->gameObject()->SetActive(false);
  popup->DefaultTweeningButtons = {login->gameObject(), home->gameObject(), quit->gameObject()};
  return root;
}

// The view receives the input field and both buttons through its fields. Nothing here reacts to a
// press, so the handlers must be attached through buttonLogin and buttonCancel.
GameObject* BuildLoginPrompt() {
  GameObject* root = MakeCanvas(SocialLoginPromptView::kTemplate, 40);
  auto* view = root->AddComponent<SocialLoginPromptView>();
  RectTransform* dim = MakeStretch(root->transform(), "Dim");
  AddImage(dim->gameObject(), "UI/White", Color(0.05f, 0.02f, 0.12f, 0.7f));
  RectTransform* panel = MakeRect(root->transform(), "Panel", {600, 440}, {0, 60});
  AddImage(panel->gameObject(), "UI/Panel", Color::white(), true);
  RectTransform* band = MakeRect(panel, "TitleBand", {520, 72}, {0, 168});
  AddImage(band->gameObject(), "UI/PopupTitleBand", Color::white(), true);
  Localize(MakeText(band, "TextTitle", "Log in", {480, 64}, {0, 2},
                    {.fontSize = 38, .bold = true, .outline = kMenuOutline}),
           "SETTINGS_LOGIN");
  Localize(MakeText(panel, "TextAsk", "Your name in the game:", {520, 50}, {0, 80}, {.fontSize = 30, .color = kBody}),
           "LOGIN_NAME_ASK");
  RectTransform* fieldRect = MakeRect(panel, "NameField", {480, 80});
  Image* fieldBg = AddImage(fieldRect->gameObject(), "UI/White", Color(0.88f, 0.84f, 0.96f, 1));
  auto* field = fieldRect->gameObject()->AddComponent<InputField>();
  field->targetGraphic(fieldBg);
  field->characterLimit = 40;
  // The typed text and the placeholder share the same rectangle, font size and alignment, so the
  // player's first letter appears where the hint began. Only the hint is localized.
  field->textComponent = MakeText(fieldRect, "Text", "", {450, 70}, {0, 0},
                                  {.fontSize = 32, .color = kBody, .alignment = TextAnchor::MiddleLeft});
  Text* hint =
      MakeText(fieldRect, "Placeholder", "Type a name", {450, 70}, {0, 0},
               {.fontSize = 32, .color = Color(0.6f, 0.55f, 0.7f, 1), .alignment = TextAnchor::MiddleLeft});
  Localize(hint, "LOGIN_NAME_HINT");
  field->placeholder = hint;
  view->nameField = field;
  view->buttonLogin = MakeButton(panel, "ButtonLogin", "UI/Button/Green", {220, 84}, {130, -130}, kCentre,
                                 MenuLabel("Log in", 84));
  Localize(view->buttonLogin.get(), "SETTINGS_LOGIN");
  view->buttonCancel = MakeButton(panel, "ButtonCancel", "UI/Button/Grey", {220, 84}, {-130, -130}, kCentre,
                                  MenuLabel("Cancel", 84));
  Localize(view->buttonCancel.get(), "COMMON_CANCEL");
  return root;
}

// The strip takes no raycasts, so a toast on screen does not block the controls beneath it. The
// message starts empty and is reached through the view's field.
GameObject* BuildToast() {
  GameObject* root = MakeCanvas(ToastView::kTemplate, 45);
  auto* view = root->AddComponent<ToastView>();
  RectTransform* strip = MakeRect(root->transform(), "Strip", {520, 80}, {0, -470});
  Image* bg = AddImage(strip->gameObject(), "UI/CoinBar", Color::white(), true);
  bg->raycastTarget(false);
  view->message = MakeText(strip, "TextMessage", "", {500, 70}, {0, 0},
                           {.fontSize = 30, .bold = true, .outline = kMenuOutline});
  return root;
}

}  // namespace

// The lambdas postpone building until a template is requested. The popup table entry must repeat
// the registered name exactly, since the name is the link between the two. The prompt and the
// toast get no table entry and are found by their kTemplate names.
void RegisterSettingTemplates() {
  RegisterUiTemplate("PopupSetting", [] { return BuildSetting(); });
  AddPopupTemplate(static_cast<int>(PopupType::PopupSetting), "PopupSetting");
  RegisterUiTemplate(SocialLoginPromptView::kTemplate, [] { return BuildLoginPrompt(); });
  RegisterUiTemplate(ToastView::kTemplate, [] { return BuildToast(); });
  PopupSetting::InstallModeHook();
}

}  // namespace zoble::content

/*
 * Fills popup texts, builds combination popups over a shared background, and carries out the quit
 * and cross-promotion choices. PopupManager creates these popups and keeps them on its stack; the
 * event steps here call the base step for sound, closing and the opener's action, and then add
 * their own follow-up. The promotion popups check for their picture in Start, before any base
 * start step runs. The OnCloned methods let the base class remap its references first and then map
 * their own.
 */
#include "ui/PopupCommon.h"

#include "engine/Time.h"
#include "engine/ui/Controls.h"
#include "services/AppEventManager.h"
#include "ui/PellMain.h"
#include "ui/QXCrossPromotion.h"
#include "ui/DataHooks.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"
#include "ui/PopupManager.h"
#include "ui/UITween.h"

namespace zoble {

using namespace zoble::engine;

// An empty string keeps the text already in the template. OpenCommonPopup passes an empty button
// label, for example, so the template's label stays. The font is applied even when the text was
// not changed.
void PopupCommon::SetText(const std::string& title, const std::string& message, const std::string& button) {
  if (TextTitle && !title.empty()) TextTitle->text(title);
  if (TextMessage && !message.empty()) TextMessage->text(message);
  if (TextButton && !button.empty()) TextButton->text(button);
  auto* lang = LocalizingStringManager::Instance();
  if (TextTitle) lang->SetFont(TextTitle);
  if (TextMessage) lang->SetFont(TextMessage);
}

// The copy constructor copies the references as they are, so each one is passed through the clone
// map to get the clone's own text.
void PopupCommon::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  TextTitle = map.Map(TextTitle);
  TextMessage = map.Map(TextMessage);
  TextButton = map.Map(TextButton);
}

void PopupCombination::Awake() {
  Popup::Awake();
  gameObject()->SetActive(true);
}

void PopupCombination::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  TextDesc = map.Map(TextDesc);
}

// Does not call Popup::Start. It puts the background and texts in place first and then starts the
// opening animation itself.
void PopupCombination::Start() {
  auto* manager = PopupManager::Instance();
  if (!manager->PrefabCombinationBG.empty()) {
    if (GameObject* bg = InstantiateTemplate(manager->PrefabCombinationBG)) {
      bg->transform()->SetParent(transform(), false);
      bg->transform()->localPosition(Vector3(0, 0, 0));
      // As first sibling the background lies beneath the popup's own children instead of covering
      // them.
      bg->transform()->SetAsFirstSibling();
      if (auto* button = bg->GetComponentInChildren<Button>(true)) {
        if (showCloseButton) {
          // The listener keeps a Ref and tests it before use, so a tap that arrives after the
          // popup is gone does nothing.
          Ref<PopupCombination> self(this);
          button->onClick.AddListener([self] {
            if (self) self->OnEventClose();
          });
        } else {
          button->gameObject()->SetActive(false);
          // With no close button, taps on the blocker are turned off as well.
          manager->DisableBackCloseEvent();
        }
        // The scale must be read before it is set to zero, because it is the target of the tween
        // below.
        const Vector3 scale = button->transform()->localScale();
        button->transform()->localScale(Vector3(0, 0, 0));
        // Lets the button appear after the other children: delays of 0.25 and 0.5 give 0.25 + 0.5
        // + 0.1 = 0.85 s, or 1.05 s with the popup's own scale-in.
        const float delay = tweeningMaxDelay + totalListDelay + 0.1f + (ShowOpenCloseTweenEffect ? 0.2f : 0.f);
        ScaleTo(button->transform(), scale, 0.3f, delay);
      }
      if (auto* title = bg->GetComponentInChildren<Text>(true)) {
        // A language key wins over the plain title; with both empty the background keeps its own
        // text.
        if (!keyTextTitle.empty())
          title->text(DataHooks::Get().ServerLangValue(keyTextTitle));
        else if (!strTitle.empty())
          title->text(strTitle);
      }
    }
  }
  if (TextDesc) {
    if (!keyTextDesc.empty())
      TextDesc->text(DataHooks::Get().ServerLangValue(keyTextDesc));
    else if (!strDesc.empty())
      TextDesc->text(strDesc);
  }
  if (!DontDestroy) PlayOpenAnimation();
}

bool PopupAppQuit::CrossPromotionReady() {
  // The test reads the older cross-promotion client, which never makes its request in this build: it
  // never succeeds nor holds its large banner, so OK quits.
  constexpr bool olderClientHasBanner = false;
  return DataHooks::Get().EnableAndroidAppQuitCrossPromotionPopup() && olderClientHasBanner;
}

// The base step comes first, so unless it is held this popup has left the stack before the next
// one opens.
void PopupAppQuit::OnEventOK() {
  Popup::OnEventOK();
  if (CrossPromotionReady())
    PopupManager::Instance()->Open(PopupType::PopupAppQuitCrossPromotion, true);
  else
    Application::Quit();
}

// Unlike OnEventOK, this runs the opener's close action, and it settles the choice before the
// popup closes.
void PopupAppQuit::OnEventAppQuitByBackButton() {
  const bool ready = CrossPromotionReady();
  Popup::OnEventClose();
  if (ready)
    PopupManager::Instance()->Open(PopupType::PopupAppQuitCrossPromotion, true);
  else
    Application::Quit();
}

}  // namespace zoble

namespace zoble {

bool PopupAppQuitCrossPromotion::HasPromotion() {
  auto* promo = QXCrossPromotion::Instance();
  return promo->IsEnable() && promo->IsCompleted() && promo->GetTexture(QXXPMSource::Popup) != nullptr;
}

void PopupAppQuitCrossPromotion::Start() {
  // In place of the base start step: without the promotion's picture there is nothing to show.
  if (!HasPromotion()) {
    engine::Application::Quit();
    return;
  }
  if (ImageCrossPromotion) ImageCrossPromotion->texture = QXCrossPromotion::Instance()->GetTexture(QXXPMSource::Popup);
  Popup::Start();
}

void PopupAppQuitCrossPromotion::OnPressDownload() { QXCrossPromotion::Instance()->OnPressBanner(QXXPMSource::Popup); }

// Replaces the base step entirely: nothing is closed and the opener's OK action does not run.
void PopupAppQuitCrossPromotion::OnEventOK() { engine::Application::Quit(); }

}  // namespace zoble

namespace zoble {

void PopupAppQuitCrossPromotion::OnCloned(const engine::CloneMap& map) {
  Popup::OnCloned(map);
  ImageCrossPromotion = map.Map(ImageCrossPromotion);
}

}  // namespace zoble

namespace zoble {

void PopupCrossPromotion::Start() {
  Pell_main* older = Pell_main::instance();
  if (!older->isCrossPromotionSuceess || !older->Pell_LageBanner) {
    // Closed through the manager, so the stack never keeps a popup that is gone.
    CloseSelf();
    return;
  }
  if (ImageBanner) ImageBanner->texture = older->Pell_LageBanner;
  PopupCombination::Start();
}

// The flag keeps a popup whose download was already pressed from also being reported as closed
// without a download.
void PopupCrossPromotion::OnEventClose() {
  if (!isPressDownloadButton)
    AppEventManager::Instance()->SendAppEventQuorvaneCrossPromotionConversionRate(true, "Corsspromotion Icon");
  PopupCombination::OnEventClose();
}

void PopupCrossPromotion::OnEventOK() {
  isPressDownloadButton = true;
  AppEventManager::Instance()->SendAppEventQuorvaneCrossPromotionConversionRate(false, "Corsspromotion Icon");
  // The link is copied first, because the base step may close this popup and run the opener's
  // action before the link is opened.
  const std::string url = Pell_main::instance()->TargetAppUrl;
  PopupCombination::OnEventOK();
  OpenUrl(url);
}

void PopupCrossPromotion::OnCloned(const engine::CloneMap& map) {
  PopupCombination::OnCloned(map);
  ImageBanner = map.Map(ImageBanner);
}

}  // namespace zoble

/*
 * Controls the overlay for using a booster and opens the settings popup. Buttons are registered
 * first; enabling the overlay then hides their count badges and fits its height to the board,
 * TurnOnOnlyOneBoosterUI leaves a single button usable, and disabling the overlay restores buttons
 * and badges. Enabling and disabling touch nothing until registComplete is set.
 */
#include "ui/ingame/BoosterGuide.h"

#include <cmath>

#include "data/PlayerDataManager.h"
#include "play/GameMain.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace zoble {

using namespace zoble::engine;

namespace {
constexpr int kShuffle = 2;
}

void InGameUIBoosterUsingGuide::OnCloned(const CloneMap& map) {
  for (auto& b : boosterButtons) b = map.Map(b);
  bg = map.Map(bg);
  boosterIcon = map.Map(boosterIcon);
  boosterIconShadow = map.Map(boosterIconShadow);
  circle = map.Map(circle);
  textGuide = map.Map(textGuide);
  boardTopLocalPositionAboutGuide = map.Map(boardTopLocalPositionAboutGuide);
}

void InGameUIBoosterUsingGuide::RegistBoosterButton(Button* button) {
  boosterButtons.emplace_back(button);
  registComplete = true;
}

void InGameUIBoosterUsingGuide::SetIconImage(int type) {
  // A type without a sprite name leaves the previous icon in place.
  if (type < 0 || type >= static_cast<int>(SpriteBoosterIcon.size()) || SpriteBoosterIcon[type].empty()) return;
  for (Image* img : {boosterIcon.get(), boosterIconShadow.get()})
    if (img) {
      img->sprite(SpriteBoosterIcon[type]);
      img->SetNativeSize();
    }
}

void InGameUIBoosterUsingGuide::SetIconOn() {
  if (boosterIcon) boosterIcon->enabled(true);
  if (boosterIconShadow) boosterIconShadow->enabled(true);
}

void InGameUIBoosterUsingGuide::SetIconOff() {
  if (boosterIcon) boosterIcon->enabled(false);
  if (boosterIconShadow) boosterIconShadow->enabled(false);
}

void InGameUIBoosterUsingGuide::SetBackGroundOn() {
  if (bg) bg->SetActive(true);
}

void InGameUIBoosterUsingGuide::SetBackGroundOff() {
  if (bg) bg->SetActive(false);
}

void InGameUIBoosterUsingGuide::OnEnable() {
  if (!registComplete) return;
  for (auto& b : boosterButtons)
    if (b)
      if (Transform* badge = b->transform()->Find("Button_number")) badge->gameObject()->SetActive(false);
  // The overlay's height becomes the size of that marker's local y: -320 gives 320.
  if (boardTopLocalPositionAboutGuide)
    if (auto* rt = dynamic_cast<RectTransform*>(transform()))
      rt->sizeDelta(Vector2(0, std::fabs(boardTopLocalPositionAboutGuide->localPosition().y)));
}

void InGameUIBoosterUsingGuide::OnDisable() {
  if (!registComplete) return;
  auto* pd = PlayerDataManager::Instance();
  auto* bar = pd ? &pd->enableBoosterIndexes : nullptr;
  for (size_t i = 0; i < boosterButtons.size(); ++i) {
    Button* b = boosterButtons[i];
    if (!b) continue;
    b->interactable(true);
    // Button i belongs to entry i of enableBoosterIndexes. Without player data shuffle is false,
    // so pd is not read on the next line and the badge is shown.
    const bool shuffle = bar && i < bar->size() && (*bar)[i] == BoosterType::Shuffle;
    const bool hide = shuffle && pd->BoosterCount[kShuffle] == 0;
    if (Transform* badge = b->transform()->Find("Button_number")) badge->gameObject()->SetActive(!hide);
  }
}

void InGameUIBoosterUsingGuide::TurnOnOnlyOneBoosterUI(int uiIndex) {
  if (boosterIcon) boosterIcon->gameObject()->SetActive(true);
  if (textGuide) {
    Vector3 p = textGuide->transform()->localPosition();
    // The nudge alternates, +0.001 then -0.001, so repeated calls do not let the text drift.
    p.x += static_cast<float>(tempDir) * 0.001f;
    textGuide->transform()->localPosition(p);
    tempDir = -tempDir;
  }
  // All buttons go off before the chosen one is turned on, so an index out of range leaves none
  // usable and the circle as it was.
  for (auto& b : boosterButtons)
    if (b) b->interactable(false);
  if (uiIndex >= 0 && uiIndex < static_cast<int>(boosterButtons.size()) && boosterButtons[uiIndex]) {
    boosterButtons[uiIndex]->interactable(true);
    if (circle) {
      circle->SetActive(true);
      circle->transform()->position(boosterButtons[uiIndex]->transform()->position());
    }
  }
}

void UIOptionButton::OpenSettings(OptionMenuType mode) {
  if (GameMain::main && GameMain::main->CanIWait())
    if (auto* ui = UIManager::Instance()) ui->CancelBooster();
  Popup* popup = PopupManager::Instance()->Open(PopupType::PopupSetting, true);
  // setSettingMode is null until something installs it; the popup then opens without being given a
  // mode.
  if (popup && setSettingMode) setSettingMode(popup, static_cast<int>(mode));
}

}  // namespace zoble

/*
 * Creates popups from templates and keeps them in a vector used as a stack, with the newest at the
 * back. CurrentPopup and CurrentPopupType mirror that top entry, so code that changes the stack
 * must keep them in step. One blocker serves the whole stack: OnOffBackBlocker shows or hides it,
 * while blockerListenerOn_ decides separately whether a tap on it closes the current popup.
 * Closing here does not run the opener's actions, except in CloseAllPopup when asked to.
 */
#include "ui/PopupManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "services/AppEventManager.h"
#include "ui/DataHooks.h"
#include "ui/EngineGlue.h"
#include "ui/PopupCommon.h"
#include "ui/UITweens.h"

namespace zoble {

using namespace zoble::engine;

void PopupManager::Awake() {
  MonoSingleton<PopupManager>::Awake();
  // The table is itself made from a template. If that fails, m_PopupList stays null and Open
  // treats every type as having no template.
  if (!PrefabPopupList.empty()) {
    if (GameObject* list = InstantiateTemplate(PrefabPopupList)) {
      list->transform()->SetParent(transform(), true);
      m_PopupList = list->GetComponent<PopupList>();
    }
  }
}

void PopupManager::Start() { OnOffBackBlocker(false); }

void PopupManager::RefreshCanvasScaler() {
  if (popupCanvasScaler) {
    popupCanvasScaler->enabled(false);
    popupCanvasScaler->enabled(true);
  }
}

Popup* PopupManager::Open(PopupType type, bool enableBackCloseButton, Action actionCloseEvent, Action actionEvent,
                          Action actionNegativeEvent, bool holdEventOK, bool holdEventNegative, bool /*isReserve*/,
                          bool enableOverlapPopup, bool disableBackKey, bool enableBlocking) {
  // The popup on top is returned unchanged, so the actions and flags of this call are dropped. The
  // same type lower in the stack does not count, and a second popup is made.
  if (type == CurrentPopupType && CurrentPopup) return CurrentPopup;

  // A popup that cannot be made still ends its flow: the opener's close action runs as if the player had
  // closed it at once, so a missing template never strands the player behind a flow waiting for it.
  auto cannotOpen = [&](const char* why) -> Popup* {
    Debug::LogWarning("PopupManager: popup type " + std::to_string(static_cast<int>(type)) + " " + why +
                      "; its close action runs");
    if (actionCloseEvent) actionCloseEvent();
    return nullptr;
  };
  const std::string templateName = m_PopupList ? m_PopupList->GetPopup(type) : std::string();
  if (templateName.empty()) return cannotOpen("has no template");
  GameObject* obj = InstantiateTemplate(templateName);
  if (obj == nullptr) return cannotOpen(("template \"" + templateName + "\" cannot be made").c_str());
  if (!obj->activeSelf()) obj->SetActive(true);
  Popup* popup = obj->GetComponent<Popup>();
  RefreshCanvasScaler();
  if (popup == nullptr) {
    // The object is already in the scene, so it has to be removed before the failure is reported.
    DestroyObject(obj);
    return cannotOpen(("template \"" + templateName + "\" has no popup").c_str());
  }
  popup->EnableOverlapPopup = enableOverlapPopup;
  popup->DisableBackKey = disableBackKey;
  if (ParentPopupGroup) obj->transform()->SetParent(ParentPopupGroup, false);
  obj->transform()->localPosition(Vector3(0, 0, 0));

  // The actions are moved only here, after the last use of cannotOpen, which still needs
  // actionCloseEvent.
  popup->Open(type, std::move(actionEvent), std::move(actionNegativeEvent), std::move(actionCloseEvent), holdEventOK,
              holdEventNegative);

  // Puts the blocker directly beneath the new popup and above older ones. With blocker, A, B and
  // the new popup at index 3, moving the blocker to index 2 gives A, B, blocker, new popup.
  if (popup->EnableOverlapPopup && ObjBackBlocking)
    ObjBackBlocking->transform()->SetSiblingIndex(obj->transform()->GetSiblingIndex() - 1);

  listOpenedPopupObject.emplace_back(popup);
  popup->enableBackBlockingClose = enableBackCloseButton;
  CurrentPopup = popup;
  CurrentPopupType = popup->m_PopupType;

  popup->SoundPlayShow();
  blockerListenerOn_ = popup->enableBackBlockingClose;
  // Without enableBlocking the blocker keeps its present state; it is not hidden.
  if (enableBlocking) OnOffBackBlocker(true);
  if (auto* tweens = obj->GetComponent<UITweenList>()) tweens->PlayTweenListOpen();
  return popup;
}

PopupCommon* PopupManager::OpenCommonPopup(PopupType type, const std::string& title, const std::string& message,
                                           Action actionCloseEvent, Action actionEvent, Action actionNegativeEvent,
                                           bool enableBackCloseButton, bool disableBackKey, bool /*enableBlocking*/) {
  Popup* popup = Open(type, enableBackCloseButton, std::move(actionCloseEvent), std::move(actionEvent),
                      std::move(actionNegativeEvent), false, false, false, false, disableBackKey, true);
  // The result is null both when nothing opened and when the template holds another popup class;
  // in the second case the popup stays open. If this type was already on top, its texts are
  // replaced.
  auto* common = dynamic_cast<PopupCommon*>(popup);
  if (common == nullptr) return nullptr;
  common->SetText(title, message, std::string());
  return common;
}

void PopupManager::Close() {
  if (Popup* current = CurrentPopup) {
    // Undoes the move made in Open for an overlapping popup.
    if (current->EnableOverlapPopup && ObjBackBlocking) ObjBackBlocking->transform()->SetAsFirstSibling();
    current->SoundPlayHide();
    if (current->DontDestroy)
      current->gameObject()->SetActive(false);
    else
      DestroyObject(current->gameObject());
  }
  if (!listOpenedPopupObject.empty()) listOpenedPopupObject.pop_back();

  // The popup below becomes current again and gets its own tap setting back; the blocker stays as
  // it is. It is hidden only when no popup can take over.
  if (!listOpenedPopupObject.empty() && listOpenedPopupObject.back()) {
    Popup* top = listOpenedPopupObject.back();
    top->gameObject()->SetActive(true);
    CurrentPopup = top;
    CurrentPopupType = top->m_PopupType;
    RefreshCanvasScaler();
    blockerListenerOn_ = top->enableBackBlockingClose;
    return;
  }
  OnOffBackBlocker(false);
  CurrentPopupType = PopupType::PopupNone;
  CurrentPopup = nullptr;
}

void PopupManager::ClosePopup(Popup* popup) {
  if (popup == nullptr) return;
  if (popup == CurrentPopup.get()) {
    Close();
    return;
  }
  // The popup lies below the top, so CurrentPopup, its type and the blocker are left alone. The
  // erase invalidates the iterator, which is why the loop ends with a return.
  for (auto it = listOpenedPopupObject.begin(); it != listOpenedPopupObject.end(); ++it) {
    if (it->get() != popup) continue;
    listOpenedPopupObject.erase(it);
    popup->SoundPlayHide();
    if (popup->DontDestroy)
      popup->gameObject()->SetActive(false);
    else
      DestroyObject(popup->gameObject());
    return;
  }
}

void PopupManager::CloseAllPopup(bool UseCloseEvent) {
  for (int i = static_cast<int>(listOpenedPopupObject.size()) - 1; i >= 0; --i) {
    // Caught per popup, so a close action that throws does not stop the remaining popups from
    // closing.
    try {
      Action closeAction;
      // A close action may open or close popups, so the index is checked against the present size.
      // The action is copied out because Close may destroy the popup that holds it.
      if (i < static_cast<int>(listOpenedPopupObject.size()) && listOpenedPopupObject[static_cast<size_t>(i)])
        closeAction = listOpenedPopupObject[static_cast<size_t>(i)]->eventClose;
      Close();
      if (UseCloseEvent && closeAction) closeAction();
    } catch (const std::exception& e) {
      Debug::LogException(e.what(), "PopupManager::CloseAllPopup");
    }
  }
  listOpenedPopupObject.clear();
  OnOffBackBlocker(false);
  CurrentPopupType = PopupType::PopupNone;
  CurrentPopup = nullptr;
}

Popup* PopupManager::OpenPopupShopCoin() {
  if (DataHooks::EnabledDoubleShopCoin()) {
    // Noted before the shop opens; the plain coin shop leaves this value untouched.
    AppEventManager::m_TempBox.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
    return Open(PopupType::PopupCoinDoubleShop, true);
  }
  return Open(PopupType::PopupShopCoin, true);
}

bool PopupManager::IsOpendPopupObject(PopupType type) const {
  for (const auto& p : listOpenedPopupObject)
    if (p && p->m_PopupType == type) return true;
  return false;
}

void PopupManager::OnBlockerTapped() {
  if (blockerListenerOn_) OnPressBlocker();
}

void PopupManager::OnPressBlocker() {
  // Goes through the popup's own close step, so its sound and the opener's close action run too,
  // which Close alone would not do.
  if (CurrentPopup && CurrentPopup->UseClosingByBlocker) CurrentPopup->OnEventClose();
}

void PopupManager::OnOffBackBlocker(bool isOn) {
  // Must be tested before SetActive, while the old state can still be read. If the blocker is
  // hidden in frame 120, WasBackBlockerShownThisFrame stays true for the rest of frame 120 and is
  // false from 121 on, unless it is shown again.
  if (!isOn && IsBackBlockerShown()) blockerHiddenFrame_ = Time::frameCount();
  if (ObjBackBlocking) ObjBackBlocking->SetActive(isOn);
}

bool PopupManager::IsBackBlockerShown() const { return ObjBackBlocking && ObjBackBlocking->activeSelf(); }

bool PopupManager::WasBackBlockerShownThisFrame() const {
  return IsBackBlockerShown() || blockerHiddenFrame_ == Time::frameCount();
}

Transform* PopupManager::GetBackBlockingTransform() const {
  return ObjBackBlocking ? ObjBackBlocking->transform() : nullptr;
}

}  // namespace zoble

/*
 * Gives the game its clipboard and toast calls: ShowToast builds a toast from a template, and
 * ToastView counts down and removes itself.
 */
#include "services/NativeUtils.h"

#include "engine/Clipboard.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/Time.h"

namespace zoble {

using namespace zoble::engine;

void AndroidNativeUtils::SetTextToClipboard(const std::string& text) { Clipboard::SetText(text); }

void AndroidNativeUtils::ShowToast(const std::string& message) {
  ++toastsShown;
  GameObject* go = Templates::Has(ToastView::kTemplate) ? Templates::Instantiate(ToastView::kTemplate) : nullptr;
  auto* view = go != nullptr ? go->GetComponent<ToastView>() : nullptr;
  if (view == nullptr) {
    // An object without a ToastView has no countdown to remove it, so it is destroyed here and the
    // message is logged.
    if (go != nullptr) Destroy(go);
    Debug::Log("toast: " + message);
    return;
  }
  for (auto* other : FindObjectsOfType<ToastView>())
    if (other != view) Destroy(other->gameObject());  // one toast at a time, the newest
  if (view->message) view->message->text(message);
}

void ToastView::Update() {
  // Unscaled time lets the toast expire even while game time is paused.
  secondsLeft -= Time::unscaledDeltaTime();
  if (secondsLeft <= 0) Destroy(gameObject());
}

}  // namespace zoble

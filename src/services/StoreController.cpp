/*
 * Plays the store's part for `IAPManager` with no payment service behind it. Initialize builds the
 * product list from the price list and keeps the listener; InitiatePurchase records what was
 * asked, and Step hands over the result. The scripted controller queues each answer as a closure
 * with a frame countdown, so several can wait together, while the on-screen one holds a single
 * purchase and the button chosen for it. The listener is a raw pointer, not owned, so it must
 * outlive the last Step that can reach it.
 */
#include "services/StoreController.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "services/IAPManager.h"
#include "services/StandInUi.h"

namespace zoble {

using namespace zoble::engine;

namespace {

// Fills the price text and the number from the same float: 5.99f prints as "$5.99" but widens to
// about 5.98999977, so don't compare localizedPrice exactly with 5.99.
StoreProduct CatalogueProduct(const std::string& id) {
  StoreProduct p;
  p.id = id;
  const int index = IAPManager::Instance()->IndexOfProductId(id);
  const float dollars = IAPManager::Instance()->ListPriceDollar(index);
  char buf[32];
  std::snprintf(buf, sizeof buf, "$%.2f", static_cast<double>(dollars));
  p.localizedPriceString = buf;
  p.localizedPrice = static_cast<double>(dollars);
  p.isoCurrencyCode = "USD";
  p.localizedTitle = IAPManager::ProductTitle(index);
  p.localizedDescription = p.localizedTitle;
  return p;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// ---- scripted -------------------------------------------------------------------------------------

void ScriptedStoreController::Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) {
  listener_ = listener;
  products_.clear();
  for (const auto& id : productIds) {
    // An id in `missing` gets no entry, so GetProduct gives nullptr for it; one in `unavailable`
    // is listed with its flag off. When both hold an id, `missing` wins.
    if (Contains(missing, id)) continue;
    StoreProduct p = CatalogueProduct(id);
    p.availableToPurchase = !Contains(unavailable, id);
    products_.push_back(std::move(p));
  }
  // The products are ready at once, but failInitialize and pendingAtStart are read when the answer
  // runs, so changes made before that frame still count.
  answers_.push_back({answerFrames, [this] {
                        if (!listener_) return;
                        if (failInitialize) {
                          listener_->OnInitializeFailed("scripted failure");
                          return;
                        }
                        listener_->OnInitialized();
                        for (const auto& id : pendingAtStart) Deliver(id);
                      }});
}

// The pointer leads into products_ and goes stale at the next Initialize; copy the product to keep
// it.
const StoreProduct* ScriptedStoreController::GetProduct(const std::string& id) const {
  for (const auto& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

// Relies on its callers having checked listener_. A product that is not in products_ is built from
// the catalogue instead.
void ScriptedStoreController::Deliver(const std::string& id) {
  const StoreProduct* p = GetProduct(id);
  PurchaseEventArgs e;
  e.purchasedProduct = p ? *p : CatalogueProduct(id);
  e.transactionID = "T" + std::to_string(nextTransaction_++);
  if (listener_->ProcessPurchase(e) == PurchaseProcessingResult::Complete)
    consumed.push_back(e.transactionID);
  else
    leftPending.push_back(e.transactionID);
}

void ScriptedStoreController::InitiatePurchase(const std::string& id) {
  initiated.push_back(id);
  // The outcome is fixed here, at the call: with one Cancel scripted, the first purchase is
  // cancelled and the second succeeds, however late they are answered.
  ScriptedPurchaseOutcome outcome = ScriptedPurchaseOutcome::Success;
  if (!outcomes.empty()) {
    outcome = outcomes.front();
    outcomes.pop_front();
  }
  answers_.push_back({answerFrames, [this, id, outcome] {
                        if (!listener_) return;
                        const StoreProduct* p = GetProduct(id);
                        StoreProduct product = p ? *p : CatalogueProduct(id);
                        if (outcome == ScriptedPurchaseOutcome::Success)
                          Deliver(id);
                        else
                          listener_->OnPurchaseFailed(product, outcome == ScriptedPurchaseOutcome::Cancel
                                                                   ? PurchaseFailureReason::UserCancelled
                                                                   : PurchaseFailureReason::PaymentDeclined);
                      }});
}

void ScriptedStoreController::ConfirmPendingPurchase(const std::string& transactionID) {
  consumed.push_back(transactionID);
  std::erase(leftPending, transactionID);
}

void ScriptedStoreController::Step() {
  // Due answers are gathered first and run after the loop, because one may call InitiatePurchase,
  // which appends to answers_ and would invalidate the iterator.
  std::vector<std::function<void()>> due;
  for (auto it = answers_.begin(); it != answers_.end();) {
    // Counting down before the test makes 1 fire on the next Step and 3 on the third; 0 or less
    // also waits for the next Step.
    if (--it->dueIn <= 0) {
      due.push_back(std::move(it->run));
      it = answers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& run : due) run();
}

// ---- on screen ------------------------------------------------------------------------------------

void LocalStoreController::Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) {
  listener_ = listener;
  products_.clear();
  for (const auto& id : productIds) products_.push_back(CatalogueProduct(id));
  initPending_ = true;
}

const StoreProduct* LocalStoreController::GetProduct(const std::string& id) const {
  for (const auto& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

void LocalStoreController::InitiatePurchase(const std::string& id) {
  const StoreProduct* p = GetProduct(id);
  // A copy, so later changes to products_ don't touch it. A call during an open purchase replaces
  // that purchase and its dialog.
  buying_ = p ? *p : CatalogueProduct(id);
  chosen_.reset();
  CloseDialog();

  standin::Kit kit("StoreStandInDialog", 200);
  dialog_ = kit.root;
  kit.Dimmer(0.6f);
  RectTransform* panel = kit.Panel(560, 440);
  uikit::MakeText(panel, "Label", "Store", {500, 56}, {0, 170}, standin::Look(34, true));
  uikit::MakeText(panel, "Label", buying_->localizedTitle, {500, 60}, {0, 90}, standin::Look(38, true));
  uikit::MakeText(panel, "Label", buying_->localizedPriceString, {500, 60}, {0, 20}, standin::Look(44, true));
  uikit::MakeText(panel, "Label", "Confirm this purchase?", {500, 40}, {0, -40}, standin::Look(26, false));
  uikit::MakeButton(panel, "ButtonBuy", "UI/ButtonGreen", {160, 80}, {-170, -140}, uikit::kCentre,
                    standin::ButtonText("Buy", 80), [this] { Answer(ScriptedPurchaseOutcome::Success); });
  uikit::MakeButton(panel, "ButtonCancel", "UI/ButtonGrey", {160, 80}, {0, -140}, uikit::kCentre,
                    standin::ButtonText("Cancel", 80), [this] { Answer(ScriptedPurchaseOutcome::Cancel); });
  uikit::MakeButton(panel, "ButtonFail", "UI/ButtonOrange", {160, 80}, {170, -140}, uikit::kCentre,
                    standin::ButtonText("Fail", 80), [this] { Answer(ScriptedPurchaseOutcome::Failure); });
}

void LocalStoreController::Answer(ScriptedPurchaseOutcome outcome) {
  // The first press wins: later ones find chosen_ set. The listener is not called here but from
  // Step.
  if (!buying_ || chosen_) return;
  chosen_ = outcome;
  CloseDialog();
}

void LocalStoreController::CloseDialog() {
  if (dialog_) Destroy(dialog_.get());
  dialog_ = nullptr;
}

void LocalStoreController::Step() {
  // The start answer goes first and ends the frame, so a choice already made waits one more Step.
  if (initPending_ && listener_) {
    initPending_ = false;
    listener_->OnInitialized();
    return;
  }
  if (!buying_ || !chosen_ || !listener_) return;
  const StoreProduct product = *buying_;
  const ScriptedPurchaseOutcome outcome = *chosen_;
  // Cleared before the listener is called, since it may start the next purchase from inside its
  // callback, and a later reset would erase that one.
  buying_.reset();
  chosen_.reset();
  if (outcome == ScriptedPurchaseOutcome::Success) {
    PurchaseEventArgs e{product, "L" + std::to_string(nextTransaction_++)};
    listener_->ProcessPurchase(e);
  } else {
    listener_->OnPurchaseFailed(product, outcome == ScriptedPurchaseOutcome::Cancel
                                             ? PurchaseFailureReason::UserCancelled
                                             : PurchaseFailureReason::PaymentDeclined);
  }
}

}  // namespace zoble

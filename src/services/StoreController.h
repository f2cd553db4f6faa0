#pragma once
// The in-app store service behind `IAPManager`: a catalogue of consumable products, purchases with
// success and failure answers, localized prices. Two stand-ins exist: a dialog a person answers in the
// window, and a scripted one for tests. Both answer on a later frame, from their per-frame step.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace zoble {

/// A product as the store knows it.
struct StoreProduct {
  std::string id;
  std::string localizedPriceString;  ///< e.g. "$5.99"
  double localizedPrice = 0;
  std::string isoCurrencyCode = "USD";
  std::string localizedTitle;
  std::string localizedDescription;
  bool availableToPurchase = true;
};

/// Why a purchase failed.
enum class PurchaseFailureReason : int {
  PurchasingUnavailable = 0, ExistingPurchasePending, ProductUnavailable, SignatureInvalid, UserCancelled,
  PaymentDeclined, DuplicateTransaction, Unknown,
};

/// The store's record of a bought product.
struct PurchaseEventArgs {
  StoreProduct purchasedProduct;
  std::string transactionID;
};

/// Whether the game took the purchase (the store consumes it) or leaves it pending for a later start.
enum class PurchaseProcessingResult : int { Complete = 0, Pending = 1 };

/// What the store tells the game.
class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(const std::string& error) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
  virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

/// The store service. Every answer reaches the listener from `Step`, never inside a call.
class IStoreController {
 public:
  virtual ~IStoreController() = default;
  /// Starts the store with the product ids; answers `OnInitialized` or `OnInitializeFailed` later.
  virtual void Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) = 0;
  /// The product of that id, or none.
  virtual const StoreProduct* GetProduct(const std::string& id) const = 0;
  /// Starts a purchase; answers `ProcessPurchase` or `OnPurchaseFailed` later.
  virtual void InitiatePurchase(const std::string& id) = 0;
  /// Marks a purchase left pending as taken (consumed).
  virtual void ConfirmPendingPurchase(const std::string& transactionID) = 0;
  /// Runs once per frame: delivers the answers that are due.
  virtual void Step() = 0;
};

/// How a scripted purchase ends.
enum class ScriptedPurchaseOutcome : int { Success, Cancel, Failure };

/// The store of tests: each purchase takes the next scripted outcome (success when none is left);
/// answers come `answerFrames` frames after the call. Purchases listed in `pendingAtStart` are
/// delivered right after the store started, as a store does with purchases an earlier run left.
class ScriptedStoreController : public IStoreController {
 public:
  bool failInitialize = false;
  int answerFrames = 1;
  std::deque<ScriptedPurchaseOutcome> outcomes;
  std::vector<std::string> pendingAtStart;
  std::vector<std::string> unavailable;  ///< ids the catalogue holds but that cannot be bought now
  std::vector<std::string> missing;      ///< ids the catalogue does not hold at all
  /// Every purchase started, by id, in order.
  std::vector<std::string> initiated;
  /// Transactions the game took (consumed) and those it left pending.
  std::vector<std::string> consumed, leftPending;

  void Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) override;
  const StoreProduct* GetProduct(const std::string& id) const override;
  void InitiatePurchase(const std::string& id) override;
  void ConfirmPendingPurchase(const std::string& transactionID) override;
  void Step() override;

 private:
  struct Answer {
    int dueIn = 0;
    std::function<void()> run;
  };
  void Deliver(const std::string& id);
  IStoreListener* listener_ = nullptr;
  std::vector<StoreProduct> products_;
  std::vector<Answer> answers_;
  int nextTransaction_ = 1;
};

/// The store a person uses in the window: a purchase opens a dialog with the product and its price
/// and three choices: buy, cancel, or make it fail. Prices are the catalogue's list prices in dollars.
class LocalStoreController : public IStoreController {
 public:
  void Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) override;
  const StoreProduct* GetProduct(const std::string& id) const override;
  void InitiatePurchase(const std::string& id) override;
  void ConfirmPendingPurchase(const std::string&) override {}
  void Step() override;

  /// The dialog while it is open (tests press its buttons through real input).
  engine::GameObject* Dialog() const { return dialog_.get(); }

 private:
  void Answer(ScriptedPurchaseOutcome outcome);
  void CloseDialog();
  IStoreListener* listener_ = nullptr;
  std::vector<StoreProduct> products_;
  std::optional<StoreProduct> buying_;
  std::optional<ScriptedPurchaseOutcome> chosen_;
  bool initPending_ = false;
  int nextTransaction_ = 1;
  engine::Ref<engine::GameObject> dialog_;
};

}  // namespace zoble

#pragma once
// The boosters of the in-game bar (hammer, candy pack, horizontal and vertical line bomb, shuffle) and
// the pre-level booster toggles of the game-start popup. Each bar button carries a `ButtonBooster` that
// adds the booster of its type; the booster arms on a press, waits for a tap on a cell, acts, takes one
// from the stock and hands the board to the play controller's shortened board phase.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "data/GameEnums.h"

namespace zoble {

class Slot;
class BlockInterface;

class Booster : public engine::Component {
 public:
  /// Indexes the player's booster stock (0 to 7); the player data's own enumeration.
  using BoosterType = ::zoble::BoosterType;
  static std::string TypeName(BoosterType type);

  static inline const engine::Color colorDarkBrown{185 / 255.f, 59 / 255.f, 0, 1};
  static inline const engine::Color colorDarkGreen{41 / 255.f, 113 / 255.f, 44 / 255.f, 1};

  engine::Ref<engine::Image> bgImage;
  BoosterType boosterType = BoosterType::Hammer;
  engine::Ref<engine::GameObject> buttonAdObj, buttonBuy, highLight, frameBgObj, buttonNumberObj;
  engine::Ref<engine::Transform> CenterPosition;
  /// The usage guide of the bar this button sits on (the in-game panel's; none on a popup).
  engine::Ref<engine::Component> guide;
  engine::Ref<engine::Image> itemImage;
  bool mIsTutorial = false;
  bool onSelect = false;
  engine::Ref<engine::GameObject> selectEffect, selectFail;
  engine::Ref<engine::Text> TextBoosterCount;
  int uiIndex = 0;

  virtual void Caching();
  virtual void ForceStart();
  virtual void SetLockImage();
  virtual void UseBooster(bool isTutorial);
  virtual void CancelBooster();
  virtual void UpdateTextBoosterCount();
  virtual void UpdatTextBoosterCountZero();

  void SetUiIndex(int index) { uiIndex = index; }
  bool IsLocked() const { return false; }
  std::string GetItemSprite() const;
  void SetImage();
  /// May the booster be used now; with an empty stock it opens the store, the pack offer or the
  /// connection-lost popup.
  bool CheckEnableBooster(bool isTutorial);
  void CompleteUseBooster();
  void CompleteUseItem();
  engine::Routine EffectSelectFail(engine::Transform* target);
  int Stock() const;
  /// Whether this button sits on the in-game panel's bar (not on a popup).
  bool OnInGameBar() const;

 protected:
  void Update() override;
  void OnDestroy() override;
  /// The base part of arming: frame rate, the panel's flag, the tutorial mark.
  void BaseUseBooster(bool isTutorial);
  void BaseCancelBooster();
  /// Shows the armed effect and the guide with this booster's text and icon.
  void ShowArmed(const char* guideKey);
  void HideArmed();
  /// The shared first part of every targeting routine: arms, waits for a quiet board, then for a tap;
  /// none when the booster was cancelled meanwhile.
  engine::Routine WaitForTarget(engine::Ref<Slot>* target, const std::function<bool(Slot*)>& accept);
  /// Clears a cell for a dropped effect: an obstacle takes one hit and keeps the piece under it, a
  /// bring-down piece is kept, any other piece is destroyed. The kept piece, or none.
  engine::Ref<engine::Component> ClearCellKeepingPiece(Slot* slot, int* colour);
  /// Puts a kept piece back into its cell after the effect.
  static void PutBack(Slot* slot, engine::Component* kept);
  /// The end of every targeted effect: stock taken, idle again, play on and the shortened board phase.
  void FinishTargetedUse();

 private:
  int cancelListener_ = 0;
};

class BoosterMagicHammer : public Booster {
 public:
  /// True while a hammer is armed or striking (slime and pastry bags ignore hits meanwhile).
  static inline bool isMagicHammerUsing = false;
  /// What a hammer does to working obstacles (set by those obstacles when they exist).
  static inline std::function<void(BlockInterface*)> crushGreenSlimeByBooster, crushPastryBagByBooster;
  std::string hammerTemplate = "Eff_item_hammer";

  void ForceStart() override;
  void UseBooster(bool isTutorial) override;
  void CancelBooster() override;
  static bool CheckCanCrush(Slot* targetSlot);
  static void ProcessWorkingBlock(Slot* targetSlot);

 protected:
  void OnDestroy() override;

 private:
  engine::Routine UseMagicHammer();
  engine::Ref<engine::GameObject> hammer_;
};

class BoosterCandyPack : public Booster {
 public:
  std::string candyPackTemplate = "Eff_item_candypack_bomb";
  void ForceStart() override;
  void UseBooster(bool isTutorial) override;
  void CancelBooster() override;

 private:
  engine::Routine UseCandyPack();
};

/// The two line bombs differ only in the bomb they set off.
class BoosterLineBomb : public Booster {
 public:
  void UseBooster(bool isTutorial) override;
  void CancelBooster() override;

 protected:
  bool vertical_ = false;

 private:
  engine::Routine UseCandyPack();
};

class BoosterHBomb : public BoosterLineBomb {
 public:
  void ForceStart() override;
};

class BoosterVBomb : public BoosterLineBomb {
 public:
  void ForceStart() override;
};

class BoosterShuffle : public Booster {
 public:
  engine::Ref<engine::GameObject> freeObj, priceObj;
  int itemCount = 1;
  int itemPrice = 3;
  bool usingBooster = false;

  void Caching() override;
  void ForceStart() override;
  void UseBooster(bool isTutorial) override;
  void CancelBooster() override;
  void UpdateTextBoosterCount() override;
  bool CheckEnableBoosterForShuffle(bool isTutorial);
  void OnPressBuyItem();
  void Run();

 private:
  engine::Routine UseShuffle();
  bool bought_ = false;  ///< this use was bought for coins on the spot
};

/// A pre-level booster toggle of the game-start popup: marks a booster to be placed at the level's start.
class PreBooster : public Booster {
 public:
  engine::Ref<engine::GameObject> priceObj;
  int PriceCoin = 3;
  int preBoosterIndex = 0;

  void Caching() override;
  void SetLockImage() override;
  void UseBooster(bool isTutorial) override;
  void CancelBooster() override {}
  void UpdateTextBoosterCount() override;
  void UpdatTextBoosterCountZero() override;
  void Refresh();
  void MarkBooster();
  void UnMarkBooster(bool isOnDisable);
  /// The analytics text of a purchase of this type.
  static std::string PurchaseText(BoosterType type);

 protected:
  void Start() override;
};

/// A button of the booster bar.
class ButtonBooster : public engine::Component {
 public:
  engine::Ref<Booster> booster;
  void ForceStart(Booster::BoosterType type) { AddBoosterComponent(type); }
  void AddBoosterComponent(Booster::BoosterType type);
  void UseBoosterInterface();
};

}  // namespace zoble

/*
 * Runs the boosters used during a level and the ones marked before it. A press passes an
 * availability check and arms the booster; a coroutine then waits for a tapped cell, stops play,
 * runs the effect and ends in FinishTargetedUse, which takes one from the stock, resumes play and
 * closes the turn. The shuffle needs no cell and can buy its own stock, while pre-level boosters
 * only set marks in the player data. The shared flag onSelect means armed or marked, and clearing
 * it ends a coroutine that waits for a cell. The in-level types set boosterType before calling the
 * base ForceStart, which reads it.
 */
#include "play/Booster.h"

#include <algorithm>

#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "board/combination/RainbowMixEffects.h"
#include "data/PlayerDataManager.h"
#include "data/Store.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "net/IRVManager.h"
#include "play/ControlAssistant.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"
#include "services/AppEventCommonParameters.h"
#include "services/AppEventManager.h"
#include "leveldata/MapData.h"

namespace zoble {

using namespace zoble::engine;

namespace {

PlayerDataManager* Pd() { return PlayerDataManager::Instance(); }

PlayHost& Host() { return PlayHost::Get(); }

int TypeIndex(BoosterType type) { return static_cast<int>(type); }

// Gives null when the path is not found. Together with the null checks in the overload below and
// in Show, this lets a button lack some of its parts.
GameObject* Child(Component* c, const char* path) {
  Transform* t = c->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

GameObject* Child(GameObject* o, const char* path) { return o ? Child(o->transform(), path) : nullptr; }

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

int LevelId() { return MapData::main ? MapData::main->gid : 0; }

}  // namespace

std::string Booster::TypeName(BoosterType type) {
  return BoosterTypeName(type);
}

// Answers 0 without player data and for a type outside 0 to 7, the range accepted for the stock
// array.
int Booster::Stock() const {
  const int t = static_cast<int>(boosterType);
  auto* pd = Pd();
  return pd && t >= 0 && t < 8 ? pd->BoosterCount[t] : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Set-up

void Booster::Caching() {
  if (GameObject* bg = Child(this, "bg")) {
    bgImage = bg->GetComponent<Image>();
    CenterPosition = bg->transform();
  }
  buttonBuy = Child(this, "Button_buy");
  buttonNumberObj = Child(this, "Button_number");
  if (GameObject* item = Child(this, "Item")) itemImage = item->GetComponent<Image>();
  selectEffect = Child(this, "Eff_Item_use");
  selectFail = Child(this, "Eff_Itemuse_fail");
  if (GameObject* t = Child(this, "Button_number/Text")) TextBoosterCount = t->GetComponent<Text>();
  // The guide only belongs to the in-game bar.
  if (OnInGameBar()) guide = Host().FindBoosterGuide(transform());
}

bool Booster::OnInGameBar() const { return Host().IsOnBoosterBar(transform()); }

std::string Booster::GetItemSprite() const { return Host().BoosterItemSprite(TypeIndex(boosterType)); }

// An empty sprite name leaves the picture as it is. The native size is set after the sprite
// because it depends on it, and the scale then shrinks the result to 80 percent.
void Booster::SetImage() {
  const std::string sprite = GetItemSprite();
  if (itemImage && !sprite.empty()) {
    itemImage->sprite(sprite);
    itemImage->SetNativeSize();
    itemImage->transform()->localScale(Vector3(0.8f, 0.8f, 0.8f));
  }
  if (bgImage) bgImage->enabled(false);
}

// Caching has to come first, since every later step works on the parts it finds. Parts that were
// not found are skipped.
void Booster::ForceStart() {
  Caching();
  SetImage();
  Show(buttonAdObj, false);
  Show(buttonBuy, false);
  if (guide) Host().RegisterBoosterGuide(guide.get(), GetComponent<Button>());
  if (selectEffect) {
    if (GameObject* check = Child(selectEffect.get(), "Check")) check->SetActive(false);
    selectEffect->SetActive(false);
  }
  if (OnInGameBar()) {
    // The listener may be called after this component is gone, so it holds a checked reference
    // instead of a plain pointer. The returned id is kept for OnDestroy to unregister it.
    Ref<Booster> self(this);
    cancelListener_ = Host().AddCancelBoosterListener([self] {
      if (self) self->CancelBooster();
    });
  }
  if (buttonNumberObj) {
    if (GameObject* yellow = Child(buttonNumberObj.get(), "ImageYellow")) yellow->SetActive(true);
    if (TextBoosterCount) {
      if (auto* o = TextBoosterCount->GetComponent<Outline>()) o->effectColor = colorDarkBrown;
      if (auto* sh = TextBoosterCount->GetComponent<Shadow>()) sh->effectColor = colorDarkBrown;
    }
    buttonNumberObj->transform()->localPosition(Vector3(30, -21, 0));
  }
}

void Booster::SetLockImage() {
  const std::string lock = Host().BoosterLockSprite();
  if (itemImage && !lock.empty()) {
    itemImage->sprite(lock);
    itemImage->SetNativeSize();
    itemImage->transform()->localScale(Vector3(1, 1, 1));
  }
}

// An id of 0 means that no listener was added, as for a booster outside the in-game bar.
void Booster::OnDestroy() {
  if (cancelListener_) Host().RemoveCancelBoosterListener(cancelListener_);
  cancelListener_ = 0;
}

void Booster::Update() {
  // The back key puts every booster of the bar back, armed or not.
  if (Input::GetKeyDown(KeyCode::Escape)) CancelBooster();
}

// ---------------------------------------------------------------------------------------------------------
// Availability, arming, cancelling

bool Booster::CheckEnableBooster(bool isTutorial) {
  GameMain* gm = GameMain::main;
  // A tutorial skips the checks on the game state but not the one on the stock.
  if (!isTutorial) {
    // A booster may be armed in a quiet gap of the turn-end phase; its target tap waits for the turn
    // to settle (see WaitForTarget).
    if (!gm || !gm->isPlaying || !gm->CanIWait() || gm->isGameResult || gm->isConnectedTansymoor) return false;
  }
  if (Stock() > 0) return true;
  // An empty stock always refuses the press. What opens instead depends on the connection: the
  // offer for this booster, or the notice of a lost connection.
  if (!Host().IsOffline()) Host().OpenBoosterOffer(TypeIndex(boosterType));
  else Host().OpenConnectionLost();
  return false;
}

// Raises the frame rate for the time the booster is armed. BaseCancelBooster and
// CompleteUseBooster both lower it again, so one of them has to end every use.
void Booster::BaseUseBooster(bool isTutorial) {
  mIsTutorial = isTutorial;
  GameMain::SetFrameRate(GameMain::FPS);
  Host().SetPlayingBoosterItem(true);
  // The UseBooster methods treat a set onSelect as a second press and cancel. Clearing it here
  // makes a tutorial press always arm.
  if (isTutorial) onSelect = false;
}

void Booster::UseBooster(bool isTutorial) { BaseUseBooster(isTutorial); }

void Booster::ShowArmed(const char* guideKey) {
  Show(selectEffect, true);
  if (guide) Host().ShowBoosterGuide(guide.get(), uiIndex, guideKey, TypeIndex(boosterType));
}

void Booster::HideArmed() {
  Show(selectEffect, false);
  if (guide) Host().HideBoosterGuide(guide.get(), false);
}

// Undoes BaseUseBooster without touching the stock or onSelect; CancelBooster adds the steps for
// an armed booster.
void Booster::BaseCancelBooster() {
  GameMain::SetFrameRate(GameMain::LOW_FPS);
  Host().SetPlayingBoosterItem(false);
  Host().UpdateTextBoosterCount();
}

// Also runs for boosters that are not armed, since the back key and the cancel listener reach them
// as well. Clearing onSelect is what stops WaitForTarget, which then leaves its target null.
void Booster::CancelBooster() {
  BaseCancelBooster();
  if (ControlAssistant::main) ControlAssistant::main->ReleasePressedChip();
  onSelect = false;
  HideArmed();
}

// The shuffle and the pre-level boosters override this and hide the buy button again, because they
// show a price instead.
void Booster::UpdateTextBoosterCount() {
  const int stock = Stock();
  Show(buttonBuy, stock == 0);
  if (TextBoosterCount) TextBoosterCount->text(std::to_string(stock));
}

// Changes only the text; the stock stays as it is.
void Booster::UpdatTextBoosterCountZero() {
  if (TextBoosterCount) TextBoosterCount->text("0");
}

// ---------------------------------------------------------------------------------------------------------
// Targeting and the shared steps of the effects

Routine Booster::WaitForTarget(Ref<Slot>* target, const std::function<bool(Slot*)>& accept) {
  // Set here rather than in UseBooster, where a set flag is still needed to recognise the second
  // press.
  onSelect = true;
  *target = nullptr;
  // The loop below cancels as soon as the board is busy. Waiting for quiet first keeps a tutorial
  // booster, which skipped that check when armed, from being cancelled at once.
  co_await WaitHeld([] { return GameMain::main && GameMain::main->CanIWait(); }, 0.1f);
  while (onSelect) {
    GameMain* gm = GameMain::main;
    // A board that becomes busy disarms the booster. The virtual call also resets what the
    // concrete booster keeps.
    if (!gm || !gm->CanIWait()) {
      CancelBooster();
      break;
    }
    Slot* cell = nullptr;
    // A mouse counts when the button goes down, a touch when the finger is lifted.
    if (Input::GetMouseButtonDown(0) || (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended))
      if (ControlAssistant::main) cell = ControlAssistant::main->GetSlotFromTouch();
    // An empty accept function takes any cell, but the last turn must still have ended.
    if (cell && gm->isTurnResultEnd && (!accept || accept(cell))) {
      *target = cell;
      // onSelect stays set on success. FinishTargetedUse clears it once the effect is over.
      co_return;
    }
    if (cell) {
      // Refused: the cell may not take this booster, or the board phase of the last turn is still
      // running. The refusal shows at the cell and the booster stays armed.
      StartCoroutine(EffectSelectFail(cell->transform()));
      if (ControlAssistant::main) ControlAssistant::main->ReleasePressedChip();
    }
    co_await NextFrame{};
  }
  // Reached only when the booster was cancelled; the null target tells the caller to stop.
  if (ControlAssistant::main) ControlAssistant::main->ReleasePressedChip();
  *target = nullptr;
}

Routine Booster::EffectSelectFail(Transform* target) {
  if (!target) co_return;
  GameObject* fx = boardfx::MakeItem("Eff_Itemuse_fail");
  if (!fx) co_return;
  const Vector3 p = target->position();
  // Takes x and y from the cell but keeps the depth of the effect itself, so its drawing order
  // does not change.
  fx->transform()->position(Vector3(p.x, p.y, fx->transform()->position().z));
  Ref<GameObject> ref(fx);
  co_await WaitForSeconds(0.5f);
  // The effect may have been destroyed during the wait, so the reference is checked again.
  if (ref) Destroy(ref.get());
}

// Empties a cell so that a booster piece can be put in it, and returns the piece that must
// survive. The caller hands that piece to PutBack after the effect. A null slot gives an empty
// reference and colour 0.
Ref<Component> Booster::ClearCellKeepingPiece(Slot* slot, int* colour) {
  Ref<Component> kept;
  if (colour) *colour = 0;
  if (!slot) return kept;
  Chip* chip = slot->GetChip();
  if (!slot->GetBlock()) {
    if (chip) {
      // The id is read before the piece is destroyed. It is reported even for a bring-down piece,
      // which is kept instead.
      if (colour) *colour = chip->id;
      if (chip->chipType == ChipType::BringDown) kept = chip;
      else chip->DestroyChip(-1, Side::Null, false);
    }
  } else {
    // Under a block only the block takes the hit. The piece in the cell is kept and the colour
    // stays 0.
    if (BoardManager* bm = BoardManager::main) bm->BlockCrush(slot->x, slot->y, false, -1, -1);
    if (chip) kept = chip;
  }
  return kept;
}

// A null piece fails the cast and ends the call, so callers can pass the result of
// ClearCellKeepingPiece unchecked. A piece that is already being destroyed is not put back either.
void Booster::PutBack(Slot* slot, Component* kept) {
  auto* chip = dynamic_cast<Chip*>(kept);
  if (!slot || !chip || chip->destroing) return;
  slot->SetChip(chip);
  chip->transform()->localPosition(Vector3(0, 0, 0));
}

// The order matters: the use is charged and reported first, then the booster is disarmed, and play
// is running again before the turn end starts.
void Booster::FinishTargetedUse() {
  CompleteUseBooster();
  if (ControlAssistant::main) ControlAssistant::main->ReleasePressedChip();
  onSelect = false;
  if (GameMain* gm = GameMain::main) {
    // A decided result keeps play stopped; the result flow owns the level from here.
    if (!gm->isGameResult) gm->isPlaying = true;
    gm->TurnEndAfterUsingBooster();
  }
  if (ControlAssistant::main) ControlAssistant::main->ReleasePressedChip();
}

// Charges one use and reports it. It must run once per successful use, and a cancelled one must
// not reach it.
void Booster::CompleteUseBooster() {
  GameMain* gm = GameMain::main;
  if (gm) gm->IsGettingItem = true;
  GameMain::SetFrameRate(GameMain::LOW_FPS);
  if (gm) gm->IsUseBooster = true;
  AppEventManager::m_TempBox.listUsedBoosterOrder.push_back(boosterType);
  Host().SetPlayingBoosterItem(false);
  const int t = static_cast<int>(boosterType);
  if (auto* pd = Pd(); pd && t >= 0 && t < 8) {
    // The stock is clamped at zero and saved at once, so the use is not lost if the game closes
    // during the turn end.
    pd->BoosterCount[t] = std::max(0, pd->BoosterCount[t] - 1);
    pd->SaveBoosterData();
  }
  // The shuffle is left out because it shows its price in place of this button.
  if (boosterType != BoosterType::Shuffle) Show(buttonBuy, Stock() == 0);
  if (TextBoosterCount) TextBoosterCount->text(std::to_string(Stock()));
  if (gm) gm->EventCounter();
  // Comes after the charge, so the event carries the remaining stock: a use from 3 reports 2.
  CompleteUseItem();
}

// Values that are not available are reported as 0. A tutorial use sends the free-item event in
// addition to the normal one.
void Booster::CompleteUseItem() {
  GameMain* gm = GameMain::main;
  const int price = Host().BoosterPrice(TypeIndex(boosterType));
  const int moves = gm ? gm->MoveCount() : 0;
  const int total = MapData::main ? MapData::main->moveCount : 0;
  auto* events = AppEventManager::Instance();
  const int goals = gm ? gm->RemainingGoals() : 0;
  events->SendAppEventInGameItemUsed(LevelId(), price, Stock(), boosterType, total, moves, goals);
  if (mIsTutorial) events->SendAppEventFreeInGameItemUsed(LevelId(), Stock(), boosterType, total, moves, goals);
}

// ---------------------------------------------------------------------------------------------------------
// Magic hammer

void BoosterMagicHammer::ForceStart() {
  boosterType = BoosterType::Hammer;
  Booster::ForceStart();
}

// The effect object is destroyed here because a use that is cut short does not reach its own
// despawn.
void BoosterMagicHammer::OnDestroy() {
  isMagicHammerUsing = false;
  if (hammer_) Destroy(hammer_.get());
  Booster::OnDestroy();
}

// A block decides alone, whatever piece lies under it. Without a block there must be a piece, and
// bring-down and candy pieces are refused, as is an empty cell.
bool BoosterMagicHammer::CheckCanCrush(Slot* s) {
  if (!s || !s->canBeCrush) return false;
  if (BlockInterface* b = s->GetBlock()) return b->EnableBoosterHammer();
  Chip* c = s->GetChip();
  return c && c->chipType != ChipType::BringDown && c->chipType != ChipType::CandyChip;
}

// Gives some block types an extra reaction to the hammer, through hooks that are skipped while
// unset. It looks at the block the cell holds after the crush, so with no block left nothing
// happens.
void BoosterMagicHammer::ProcessWorkingBlock(Slot* s) {
  BlockInterface* b = s ? s->GetBlock() : nullptr;
  if (!b) return;
  const int t = static_cast<int>(b->blockType);
  if (t >= 3 && t <= 8) {
    if (RainbowRainbowMixEffect::spewCandyByBooster) RainbowRainbowMixEffect::spewCandyByBooster(b);
  } else if (t == 36) {
    if (crushGreenSlimeByBooster) crushGreenSlimeByBooster(b);
  } else if (t == 18) {
    if (crushPastryBagByBooster) crushPastryBagByBooster(b);
  }
}

void BoosterMagicHammer::UseBooster(bool isTutorial) {
  if (!CheckEnableBooster(isTutorial)) return;
  BaseUseBooster(isTutorial);
  ShowArmed("BOOSTER_GUIDE_HAMMER");
  // A press on an armed booster disarms it. ShowArmed has already run at this point, and
  // CancelBooster hides its effect and guide again.
  if (onSelect) {
    CancelBooster();
    return;
  }
  Host().PlaySound("GameItemButtonClickHammer");
  StartCoroutine(UseMagicHammer());
}

void BoosterMagicHammer::CancelBooster() {
  Booster::CancelBooster();
  // Cleared at once, because the waiting coroutine notices the cancel only when it next runs.
  isMagicHammerUsing = false;
}

Routine BoosterMagicHammer::UseMagicHammer() {
  isMagicHammerUsing = true;
  Ref<Slot> target;
  co_await WaitForTarget(&target, [](Slot* s) { return CheckCanCrush(s); });
  if (!target) {
    isMagicHammerUsing = false;
    co_return;
  }
  GameMain* gm = GameMain::main;
  // Stops play while the hammer swings. FinishTargetedUse turns it on again unless the level has
  // been decided.
  if (gm) gm->isPlaying = false;
  // The position is copied before the wait, and the cell is checked again after it, since it may
  // be gone by then.
  const Vector3 at = target->transform()->position();
  if (GameObject* h = boardfx::MakeItem(hammerTemplate)) {
    h->transform()->position(Vector3(at.x, at.y, 0));
    hammer_ = h;
  }
  // Half a second passes between the appearance of the hammer and the crush.
  co_await WaitForSeconds(0.5f);
  if (target)
    if (BoardManager* bm = BoardManager::main) {
      bm->SlotCrush(target->x, target->y, false, ScoreType::ChipCrushByItemBlock, true, 0, -1, Side::Null, false, -1);
      Host().PlaySound("GameItemUseHammer");
      ProcessWorkingBlock(target.get());
    }
  HideArmed();
  if (ControlAssistant::main) ControlAssistant::main->ReleasePressedChip();
  if (hammer_) {
    Ref<GameObject> h = hammer_;
    // The member is cleared before the delayed despawn, so OnDestroy does not destroy the same
    // object a second time.
    hammer_.reset();
    boardfx::Despawn(h.get(), 0.8f);
  }
  FinishTargetedUse();
  isMagicHammerUsing = false;
}

// ---------------------------------------------------------------------------------------------------------
// Candy pack

void BoosterCandyPack::ForceStart() {
  boosterType = BoosterType::CandyPack;
  Booster::ForceStart();
}

void BoosterCandyPack::UseBooster(bool isTutorial) {
  if (!CheckEnableBooster(isTutorial)) return;
  BaseUseBooster(isTutorial);
  ShowArmed("BOOSTER_GUIDE_CANDYPACK");
  // Works as a switch like the hammer: the second press cancels and starts no new coroutine.
  if (onSelect) {
    CancelBooster();
    return;
  }
  Host().PlaySound("GameItemButtonClickCandyBomb");
  StartCoroutine(UseCandyPack());
}

void BoosterCandyPack::CancelBooster() { Booster::CancelBooster(); }

Routine BoosterCandyPack::UseCandyPack() {
  Ref<Slot> target;
  // No accept function is passed, so empty cells and blocks can be chosen too.
  co_await WaitForTarget(&target, {});
  if (!target) co_return;
  GameMain* gm = GameMain::main;
  GameObject* pack = boardfx::MakeItem(candyPackTemplate);
  if (!pack) {
    // Without its effect the use ends at once: nothing taken, play on, idle again.
    HideArmed();
    // Without this the next press would count as the second one and cancel instead of arming.
    onSelect = false;
    if (gm && !gm->isGameResult) gm->isPlaying = true;
    BaseCancelBooster();
    co_return;
  }
  // Play stops only once the effect object exists, so the early exit above has little to undo.
  if (gm) gm->isPlaying = false;
  Ref<GameObject> packRef(pack);
  HideArmed();
  Host().PlaySound("GameItemUseCandyBomb");
  const Vector3 at = target->transform()->position();
  // The pack starts 107 units above the cell and drops onto it in 0.16 seconds. The camera shake
  // begins as it lands.
  pack->transform()->position(at + Vector3(0, 107, 0));
  boardfx::TweenMove(pack->transform(), Vector3(at.x, at.y, at.z - 1), 0.16f);
  co_await WaitForSeconds(0.16f);
  if (Camera* cam = Camera::main()) DOShakePosition(cam->transform(), 0.3f, 3.f, 10, 90, false, true);
  // Together with the fall, 0.16 + 2.14 = 2.3 seconds pass before the cell is cleared.
  co_await WaitForSeconds(2.14f);
  if (!target) co_return;
  Ref<Component> kept = ClearCellKeepingPiece(target.get(), nullptr);
  if (GameObject* fx = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowRainbowMixEffect)) {
    if (auto* mix = fx->GetComponent<RainbowRainbowMixEffect>()) {
      Ref<RainbowRainbowMixEffect> mixRef(mix);
      // The effect takes the place of the piece in the cell while it runs, which is why the cell
      // was emptied first and a kept piece returns only afterwards.
      target->SetChip(mix);
      mix->transform()->localPosition(Vector3(0, 0, 0));
      co_await mix->BoosterKingCandyEffect();
    } else {
      boardfx::Despawn(fx);
    }
  }
  // The effect ran over several frames, so the cell and the pack are both checked again before
  // use.
  if (target) PutBack(target.get(), kept.get());
  if (packRef) boardfx::Despawn(packRef.get(), 1.f);
  FinishTargetedUse();
}

// ---------------------------------------------------------------------------------------------------------
// Line bombs

void BoosterHBomb::ForceStart() {
  boosterType = BoosterType::HBomb;
  vertical_ = false;
  Booster::ForceStart();
}

void BoosterVBomb::ForceStart() {
  boosterType = BoosterType::VBomb;
  vertical_ = true;
  Booster::ForceStart();
}

// Serves both directions; vertical_, set by the concrete ForceStart, picks the guide text here and
// the bomb in the coroutine.
void BoosterLineBomb::UseBooster(bool isTutorial) {
  if (!CheckEnableBooster(isTutorial)) return;
  BaseUseBooster(isTutorial);
  ShowArmed(vertical_ ? "BOOSTER_GUIDE_VBOMB" : "BOOSTER_GUIDE_HBOMB");
  if (onSelect) {
    CancelBooster();
    return;
  }
  Host().PlaySound("GameItemButtonClickCandyBomb");
  StartCoroutine(UseCandyPack());
}

void BoosterLineBomb::CancelBooster() { Booster::CancelBooster(); }

// Puts a line bomb into the chosen cell and sets it off at once. The piece that was there lends
// the bomb its colour.
Routine BoosterLineBomb::UseCandyPack() {
  Ref<Slot> target;
  co_await WaitForTarget(&target, {});
  if (!target) co_return;
  if (GameMain* gm = GameMain::main) gm->isPlaying = false;
  HideArmed();
  Host().PlaySound("GameItemUseHammer");
  int colour = 0;
  Ref<Component> kept = ClearCellKeepingPiece(target.get(), &colour);
  // A cell that still holds a block after the hit gives the bomb colour 0.
  if (target->GetBlock()) colour = 0;
  // Only ids 0 to 5 are passed on as colours. A piece with id 7, for example, gives a bomb of
  // colour 0.
  if (colour < 0 || colour > 5) colour = 0;
  GameObject* bomb = vertical_ ? SpawnStringBlock::GetSpawnBlockObjectVBomb(colour)
                               : SpawnStringBlock::GetSpawnBlockObjectHBomb(colour);
  if (Chip* c = bomb ? bomb->GetComponent<Chip>() : nullptr) {
    target->SetChip(c);
    c->transform()->localPosition(Vector3(0, 0, 0));
    // Destroying the bomb right after placing it is what triggers it, so it must sit in the cell
    // first.
    c->DestroyChip(-1, Side::Null, true);
  }
  if (target) PutBack(target.get(), kept.get());
  FinishTargetedUse();
}

// ---------------------------------------------------------------------------------------------------------
// Shuffle

void BoosterShuffle::Caching() {
  Booster::Caching();
  priceObj = Child(this, "Button_buy_bg");
  // Hidden until ForceStart fills in the price. UpdateTextBoosterCount later decides between price
  // and count.
  Show(priceObj, false);
  Show(Child(this, "PriceSetForPreBooster"), false);
}

void BoosterShuffle::ForceStart() {
  boosterType = BoosterType::Shuffle;
  Booster::ForceStart();
  Show(freeObj, true);
  Show(priceObj, true);
  if (priceObj)
    if (GameObject* t = Child(priceObj.get(), "Text"))
      if (auto* text = t->GetComponent<Text>()) text->text("x " + std::to_string(itemPrice));
}

void BoosterShuffle::UseBooster(bool isTutorial) {
  // A positive answer means that the check has already started the shuffle, so no coroutine is
  // started here.
  if (CheckEnableBoosterForShuffle(isTutorial)) BaseUseBooster(isTutorial);
}

bool BoosterShuffle::CheckEnableBoosterForShuffle(bool isTutorial) {
  GameMain* gm = GameMain::main;
  if (!isTutorial) {
    // Stricter than the base check, since there is no later tap that could wait for the turn to
    // settle. usingBooster blocks a second press while a shuffle runs.
    if (!gm || !gm->CanINextTurn() || !gm->isPlaying || !gm->CanIWait() || gm->isGameResult ||
        gm->isConnectedTansymoor || usingBooster)
      return false;
  }
  if (Stock() > 0) {
    // This use comes from owned stock, so a refused shuffle has no coins to give back.
    bought_ = false;
    StartCoroutine(UseShuffle());
    return true;
  }
  if (!Host().IsOffline()) OnPressBuyItem();
  else Host().OpenConnectionLost();
  return false;
}

void BoosterShuffle::OnPressBuyItem() {
  auto* pd = Pd();
  if (!pd) return;
  if (pd->Coin() < itemPrice) {
    AppEventManager::m_TempBox.coinCategory = AppEventManager::CoinCategory::InGameItem;
    AppEventManager::m_TempBox.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
    Host().OpenPopupShopCoin();
    return;
  }
  // Set before the coroutine starts, because UseShuffle reads it to decide whether a refused
  // shuffle is refunded.
  bought_ = true;
  Run();
  pd->DecreaseCoin(itemPrice);
}

void BoosterShuffle::Run() {
  // The bought amount enters the stock before the coroutine starts, so that CompleteUseBooster has
  // something to take from.
  if (auto* pd = Pd())
    pd->IncreaseBoosterData(BoosterType::Shuffle, itemCount,
                            static_cast<int>(AppEventManager::ItemEarnedBy::Purchased_with_Coins));
  Host().PlaySound("Shuffle");
  StartCoroutine(UseShuffle());
}

void BoosterShuffle::CancelBooster() { Booster::CancelBooster(); }

// Shows either the price or the count, never both. The buy button is hidden last because the base
// method may have just shown it.
void BoosterShuffle::UpdateTextBoosterCount() {
  Booster::UpdateTextBoosterCount();
  Show(freeObj, false);
  const bool stock = Stock() > 0;
  Show(priceObj, !stock);
  Show(buttonNumberObj, stock);
  Show(buttonBuy, false);
}

Routine BoosterShuffle::UseShuffle() {
  usingBooster = true;
  UpdateTextBoosterCount();
  Show(selectEffect, true);
  if (guide) Host().ShowBoosterGuide(guide.get(), uiIndex, std::string(), TypeIndex(boosterType));
  Show(priceObj, false);
  co_await WaitHeld([] { return GameMain::main && GameMain::main->CanIWait(); }, 0.1f);
  GameMain* gm = GameMain::main;
  bool done = false;
  if (gm && !gm->isGameResult) {
    gm->isPlaying = true;
    Host().PlaySound("Shuffle");
    // Cleared before the call, so a success left from an earlier shuffle cannot be mistaken for
    // this one.
    gm->lastShuffleDone = false;
    co_await gm->ShuffleBooster();
    // Read again because the game object may have gone away during the shuffle.
    gm = GameMain::main;
    done = gm && gm->lastShuffleDone;
  }
  if (done) {
    CompleteUseBooster();
  } else if (auto* pd = Pd()) {
    // The board would not take a reshuffle: nothing is taken, and a shuffle bought for this use is
    // given back with its coins.
    if (bought_) {
      // Takes back exactly what Run added: a stock of 0 that rose by itemCount returns to 0.
      pd->BoosterCount[static_cast<int>(BoosterType::Shuffle)] =
          std::max(0, pd->BoosterCount[static_cast<int>(BoosterType::Shuffle)] - itemCount);
      pd->SaveBoosterData();
      pd->IncreaseCoin(itemPrice);
    }
    // The base version is enough here, since the effect, the guide and onSelect are reset below
    // for both outcomes.
    BaseCancelBooster();
  }
  bought_ = false;
  Show(selectEffect, false);
  if (guide) Host().HideBoosterGuide(guide.get(), true);
  UpdateTextBoosterCount();
  if (ControlAssistant::main) ControlAssistant::main->ReleasePressedChip();
  onSelect = false;
  // Released last, so no new shuffle can start before the display is back in order.
  usingBooster = false;
}

// ---------------------------------------------------------------------------------------------------------
// Pre-level boosters

std::string PreBooster::PurchaseText(BoosterType type) {
  // Only the coin event uses these texts; other types give an empty one.
  switch (type) {
    case BoosterType::PrePlusMove: return "Plus Move";
    case BoosterType::PreHBomb: return "4*1 Booster Pack";
    case BoosterType::PreSimpleBomb: return "3X3 Booster Pack";
    default: return {};
  }
}

void PreBooster::Start() {
  auto* pd = Pd();
  // The position of this booster in the mark and run lists of the player data.
  preBoosterIndex = pd ? pd->GetPreBoosterIndex(static_cast<::zoble::BoosterType>(boosterType)) : 0;
  Caching();
  Show(priceObj, false);
  if (priceObj)
    if (GameObject* t = Child(priceObj.get(), "Text"))
      if (auto* text = t->GetComponent<Text>()) text->text(std::to_string(PriceCoin));
  Refresh();
}

void PreBooster::Caching() {
  Booster::Caching();
  // Runs once: as soon as the price object is found, later calls leave its visibility alone.
  if (!priceObj) {
    Show(Child(this, "Button_buy_bg"), false);
    priceObj = Child(this, "PriceSetForPreBooster");
    Show(priceObj, false);
  }
}

void PreBooster::SetLockImage() {
  // The item keeps its own picture: this game's shell holds no lock picture for pre-level boosters.
  Show(buttonNumberObj, false);
  Show(buttonAdObj, false);
  Show(priceObj, false);
}

void PreBooster::Refresh() {
  SetLockImage();
  auto* pd = Pd();
  // A negative index becomes a very large number here and fails the size checks, so it is treated
  // as unmarked.
  const size_t slot = static_cast<size_t>(preBoosterIndex);
  // Restores the mark from the player data, but only while there is stock to back it. Passing true
  // to UnMarkBooster resets the display and leaves the stored marks.
  if (pd && slot < pd->markPreBooster.size() && pd->markPreBooster[slot] && Stock() > 0) MarkBooster();
  else UnMarkBooster(true);
}

// With an empty stock the press buys one piece and goes on, so a single press can take the stock
// from 0 to 1 and mark the booster. Marking itself does not lower the stock.
void PreBooster::UseBooster(bool) {
  auto* pd = Pd();
  if (!pd) return;
  const int t = static_cast<int>(boosterType);
  if (Stock() == 0) {
    if (pd->Coin() < PriceCoin) {
      AppEventManager::m_TempBox.coinCategory = AppEventManager::CoinCategory::PreBooster;
      AppEventManager::m_TempBox.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
      Host().OpenPopupShopCoin();
      return;
    }
    // The balance is kept because the coin event reports it both before and after the purchase.
    const int before = pd->Coin();
    pd->DecreaseCoin(PriceCoin);
    if (t >= 0 && t < 8) pd->BoosterCount[t] += 1;
    pd->SaveBoosterData();
    auto* events = AppEventManager::Instance();
    events->SendAppEventPreBoosterPurchased(pd->CurrentLevelNo, AppEventCommonParameters::GetBoosterName(boosterType));
    events->SendAppEventCoinConsumed(PriceCoin, -1, before, pd->Coin(), AppEventManager::CoinCategory::PreBooster,
                                     PurchaseText(boosterType), 0);
  }
  if (onSelect) {
    UnMarkBooster(false);
    return;
  }
  Host().PlaySound("GameItemButtonClickCandyBomb");
  MarkBooster();
}

void PreBooster::MarkBooster() {
  auto* pd = Pd();
  const size_t slot = static_cast<size_t>(preBoosterIndex);
  if (pd && slot < pd->markPreBooster.size()) {
    // The two lists are checked separately because their sizes may differ.
    if (slot < pd->runPreBooster.size()) pd->runPreBooster[slot] = true;
    pd->markPreBooster[slot] = true;
  }
  Show(selectEffect, true);
  // Must be set before UpdateTextBoosterCount, which hides the count of a marked booster.
  onSelect = true;
  Show(buttonBuy, false);
  Show(buttonNumberObj, false);
  UpdateTextBoosterCount();
}

void PreBooster::UnMarkBooster(bool isOnDisable) {
  auto* pd = Pd();
  const size_t slot = static_cast<size_t>(preBoosterIndex);
  // The stored marks are cleared only when the player takes the mark off, not on a mere display
  // reset.
  if (!isOnDisable && pd) {
    if (slot < pd->runPreBooster.size()) pd->runPreBooster[slot] = false;
    if (slot < pd->markPreBooster.size()) pd->markPreBooster[slot] = false;
  }
  Show(selectEffect, false);
  onSelect = false;
  if (Stock() > 0) Show(buttonNumberObj, true);
  UpdateTextBoosterCount();
}

// With stock the price is hidden and the count shows unless the booster is marked. Without stock
// only the price shows.
void PreBooster::UpdateTextBoosterCount() {
  Booster::UpdateTextBoosterCount();
  if (Stock() > 0) {
    Show(priceObj, false);
    Show(buttonNumberObj, !onSelect);
  } else {
    Show(priceObj, true);
    Show(buttonNumberObj, false);
  }
  Show(buttonBuy, false);
}

// Shows a zero with neither price nor ad button, so nothing is offered for purchase.
void PreBooster::UpdatTextBoosterCountZero() {
  Booster::UpdatTextBoosterCountZero();
  Show(priceObj, false);
  Show(buttonAdObj, false);
}

// ---------------------------------------------------------------------------------------------------------
// Bar buttons

void ButtonBooster::AddBoosterComponent(Booster::BoosterType type) {
  // The booster is added to the button's own object, because Caching looks for its parts below
  // that transform. Types without a case become the hammer.
  GameObject* go = gameObject();
  switch (type) {
    case Booster::BoosterType::CandyPack: booster = go->AddComponent<BoosterCandyPack>(); break;
    case Booster::BoosterType::Shuffle: booster = go->AddComponent<BoosterShuffle>(); break;
    case Booster::BoosterType::HBomb: booster = go->AddComponent<BoosterHBomb>(); break;
    case Booster::BoosterType::VBomb: booster = go->AddComponent<BoosterVBomb>(); break;
    default: booster = go->AddComponent<BoosterMagicHammer>(); break;
  }
}

void ButtonBooster::UseBoosterInterface() {
  Host().StopBoosterShake();
  // A press from the bar is never a tutorial press, so the full availability check applies.
  if (booster) booster->UseBooster(false);
}

}  // namespace zoble

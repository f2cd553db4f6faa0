/*
 * Runs the in-game panel's layout: the booster bar, the goal icons, the star gauges, the slide-in
 * of the panel's groups and the shaking booster hint. Start builds the bar once, then Reset loads
 * a level's goals and star thresholds, and UpdateStarPoint and UpdateCollect change what Reset set
 * up. For the entrance, InitUITween stores where each group rests and parks it aside, and
 * ShowUITween slides it back, so the storing has to come first. Update watches the remaining moves
 * and starts or stops the hint through a flag held by UIManager. The portrait and landscape
 * variants add their own groups and their own board position on top of the shared base.
 */
#include "ui/ingame/InGameUIOrientation.h"

#include <cmath>

#include "board/SpawnString.h"
#include "data/PlayerDataManager.h"
#include "board/BoardEngine.h"
#include "engine/Engine.h"
#include "engine/render/SpriteDesc.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"
#include "play/AnimationController.h"
#include "play/GameMain.h"
#include "ui/EngineGlue.h"
#include "ui/UIManager.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/ingame/PanelRules.h"

namespace zoble {

using namespace zoble::engine;

// The hooks live in a function-local static, built on the first call, so every layout sees the
// same attach and refresh callbacks.
BoosterBarHooks& BoosterBarHooks::Get() {
  static BoosterBarHooks hooks;
  return hooks;
}

namespace {
// The table is indexed by the booster's number, so its order must match BoosterType: 3 gives
// "HBomb" and so the sprite "InGame/Booster/HBomb". A number outside 0 to 7 gives an empty name.
std::string BoosterName(int type) {
  static const char* names[] = {"Hammer", "CandyPack", "Shuffle", "HBomb", "VBomb", "PrePlusMove", "PreHBomb", "PreSimpleBomb"};
  return type >= 0 && type < 8 ? names[type] : "";
}
}  // namespace

// Passes the references through the clone map so that a copied layout drives its own children and
// not those of the layout it was copied from. A new reference to a child needs a line here too.
void InGameUIOrientationVariable::OnCloned(const CloneMap& map) {
  boosterRoot = map.Map(boosterRoot);
  ObjCollectParent = map.Map(ObjCollectParent);
  PrefabCollect = map.Map(PrefabCollect);
  TextLevel = map.Map(TextLevel);
  TextMoveCount = map.Map(TextMoveCount);
  TextScore = map.Map(TextScore);
  throwingTarget = map.Map(throwingTarget);
  TweenValueOption = map.Map(TweenValueOption);
  TweenValueBoosterButton = map.Map(TweenValueBoosterButton);
  for (auto& g : starGauges) g = map.Map(g);
  for (auto& e : FullStarEffects) e = map.Map(e);
}

void InGameUIOrientationVariable::Start() { BaseStart(); }

// Shared by both variants' Start. The counts come last because UpdateTextBoosterCount walks the
// boosterUI list that BuildBoosterBar fills.
void InGameUIOrientationVariable::BaseStart() {
  IsInit = true;
  BuildBoosterBar();
  for (auto& b : boosterUI)
    if (b) b->SetActive(true);
  UpdateTextBoosterCount();
}

// Adds one entry to boosterUI and one to boosterTypes for each button made, so the same index
// names the same booster in both. It appends without clearing, so it expects to run once per
// layout. Without a root or player data the bar stays empty.
void InGameUIOrientationVariable::BuildBoosterBar() {
  auto* pd = PlayerDataManager::Instance();
  if (!boosterRoot || !pd) return;
  int index = 0;
  for (BoosterType bt : pd->enableBoosterIndexes) {
    const int type = static_cast<int>(bt);
    GameObject* button = InstantiateTemplate("ButtonBooster");
    if (!button) continue;
    button->transform()->SetParent(boosterRoot, true);
    // Scale and position are local values, so they are set after the button has its new parent.
    button->transform()->localScale(Vector3(1.2f, 1.2f, 1.2f));
    button->transform()->localPosition(Vector3(0, 0, 0));
    if (auto* icon = button->transform()->Find("Item"))
      if (auto* img = icon->gameObject()->GetComponent<Image>()) img->sprite("InGame/Booster/" + BoosterName(type));
    if (auto& attach = BoosterBarHooks::Get().attach) attach(button, type, index);
    boosterUI.emplace_back(button);
    boosterTypes.push_back(type);
    ++index;
  }
}

void InGameUIOrientationVariable::UpdateTextBoosterCount() {
  auto* pd = PlayerDataManager::Instance();
  for (size_t i = 0; i < boosterUI.size(); ++i) {
    GameObject* b = boosterUI[i];
    if (!b) continue;
    const int type = boosterTypes[i];
    // A refresh hook takes over the button's look completely; the default badge drawing below runs
    // only without one.
    if (auto& refresh = BoosterBarHooks::Get().refresh) {
      refresh(b, type);
      continue;
    }
    // Missing player data or a type outside the stock array counts as a stock of zero, which leads
    // to the buy mark. The number badge and the buy mark exclude each other: a stock of 3 shows
    // the badge, 0 shows the buy mark.
    const int stock = pd && type >= 0 && type < 8 ? pd->BoosterCount[type] : 0;
    if (auto* t = b->transform()->Find("Button_number/Text"))
      if (auto* text = t->gameObject()->GetComponent<Text>()) text->text(std::to_string(stock));
    if (auto* badge = b->transform()->Find("Button_number")) badge->gameObject()->SetActive(stock > 0);
    if (auto* buy = b->transform()->Find("Button_buy")) buy->gameObject()->SetActive(stock <= 0);
  }
}

// Prepares the layout for a level: gauges and star effects go back to their start, the old goal
// icons are destroyed, and a fresh icon is made for each goal slot in use.
void InGameUIOrientationVariable::Reset(const std::array<MapDataCollectBlock, 4>& collectBlocks,
                                        const std::array<int, 3>& starPoint, int gid) {
  if (TextLevel) TextLevel->text("Lv. " + std::to_string(gid));
  gauges_.Reset(starPoint);
  for (auto& e : FullStarEffects)
    if (e) e->SetActive(false);
  ShowGauges();
  for (auto& [type, icon] : dicCollectObjs)
    if (icon) DestroyObject(icon->gameObject());
  dicCollectObjs.clear();
  dicCollectOrder.clear();
  // Copies of the goal icon that did not register (no data) are removed too, so a new level starts clean.
  if (ObjCollectParent)
    for (Transform* c : ObjCollectParent->transform()->children())
      if (c->gameObject() != PrefabCollect.get() && c->gameObject()->GetComponent<InGameUICollectBlock>())
        DestroyObject(c->gameObject());
  int made = 0;
  for (const auto& target : collectBlocks) {
    // Slots without a block type or with no count are unused and get no icon.
    if (target.blockType.empty() || target.count <= 0 || !PrefabCollect) continue;
    GameObject* copy = Instantiate(PrefabCollect.get(), ObjCollectParent ? ObjCollectParent->transform() : nullptr);
    if (!copy) continue;
    copy->SetActive(true);
    ++made;
    auto* icon = copy->GetComponent<InGameUICollectBlock>();
    const int kind = static_cast<int>(target.GetCollectBlockType());
    const std::string sprite = CPanelGameUI::GetCollectIconNormalBlockName(target.blockType);
    // Only an icon with its component, a known kind and an existing sprite is registered.
    // UpdateCollect finds icons through dicCollectObjs, so a copy that fails this test never
    // receives counts.
    if (icon && kind >= 0 && SpriteSheet::Instance().Has(sprite)) {
      icon->SetData(kind, target.count, sprite);
      // The kind enters the order list only the first time it is seen, so the list given to
      // RegistGoalAnimation follows the slots and has no repeats.
      if (!dicCollectObjs.count(kind)) dicCollectOrder.push_back(kind);
      dicCollectObjs[kind] = icon;
    }
  }
  if (made == 1 && orientationType == OrientationType::Landscape && ObjCollectParent)
    ObjCollectParent->transform()->localScale(Vector3(1.5f, 1.5f, 1.5f));
  AnimationController::Instance().RegistGoalAnimation(dicCollectOrder);
}

void InGameUIOrientationVariable::ShowGauges() {
  for (int i = 0; i < 3; ++i) {
    if (!starGauges[i]) continue;
    const auto& g = gauges_.At(i);
    // The fill is the value's share of the gauge's own range: with min 1000, max 3000 and value
    // 2000 it is 0.5. A range of zero or negative width would break the division, so such a gauge
    // is simply full or empty.
    starGauges[i]->fillAmount(g.max > g.min ? (g.value - g.min) / (g.max - g.min) : (g.value >= g.max ? 1.f : 0.f));
  }
}

void InGameUIOrientationVariable::UpdateStarPoint(int score) {
  // The star count is read before the update so that only newly won stars light up. If a score
  // jump takes it from 0 to 2, effects 0 and 1 are switched on together, and GameMain receives the
  // new count once.
  const int before = gauges_.StarPoint();
  gauges_.Update(score);
  ShowGauges();
  for (int i = before; i < gauges_.StarPoint(); ++i)
    if (FullStarEffects[i]) FullStarEffects[i]->SetActive(true);
  if (gauges_.StarPoint() > before && GameMain::main) GameMain::main->StarPoint = gauges_.StarPoint();
}

// Updates the icon's count, makes it pop and may spawn the decrease effect. A kind with no
// registered icon is ignored.
void InGameUIOrientationVariable::UpdateCollect(int type, int count) {
  auto it = dicCollectObjs.find(type);
  if (it == dicCollectObjs.end() || !it->second) return;
  InGameUICollectBlock* icon = it->second;
  icon->UpdateTargetCount(count, 0);
  if (icon->ImageTarget) {
    // The tweens hold a Ref because Reset may destroy the icon while they run; the getter then
    // returns 1 and the setter does nothing.
    Ref<Transform> t(icon->ImageTarget->transform());
    auto get = [t] { return t ? t->localScale().x : 1.f; };
    auto set = [t](float v) {
      if (t) t->localScale(Vector3(v, v, 1));
    };
    // The second tween waits exactly as long as the first one lasts: up to double size in 0.2 s,
    // then back to normal by 0.6 s.
    PanelTween(get, set, 2.f, 0.2f);
    PanelTween(get, set, 1.f, 0.4f).SetDelay(0.2f);
  }
  const float now = Time::unscaledTime();
  // Collecting many blocks at once calls this in quick succession. The flag and the time stamp
  // together limit the decrease effect to about one per 0.1 s.
  if (gameObject()->activeInHierarchy() && enableCreateCollectEffect && now >= decreaseEffectBlockedUntil_) {
    enableCreateCollectEffect = false;
    if (GameObject* fx = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::BringDownUIEffectDecrease)) {
      if (icon->ImageTarget) fx->transform()->SetParent(icon->ImageTarget->transform(), true);
      fx->transform()->localPosition(Vector3(0, 0, -10));
      boardfx::Despawn(fx, 0.9f);
    }
    decreaseEffectBlockedUntil_ = now + 0.1f;
    Ref<InGameUIOrientationVariable> self(this);
    // This tween moves nothing; it serves as a 0.1 s timer on unscaled time that sets the flag
    // again, provided the layout still exists.
    PanelTween([] { return 0.f; }, [](float) {}, 1.f, 0.1f).OnComplete([self] {
      if (self) self->enableCreateCollectEffect = true;
    });
  }
}

// Falls back in steps: the goal's own image, then the parent of all goal icons, then the zero
// vector.
Vector3 InGameUIOrientationVariable::GetCollectObjectPosition(int type) const {
  auto it = dicCollectObjs.find(type);
  if (it != dicCollectObjs.end() && it->second && it->second->ImageTarget)
    return it->second->ImageTarget->transform()->position();
  if (ObjCollectParent) return ObjCollectParent->transform()->position();
  return {};
}

Vector3 InGameUIOrientationVariable::GetGameCameraPosition(GameObject* obj) const {
  return obj ? PanelSpace::PanelToEffect(obj->transform()->position()) : Vector3{};
}

// Common base of the panel's tweens. They run on unscaled time, so they go on while the game's
// time is stopped, and they are linked to this layout so that they end with it. Linear is only the
// default; a later SetEase by the caller replaces it.
Tween InGameUIOrientationVariable::PanelTween(std::function<float()> get, std::function<void(float)> set,
                                              float to, float duration) {
  return DOTween::To(std::move(get), std::move(set), to, duration)
      .SetEase(Ease::Linear)
      .SetUpdate(true)
      .SetLink(this);
}

// Moves only x and reads y afresh at every step, so a vertical move of the same object can run
// alongside. With snap, positions are rounded to whole units. A null target gives an empty tween.
Tween InGameUIOrientationVariable::SlideX(RectTransform* rt, float to, float duration, float delay, Ease ease,
                                          bool snap) {
  if (!rt) return {};
  Ref<RectTransform> r(rt);
  return PanelTween([r] { return r ? r->anchoredPosition().x : 0.f; },
                    [r, snap](float v) {
                      if (r) r->anchoredPosition(Vector2(snap ? std::round(v) : v, r->anchoredPosition().y));
                    },
                    to, duration)
      .SetDelay(delay)
      .SetEase(ease);
}

// The vertical counterpart of SlideX: x is read afresh at each step and left as it is.
Tween InGameUIOrientationVariable::SlideY(RectTransform* rt, float to, float duration, float delay, Ease ease,
                                          bool snap) {
  if (!rt) return {};
  Ref<RectTransform> r(rt);
  return PanelTween([r] { return r ? r->anchoredPosition().y : 0.f; },
                    [r, snap](float v) {
                      if (r) r->anchoredPosition(Vector2(r->anchoredPosition().x, snap ? std::round(v) : v));
                    },
                    to, duration)
      .SetDelay(delay)
      .SetEase(ease);
}

void InGameUIOrientationVariable::InitUITween() {
  if (TweenValueOption) {
    // The resting x must be read before the object is parked at 73. A second run while it is
    // parked would store 73 as the resting place; the isShowUITween check in ShowUITween prevents
    // that.
    tweenValueOptionStartX = TweenValueOption->anchoredPosition().x;
    TweenValueOption->anchoredPosition(Vector2(73, TweenValueOption->anchoredPosition().y));
  }
  if (TweenValueBoosterButton)
    TweenValueBoosterButton->anchoredPosition(Vector2(320, TweenValueBoosterButton->anchoredPosition().y));
  tweenValueBoosterButtonStartX = -320;
}

void InGameUIOrientationVariable::ShowUITween() {
  if (isShowUITween) return;
  InitUITween();
  auto* panel = CPanelGameUI::Instance();
  // The panel keeps the option button's tween. While one is active no second is started, since
  // both would write the same x.
  if (!(panel && panel->optionButtonTweener.IsActive())) {
    if (TweenValueOption) {
      // With its 2.7 s delay the option button arrives at 3.3 s, well after the booster bar, which
      // is in place at 1.4 s.
      Tween slide = SlideX(TweenValueOption, tweenValueOptionStartX, 0.6f, 2.7f, Ease::OutBack);
      if (panel) panel->optionButtonTweener = slide;
    }
  }
  SlideX(TweenValueBoosterButton, -320, 0.6f, 0.8f, Ease::OutBack);
  isShowUITween = true;
}

// Sends both groups back to the x values where InitUITween parks them.
void InGameUIOrientationVariable::HideUITween() {
  SlideX(TweenValueOption, 73, 0.4f, 0.f, Ease::OutQuad, false);
  SlideX(TweenValueBoosterButton, 320, 0.4f, 0.f, Ease::OutQuad, false);
}

void InGameUIOrientationVariable::Update() { BoosterHintStep(); }

// Runs each frame. The hint starts when 1 to 5 moves are left during play, and playedShakeBooster
// keeps it from starting again. Once the moves leave that range, say from 5 up to 10 or down to 0,
// or play ends, clearing the shared flag ends ShakeBooster's loop and the icon returns to its
// resting place.
void InGameUIOrientationVariable::BoosterHintStep() {
  auto* ui = UIManager::Instance();
  GameMain* gm = GameMain::main;
  if (!ui || !gm) return;
  const int moves = gm->MoveCount();
  if (gm->isPlaying && moves >= 1 && moves <= 5 && !ui->shakeSelectedBooster && !playedShakeBooster) {
    auto* pd = PlayerDataManager::Instance();
    std::vector<int> stock(pd ? std::vector<int>(std::begin(pd->BoosterCount), std::end(pd->BoosterCount)) : std::vector<int>{});
    StartCoroutine(ShakeBooster(HintBoosterType(stock)));
  } else if (ui->shakeSelectedBooster && !(gm->isPlaying && moves >= 1 && moves <= 5)) {
    ui->shakeSelectedBooster = false;
    if (shakeBoosterImage) shakeBoosterImage->transform()->localPosition(shakeBoosterOrgPosition);
  }
}

Routine InGameUIOrientationVariable::ShakeBooster(int type) {
  auto* pd = PlayerDataManager::Instance();
  std::vector<int> bar;
  if (pd)
    for (BoosterType t : pd->enableBoosterIndexes) bar.push_back(static_cast<int>(t));
  const int index = BarIndexOf(bar, type);
  // Set before the early exits, so that a hint booster with no button in the bar does not start
  // this coroutine again every frame.
  playedShakeBooster = true;
  if (index < 0 || index >= static_cast<int>(boosterUI.size()) || !boosterUI[index]) co_return;
  auto* ui = UIManager::Instance();
  ui->shakeSelectedBooster = true;
  Transform* icon = boosterUI[index]->transform()->Find("Item");
  shakeBoosterImage = icon ? icon->gameObject()->GetComponent<Image>() : nullptr;
  if (!shakeBoosterImage) co_return;
  // The rest place is kept in the button's own space: the bar may still be sliding in or being laid
  // out, and a remembered world point would pin the icon away from its button.
  shakeBoosterOrgPosition = shakeBoosterImage->transform()->localPosition();
  Ref<Transform> t(shakeBoosterImage->transform());
  const Vector3 org = shakeBoosterOrgPosition;
  // A shake lasts 0.6 s and the next follows 1.8 to 2.6 s after its start, so at normal time speed
  // the icon rests between shakes and two never overlap.
  while (UIManager::Instance() && UIManager::Instance()->shakeSelectedBooster) {
    // A fading shake: 10 world units, ten turns over 0.6 s.
    PanelTween([] { return 0.f; },
               [t, org](float u) {
                 if (!t) return;
                 const float fade = 1.f - u;
                 // The resting point is worked out from the parent at every step, so the shake
                 // follows the button while the bar moves. The offset shrinks with u: 10 units at
                 // the start, 2.5 at u = 0.75, none at the end.
                 const Vector3 rest = t->parent() ? t->parent()->TransformPoint(org) : org;
                 t->position(rest + Vector3(10.f * fade * std::sin(u * 62.83f),
                                            10.f * fade * std::cos(u * 47.1f), 0));
               },
               1.f, 0.6f)
        .OnComplete([t, org] {
          if (t) t->localPosition(org);
        });
    co_await WaitForSeconds(1.8f + Random::Range(0.f, 0.8f));
  }
}

// ---- portrait ----

void InGameUIOrientationPortrait::OnCloned(const CloneMap& map) {
  InGameUIOrientationVariable::OnCloned(map);
  AnchorBoardPositionTop = map.Map(AnchorBoardPositionTop);
  AnchorBoardPositionBottom = map.Map(AnchorBoardPositionBottom);
  ObjBonusLevelRewardBox = map.Map(ObjBonusLevelRewardBox);
  PositionTopInfo = map.Map(PositionTopInfo);
  TweenValueScoreInfo = map.Map(TweenValueScoreInfo);
  TweenValueCollectInfo = map.Map(TweenValueCollectInfo);
  TweenValueMoveInfo = map.Map(TweenValueMoveInfo);
  TweenValueLevelInfo = map.Map(TweenValueLevelInfo);
}

void InGameUIOrientationPortrait::Start() {
  BaseStart();
  orientationType = OrientationType::Portrait;
  auto* pd = PlayerDataManager::Instance();
  const int w = Screen::width(), h = Screen::height();
  // The cast avoids integer division, which would give 0 for any portrait screen. A screen of 1536
  // by 2048 gives exactly 0.75 and counts as a tablet; 1080 by 1920 gives 0.5625 and does not,
  // unless the player data says IsIPad.
  const bool tablet = (h > 0 && static_cast<double>(w) / h == 0.75) || (pd && pd->IsIPad);
  if (tablet && PositionTopInfo) {
    Vector3 p = PositionTopInfo->localPosition();
    PositionTopInfo->localPosition(Vector3(p.x, 253, p.z));
  }
  if (pd && !pd->AllLevelCleared && MapData::main && ObjBonusLevelRewardBox) {
    const int gid = MapData::main->gid;
    // The reward box shows only on the player's current level and only when its number is a
    // multiple of ten: level 40 shows it while 40 is current, but not when replayed later.
    ObjBonusLevelRewardBox->SetActive(gid == pd->CurrentLevelNo && gid % 10 == 0);
  }
}

void InGameUIOrientationPortrait::InitUITween() {
  InGameUIOrientationVariable::InitUITween();
  // Stores the resting value of one axis and parks the object at the given value on that axis; y
  // chooses which. A missing object leaves its stored start untouched.
  auto remember = [](RectTransform* rt, float& start, bool y, float to) {
    if (!rt) return;
    const Vector2 p = rt->anchoredPosition();
    start = y ? p.y : p.x;
    rt->anchoredPosition(y ? Vector2(p.x, to) : Vector2(to, p.y));
  };
  remember(TweenValueScoreInfo, tweenValueScoreInfoStartX, false, 580);
  remember(TweenValueCollectInfo, tweenValueCollectInfoStartX, false, 500);
  remember(TweenValueMoveInfo, tweenValueMoveInfoStartY, true, 510);
  remember(TweenValueLevelInfo, tweenValueLevelInfoStartX, false, -70);
}

void InGameUIOrientationPortrait::ShowUITween() {
  // The base call comes first because the slides below aim at the start values that InitUITween
  // stores.
  InGameUIOrientationVariable::ShowUITween();
  SlideX(TweenValueScoreInfo, tweenValueScoreInfoStartX, 0.6f, 0.8f, Ease::OutQuart);
  SlideX(TweenValueCollectInfo, tweenValueCollectInfoStartX, 0.6f, 0.8f, Ease::OutQuart);
  SlideX(TweenValueLevelInfo, tweenValueLevelInfoStartX, 0.6f, 0.8f, Ease::OutQuart);
  SlideY(TweenValueMoveInfo, tweenValueMoveInfoStartY, 0.6f, 0.9f, Ease::OutBack);
  Ref<Transform> t(transform());
  // The real scale is kept before the layout is enlarged to 1.3, since it is the zoom's target.
  // The enlarged size is set at once, so it already shows during the 0.1 s delay.
  const Vector3 scale = transform()->localScale();
  transform()->localScale(Vector3(1.3f, 1.3f, 1));
  PanelTween([t] { return t ? t->localScale().x : 1.f; },
             [t, scale](float v) {
               // Only x is tweened; y follows in the original proportion. For a scale of 0.8 by 1,
               // an x of 1.2 gives a y of 1.5. The lower bound keeps the division valid when x is
               // zero.
               if (t) t->localScale(Vector3(v, v * scale.y / std::max(1e-6f, scale.x), scale.z));
             },
             scale.x, 0.8f)
      .SetDelay(0.1f)
      .SetEase(Ease::OutQuad);
}

// The board sits halfway between the two anchors in height: 400 and -200 give 100. The point is
// then taken into the main camera's world, and z is cleared after that step because the conversion
// may change it. Without both anchors the result is the zero vector.
Vector3 InGameUIOrientationPortrait::GetBoardPosition() const {
  if (!AnchorBoardPositionTop || !AnchorBoardPositionBottom) return {};
  const Vector3 top = AnchorBoardPositionTop->position();
  const Vector3 bottom = AnchorBoardPositionBottom->position();
  Vector3 p = PanelSpace::PanelToMain(Vector3(top.x, (top.y + bottom.y) / 2, top.z));
  p.z = 0;
  return p;
}

// ---- landscape (never shown by the game) ----

void InGameUIOrientationLandscape::Start() {
  BaseStart();
  orientationType = OrientationType::Landscape;
}

void InGameUIOrientationLandscape::InitUITween() {
  InGameUIOrientationVariable::InitUITween();
  if (TweenValueMainInfo) {
    // As in the base, the resting x is stored before the group is parked at -400.
    tweenValueMainInfoStartX = TweenValueMainInfo->anchoredPosition().x;
    TweenValueMainInfo->anchoredPosition(Vector2(-400, TweenValueMainInfo->anchoredPosition().y));
  }
}

void InGameUIOrientationLandscape::ShowUITween() {
  InGameUIOrientationVariable::ShowUITween();
  SlideX(TweenValueMainInfo, tweenValueMainInfoStartX, 0.6f, 0.8f, Ease::OutBack);
}

// Uses a single anchor and, unlike portrait, keeps the z that the conversion gives.
Vector3 InGameUIOrientationLandscape::GetBoardPosition() const {
  if (!AnchorBoardPosition) return {};
  return PanelSpace::PanelToMain(AnchorBoardPosition->position());
}

}  // namespace zoble

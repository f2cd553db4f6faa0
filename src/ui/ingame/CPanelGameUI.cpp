/*
 * Runs the in-level panel: score, moves, goals, the board mask, purchase flights and the
 * rewarded-ad bomb. CPanel plays show and hide clips and counts them in uiAnimation, and UIServer
 * refuses page switches while that count is above zero. CPanelGameUI forwards layout work to
 * varPortrait, and its Awake installs the hooks through which the board reaches it. Each purchase
 * is a grant carried by a BuyEffect coroutine and listed in pendingGrants_, so that OnDestroy can
 * settle what has not landed.
 */
#include "ui/ingame/CPanelGameUI.h"

#include <cmath>

#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "board/SpawnString.h"
#include "board/Slot.h"
#include "data/PlayerDataManager.h"
#include "board/BoardEngine.h"
#include "engine/Engine.h"
#include "engine/render/SpriteDesc.h"
#include "engine/ui/Controls.h"
#include "foundation/Utils.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "services/AdNetworkManager.h"
#include "services/AppEventManager.h"
#include "ui/EngineGlue.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/SoundSFX.h"
#include "ui/UIManager.h"

namespace zoble {

using namespace zoble::engine;

// ---- CPanel ----

void CPanel::SetActive(bool a) {
  // A hide clip needs the object active, so activeSelf stays true until StepClip ends that clip;
  // only then does the panel count as hidden here.
  if (gameObject()->activeSelf() == a) return;
  currentClip.clear();
  if (a) {
    gameObject()->SetActive(true);
    if (!show.empty()) {
      currentClip = show;
      clipTime_ = 0;
      // A clip with no entry in clipLengths has length 0, so this step finishes it on the spot:
      // currentClip is empty again below and the panel is not added to uiAnimation.
      StepClip(0);
    }
  } else {
    if (hide.empty()) {
      gameObject()->SetActive(false);
      return;
    }
    // Unlike the show clip, this one is not stepped here, so even a hide clip of length 0 keeps
    // the panel active until the next Update.
    currentClip = hide;
  }
  if (!currentClip.empty()) {
    clipTime_ = 0;
    // A hide can cut into a running show clip. clipCounted_ keeps the panel counted once when one
    // clip replaces another, so the single decrement in StepClip is enough.
    if (!clipCounted_) {
      ++uiAnimation;
      clipCounted_ = true;
    }
  }
}

void CPanel::StepClip(float dt) {
  if (currentClip.empty()) return;
  // Capping the step keeps one long frame from jumping over a whole clip: with a cap of 0.1, a
  // stall of 2 seconds moves the clip by 0.1.
  clipTime_ += std::min(dt, Time::maximumDeltaTime());
  auto it = clipLengths.find(currentClip);
  const float length = it == clipLengths.end() ? 0.f : it->second;
  if (clipTime_ >= length) {
    const bool wasHide = currentClip == hide;
    currentClip.clear();
    if (clipCounted_) {
      --uiAnimation;
      clipCounted_ = false;
    }
    if (wasHide) gameObject()->SetActive(false);
  }
}

// Unscaled time lets panels open and close while UIServer::SetPause holds the time scale at 0.
void CPanel::Update() { StepClip(Time::unscaledDeltaTime()); }

void CPanel::OnDestroy() {
  // A panel destroyed in mid-clip gets no further step, so it must give its count back here;
  // otherwise UIServer::ShowPage would go on ignoring requests.
  if (clipCounted_) {
    --uiAnimation;
    clipCounted_ = false;
  }
}

// ---- CPanelGameUI ----

CPanelGameUI* CPanelGameUI::Instance() {
  if (_instance) return _instance;
  _instance = FindObjectOfType<CPanelGameUI>();
  return _instance;
}

void CPanelGameUI::OnCloned(const CloneMap& map) {
  varPortrait = map.Map(varPortrait);
  portraitMoveCountGradient = map.Map(portraitMoveCountGradient);
  ObjButtonAdBooster = map.Map(ObjButtonAdBooster);
  ImageAdBoosterIcon = map.Map(ImageAdBoosterIcon);
  ObjTouchToSkipEndBonusTime = map.Map(ObjTouchToSkipEndBonusTime);
  ObjBGMask = map.Map(ObjBGMask);
  ImageBGMask = map.Map(ImageBGMask);
  ImageGameMaskBG = map.Map(ImageGameMaskBG);
  TestVersionWatermark = map.Map(TestVersionWatermark);
}

void CPanelGameUI::Awake() {
  _instance = this;
  // The board asks the panel where it sits, where each goal icon is and for its mask.
  BoardHooks::getBoardPosition = [] {
    // The hooks look the panel up at each call instead of capturing `this`, so they can still be
    // called after this panel is gone; with no panel, positions fall back to zero and mask calls
    // do nothing.
    auto* p = CPanelGameUI::Instance();
    return p ? p->GetBoardPosition() : Vector3{};
  };
  BoardHooks::getCollectObjectGameCameraPosition = [](int type) {
    auto* p = CPanelGameUI::Instance();
    return p ? p->GetCollectObjectGameCameraPosition(type) : Vector3{};
  };
  BoardHooks::initGameCameraMasking = [](int kind) {
    if (auto* p = CPanelGameUI::Instance()) p->InitGameCameraMasking(static_cast<GameCameraMaskingType>(kind));
  };
  BoardHooks::enableGameCameraMasking = [](int kind) {
    if (auto* p = CPanelGameUI::Instance()) p->EnableGameCameraMasking(static_cast<GameCameraMaskingType>(kind));
  };
  BoardHooks::disableGameCameraMasking = [] {
    if (auto* p = CPanelGameUI::Instance()) p->DisableGameCameraMasking();
  };
  if (varPortrait && varPortrait->TextMoveCount && !portraitMoveCountGradient)
    portraitMoveCountGradient = varPortrait->TextMoveCount->GetComponent<Gradient>();
}

void CPanelGameUI::Start() {
  if (TestVersionWatermark) TestVersionWatermark->SetActive(false);
  if (ObjTouchToSkipEndBonusTime) ObjTouchToSkipEndBonusTime->SetActive(false);
  SetActiveButtonAdBooster(true);
}

void CPanelGameUI::OnDestroy() {
  CPanel::OnDestroy();
  // Flights cut short by the scene going away: boosters paid for still reach the stock.
  for (auto& g : pendingGrants_)
    if (g) g->Abandon();
  pendingGrants_.clear();
  // Only the current holder clears the pointer, since another panel's Awake may have taken it over
  // already. This comes after the grants, whose callbacks can call Instance().
  if (_instance.get() == this) _instance.reset();
}

void CPanelGameUI::currentScore(int v) {
  roll_.Reset(v);
  if (varPortrait && varPortrait->TextScore) varPortrait->TextScore->text(Utils::GetCurrencyNumberString(v));
}

void CPanelGameUI::currentMoveCount(int v) {
  moves_ = v;
  auto* body = varPortrait.get();
  if (body && body->TextMoveCount) body->TextMoveCount->text(std::to_string(v));
  const bool bonus = GameMain::main && GameMain::main->isBonusTime;
  look_ = MoveCounterLook::For(v, bonus);
  if (portraitMoveCountGradient) portraitMoveCountGradient->ChangeColor(look_.top, look_.bottom);
  if (look_.pulse && body && body->TextMoveCount) {
    // Both tweens hold a Ref to the label's transform and test it at every call, so a label
    // destroyed in mid-pulse is left alone. The pulse takes 0.4 seconds: up to scale 2 in 0.2,
    // then back to 1.
    Ref<Transform> t(body->TextMoveCount->transform());
    auto get = [t] { return t ? t->localScale().x : 1.f; };
    auto set = [t](float s) {
      if (t) t->localScale(Vector3(s, s, 1));
    };
    body->PanelTween(get, set, 2.f, 0.2f);
    body->PanelTween(get, set, 1.f, 0.2f).SetDelay(0.2f);
  }
}

void CPanelGameUI::Reset(int startScore, int moveCount, const std::array<int, 3>& starPosition,
                         const std::array<MapDataCollectBlock, 4>& collectBlocks, int gid) {
  currentScore(startScore);
  targetScore = oldScore = startScore;
  lerpScoreTimeDuration = 0;
  currentMoveCount(moveCount);
  if (varPortrait) varPortrait->Reset(collectBlocks, starPosition, gid);
}

void CPanelGameUI::ShowUITween() {
  if (varPortrait) varPortrait->ShowUITween();
}

void CPanelGameUI::HideUITween() {
  if (varPortrait) varPortrait->HideUITween();
}

void CPanelGameUI::SetTargetScore(int t) {
  roll_.SetTarget(t);
  targetScore = t;
  oldScore = roll_.Shown();
  lerpScoreTimeDuration = 0;
}

void CPanelGameUI::SetMoveCount(int moveCount) { currentMoveCount(moveCount); }

void CPanelGameUI::Update() {
  CPanel::Update();
  // The free line bomb is offered only while a rewarded video can be shown.
  if (ObjButtonAdBooster) {
    const bool show = adOffer_.Visible() && AdNetworkManager::Instance()->IsRewardVideoReady();
    if (ObjButtonAdBooster->activeSelf() != show) ObjButtonAdBooster->SetActive(show);
  }
  if (roll_.Step(Time::deltaTime())) {
    // Grows by 4 per second and stops at 1, so it is full after 0.25 seconds of rolling.
    lerpScoreTimeDuration = std::min(1.f, lerpScoreTimeDuration + 4.f * Time::deltaTime());
    if (varPortrait && varPortrait->TextScore)
      varPortrait->TextScore->text(Utils::GetCurrencyNumberString(roll_.Shown()));
    if (varPortrait) varPortrait->UpdateStarPoint(roll_.Shown());
  }
}

void CPanelGameUI::UpdateCollect(int type, int count) {
  if (varPortrait) varPortrait->UpdateCollect(type, count);
}

Vector3 CPanelGameUI::GetCollectObjectPosition(int type) const {
  return varPortrait ? varPortrait->GetCollectObjectPosition(type) : Vector3{};
}

Vector3 PanelSpace::PanelToViewport(Vector3 p) {
  // An installed converter wins. The fallback treats the position as pixels from the screen's
  // corner: on a 1080 wide screen, x 540 gives 0.5. Width and height are held to at least 1 so
  // that the division is defined.
  if (panelToViewport) return panelToViewport(p);
  const float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
  return {p.x / w, p.y / h, p.z};
}

Vector3 PanelSpace::MainToViewport(Vector3 p) {
  // This fallback has its origin at the screen centre instead: on a 1080 wide screen, x 0 gives
  // 0.5 and x 270 gives 0.75.
  if (mainToViewport) return mainToViewport(p);
  const float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
  return {p.x / w + 0.5f, p.y / h + 0.5f, p.z};
}

Vector3 CPanelGameUI::GetCollectObjectGameCameraPosition(int type) const {
  return PanelSpace::PanelToEffect(GetCollectObjectPosition(type));
}

Vector3 CPanelGameUI::GetBoardPosition() const { return varPortrait ? varPortrait->GetBoardPosition() : Vector3{}; }

void CPanelGameUI::UpdateTextBoosterCount() {
  if (varPortrait) varPortrait->UpdateTextBoosterCount();
}

std::string CPanelGameUI::GetCollectIconNormalBlockName(const std::string& name) { return "UI/CollectIcon/" + name; }

namespace {
int BoosterOfEffect(SpawnStringEffectType t) {
  switch (t) {
    case SpawnStringEffectType::SuccessBuyMagicHammer: return 0;
    case SpawnStringEffectType::SuccessBuyCandyPack: return 1;
    case SpawnStringEffectType::SuccessBuyBoosterHBomb: return 3;
    case SpawnStringEffectType::SuccessBuyBoosterVBomb: return 4;
    default: return -1;
  }
}
}  // namespace

void CPanelGameUI::ThrowPurchasedItemEffect(SpawnStringEffectType type, int n, bool gameContinue) {
  GameObject* target = varPortrait ? varPortrait->throwingTarget.get() : nullptr;
  Ref<GameMain> gm = GameMain::main;
  PurchaseGrant grant;
  if (type == SpawnStringEffectType::SuccessBuyMove) {
    // The moves arrive when the flight lands, not at the call. The level may be gone by then,
    // hence the Ref and its test, and the moves are added before DoGameContinue so that play
    // resumes with them in hand.
    grant = PurchaseGrant([gm, n, gameContinue] {
      if (!gm) return;
      gm->IncreaseMoveCount(n);
      if (gameContinue) gm->DoGameContinue();
    }, false);
  } else if (const int granted = BoosterOfEffect(type); granted >= 0) {
    // A booster flies to its own bar button and joins the stock there.
    ThrowPurchasedBoosterItemEffect(type, granted, n, static_cast<int>(AppEventManager::ItemEarnedBy::Other_Reward),
                                    gameContinue);
    return;
  }
  StartCoroutine(BuyEffect(type, target, n, static_cast<int>(AppEventManager::ItemEarnedBy::Other_Reward), gameContinue,
                           {}, false, std::move(grant)));
}

void CPanelGameUI::ThrowPurchasedBoosterItemEffect(SpawnStringEffectType type, int boosterType, int n, int earnedBy,
                                                   bool gameContinue) {
  auto* pd = PlayerDataManager::Instance();
  // Without player data the index is 0. An index outside boosterUI leaves target null; BuyEffect
  // then keeps the item where it started and still lands the grant.
  const int index = pd ? pd->GetBoosterUiIndexesFromBoosterType(static_cast<BoosterType>(boosterType), true) : 0;
  GameObject* target = nullptr;
  if (varPortrait && index >= 0 && index < static_cast<int>(varPortrait->boosterUI.size()))
    target = varPortrait->boosterUI[index];
  PurchaseGrant grant;
  // What is granted follows from `type`, while boosterType only picks the button to fly to, so
  // callers have to pass a matching pair.
  const int granted = BoosterOfEffect(type);
  if (granted >= 0) {
    grant = PurchaseGrant([granted, n, earnedBy] {
      if (auto* p = PlayerDataManager::Instance())
        p->IncreaseBoosterData(static_cast<BoosterType>(granted), n, earnedBy);
      if (auto* panel = CPanelGameUI::Instance()) panel->UpdateTextBoosterCount();
    }, true);
  }
  StartCoroutine(BuyEffect(type, target, n, earnedBy, gameContinue, {}, false, std::move(grant)));
}

void CPanelGameUI::ThrowPurchasedItemEffectForDigging(SpawnStringEffectType type, int n, Vector3 startPos,
                                                      bool gameContinue) {
  GameObject* target = varPortrait ? varPortrait->throwingTarget.get() : nullptr;
  Ref<GameMain> gm = GameMain::main;
  PurchaseGrant grant;
  if (type == SpawnStringEffectType::SuccessBuyMove)
    grant = PurchaseGrant([gm, n, gameContinue] {
      if (!gm) return;
      gm->IncreaseMoveCount(n);
      if (gameContinue) gm->DoGameContinue();
    }, false);
  StartCoroutine(BuyEffect(type, target, n, static_cast<int>(AppEventManager::ItemEarnedBy::Other_Reward), gameContinue,
                           startPos, true, std::move(grant)));
}

// Plays one purchase in stages: the item pops up for 0.5 seconds and flies for throwTime, then the
// grant lands and a "+n" label rises at the target. With the fallback times the grant lands after
// 2 seconds. The waits use real time, so a time scale of 0 does not hold them up.
Routine CPanelGameUI::BuyEffect(SpawnStringEffectType type, GameObject* targetObj, int n, int earnedBy, bool gameContinue,
                                Vector3 startPos, bool fromStartPos, PurchaseGrant grantIn) {
  auto grant = std::make_shared<PurchaseGrant>(std::move(grantIn));
  // Shared with pendingGrants_ so that OnDestroy can still reach the grant when this coroutine
  // stops before Land.
  pendingGrants_.push_back(grant);
  Ref<GameObject> target(targetObj);
  Ref<GameMain> gm = GameMain::main;
  Ref<InGameUIOrientationVariable> body(varPortrait.get());
  const float throwTime = body ? body->throwEffectTime : 1.5f;
  const float textTime = body ? body->textTweenTime : 1.2f;
  Ref<GameObject> fx(SpawnStringEffect::GetSpawnEffectObject(type));
  // A Ref may still be valid while its object already serves another spawn. Comparing the
  // generation taken at the start tells the two apart.
  const int fxGen = fx ? fx->spawnGeneration() : 0;
  auto fxAlive = [fx, fxGen] { return fx && fx->spawnGeneration() == fxGen; };
  if (gm) ++gm->throwingMoveEffectCount;
  ++throwsInFlight_;
  Vector3 p0{};
  if (fxAlive()) {
    // The item flies on the panel's own canvas, over the counters it flies to (a flight drawn with the
    // board would pass under the panel for the last part of its way). It starts where the view's
    // centre, or the digging block, lies on the panel.
    Vector3 p = PanelSpace::MainToPanel(PanelSpace::MainCameraPosition());
    const bool digging = fromStartPos || (MapData::main && MapData::main->target == GoalTarget::Digging);
    if (digging) p = PanelSpace::MainToPanel(startPos);
    fx->transform()->SetParent(transform(), false);
    fx->transform()->SetAsLastSibling();
    fx->transform()->position(p);
    p0 = p;
    fx->transform()->localScale(Vector3(0, 0, 0));
    boardfx::SetSortingLayer(fx, "GameEffect");
    if (body) {
      Ref<Transform> t(fx->transform());
      body->PanelTween([t] { return t ? t->localScale().x : 0.f; },
                       [t](float s) {
                         if (t) t->localScale(Vector3(s, s, s));
                       },
                       1.f, 0.5f);
    }
    // The lifetime equals the 0.5 second pop-up plus the flight, so the item goes away as the
    // grant lands.
    boardfx::Despawn(fx, throwTime + 0.5f);
  }
  SoundSFX::Play(SFXIndex::BuyBooster);
  co_await WaitForSecondsRealtime(0.5f);
  if (fxAlive() && body) {
    const Vector3 to = target ? target->transform()->position() : p0;
    Ref<Transform> t(fx->transform());
    // Each axis has its own tween, which changes only its own coordinate. A back curve on one axis
    // and a cubic one on the other bend the path, and the two swap with the orientation.
    const Ease ex = IsOrientationPortrait ? Ease::InOutBack : Ease::InOutCubic;
    const Ease ey = IsOrientationPortrait ? Ease::InOutCubic : Ease::InOutBack;
    body->PanelTween([t] { return t ? t->position().x : 0.f; },
                     [t](float v) {
                       if (t) t->position(Vector3(v, t->position().y, t->position().z));
                     },
                     to.x, throwTime)
        .SetEase(ex);
    body->PanelTween([t] { return t ? t->position().y : 0.f; },
                     [t](float v) {
                       if (t) t->position(Vector3(t->position().x, v, t->position().z));
                     },
                     to.y, throwTime)
        .SetEase(ey);
    const float s0 = fx->transform()->localScale().x;
    auto getS = [t] { return t ? t->localScale().x : 0.f; };
    auto setS = [t](float s) {
      if (t) t->localScale(Vector3(s, s, s));
    };
    // The halves run one after the other: in a 1.5 second flight the item grows to 1.18 times its
    // size in 0.75 seconds, then shrinks to 0.5 in the rest.
    body->PanelTween(getS, setS, s0 * 1.18f, throwTime / 2);
    body->PanelTween(getS, setS, 0.5f, throwTime / 2).SetDelay(throwTime / 2);
  }
  co_await WaitForSecondsRealtime(throwTime);
  SoundSFX::Play(SFXIndex::IncreaseBooster);
  // Runs outside the visual checks, so a missing effect, layout or target does not hold back the
  // purchase.
  grant->Land();
  UpdateTextBoosterCount();
  if (target) {
    if (GameObject* add = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::UIEffectAddMove)) {
      add->transform()->SetParent(target->transform(), true);
      add->transform()->localPosition(Vector3(0, 0, -10));
      boardfx::Despawn(add, 0.8f);
    }
    if (GameObject* txt = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::TextEffectAddStuffs)) {
      txt->transform()->SetParent(target->transform(), true);
      txt->transform()->localPosition(Vector3(0, 0, 0));
      txt->transform()->localScale(Vector3(1, 1, 1));
      if (auto* label = txt->GetComponentInChildren<Text>()) label->text("+" + std::to_string(n));
      if (body) {
        Ref<Transform> t(txt->transform());
        body->PanelTween([t] { return t ? t->localPosition().y : 0.f; },
                         [t](float v) {
                           if (t) t->localPosition(Vector3(t->localPosition().x, v, t->localPosition().z));
                         },
                         30.f, textTime)
            .SetEase(Ease::OutBack);
      }
      boardfx::Despawn(txt, textTime);
    }
  }
  if (gm) --gm->throwingMoveEffectCount;
  --throwsInFlight_;
  // No wait lies between Land and this line, so a landed grant is not left in the list for
  // OnDestroy to abandon.
  std::erase(pendingGrants_, grant);
  (void)earnedBy;
  (void)gameContinue;
}

std::shared_ptr<Texture2D> CPanelGameUI::InitGameCameraMasking(GameCameraMaskingType maskingType) {
  const int W = std::max(1, Screen::width()), H = std::max(1, Screen::height());
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  // Starts as the whole screen in pixels, so a missing board or anchor leaves the full rectangle
  // in place.
  MaskRect r{0, w, 0, h};
  GameObject* group = BoardManager::main ? BoardManager::main->slotGroup.get() : nullptr;
  if (maskingType == GameCameraMaskingType::Digging) {
    if (group) {
      const Vector3 c = group->transform()->position();
      const float m = MaskBoardOffsetValue;
      // The window reaches m units down and left of the group's position but m - 1 up and right:
      // with m 5 it spans 9 units per axis.
      r.top = PanelSpace::MainToViewport(c + Vector3(0, m - 1, 0)).y * h;
      r.bottom = PanelSpace::MainToViewport(c - Vector3(0, m, 0)).y * h;
      r.left = PanelSpace::MainToViewport(c - Vector3(m, 0, 0)).x * w;
      r.right = PanelSpace::MainToViewport(c + Vector3(m - 1, 0, 0)).x * w;
    }
  } else if (W < H) {
    if (varPortrait && varPortrait->AnchorBoardPositionTop && varPortrait->AnchorBoardPositionBottom) {
      const float t = PanelSpace::PanelToViewport(varPortrait->AnchorBoardPositionTop->position()).y;
      const float b = PanelSpace::PanelToViewport(varPortrait->AnchorBoardPositionBottom->position()).y;
      r.top = t * h;
      // This comes out as b * h: with t 0.8, b 0.3 and a height of 1000, top is 800 and bottom
      // 300.
      r.bottom = r.top - (t - b) * h;
      r.left = 0;
      r.right = w;
    }
  } else if (group) {
    // A landscape or square screen gets a square window as wide as the screen is high, centred on
    // the group. On 1920 by 1080 with e 0.5, hw is 0.5625, left is 420 and right is 1500.
    const float e = PanelSpace::MainToViewport(group->transform()->position()).x;
    const float hw = h / w;
    r.left = ((1 - hw) * 0.5f - (0.5f - e)) * w;
    r.right = r.left + hw * w;
    r.bottom = 0;
    r.top = h;
  }
  const std::vector<std::uint8_t> alpha = BuildBoardMask(W, H, r);
  auto tex = std::make_shared<Texture2D>(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) tex->SetPixel(x, y, Color(0, 0, 0, alpha[static_cast<size_t>(y) * W + x] / 255.f));
  tex->Apply();
  spriteBGMaskPortrait = tex;
  return tex;
}

void CPanelGameUI::EnableGameCameraMasking(GameCameraMaskingType maskingType) {
  // A mask built earlier is reused whatever maskingType says, so a change of kind, screen size or
  // board position needs a new InitGameCameraMasking call first.
  std::shared_ptr<Texture2D> tex = spriteBGMaskPortrait;
  if (!tex) tex = InitGameCameraMasking(maskingType);
  if (ImageBGMask) ImageBGMask->texture = tex;
  if (ObjBGMask) ObjBGMask->SetActive(true);
}

void CPanelGameUI::DisableGameCameraMasking() {
  if (ObjBGMask) ObjBGMask->SetActive(false);
  if (ImageGameMaskBG) ImageGameMaskBG->sprite("");
}

void CPanelGameUI::SetActiveButtonAdBooster(bool active) {
  auto* scm = SceneControlManager::Instance();
  const bool editor = scm && scm->CurrentSceneType == SceneType::MapTool;
  const bool visible = adOffer_.SetActive(active, editor, [] { return Random::value(); });
  pressedAdBooster = adOffer_.Used();
  adBoosterHBomb = adOffer_.Horizontal();
  if (active && !pressedAdBooster && ImageAdBoosterIcon) {
    const auto& sprites = adBoosterHBomb ? SpriteHBombs : SpriteVBombs;
    ImageAdBoosterIcon->sprite(sprites[adOffer_.SpriteIndex()]);
  }
  // Only a first setting: Update decides again on its next run, when it also asks whether a video
  // is ready.
  if (ObjButtonAdBooster && !pressedAdBooster) ObjButtonAdBooster->SetActive(visible);
}

void CPanelGameUI::OnPressAdBooster() {
  GameMain* gm = GameMain::main;
  if (!gm) return;
  auto* pm = PopupManager::Instance();
  // Every condition must hold before the ad opens, because its reward is played into the running
  // level; a missing PopupManager counts as no open popup.
  if (!(gm->isPlaying && !gm->PauseControl && gm->CanIWait() && !gm->isConnectedTansymoor && !gm->isGameResult &&
        gm->isTurnResultEnd && !(pm && pm->CurrentPopup) && Slot::isFirstJellyComplete))
    return;
  // The answer may come when the panel is already gone, so the callback holds a Ref and tests it.
  // An ad that was not watched leaves the offer unused.
  Ref<CPanelGameUI> self(this);
  AdNetworkManager::Instance()->ShowRewardAVIAd([self](bool watched) {
    if (!watched || !self) return;
    if (self->ObjButtonAdBooster) self->ObjButtonAdBooster->SetActive(false);
    self->adOffer_.MarkUsed();
    self->pressedAdBooster = true;
    self->StartCoroutine(self->runAdBooster());
    AppEventManager::Instance()->SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Game_Start_HV_Booster);
  });
}

Routine CPanelGameUI::runAdBooster() {
  co_await WaitForSecondsRealtime(0.6f);
  Ref<GameMain> gm = GameMain::main;
  if (!gm) co_return;
  // Held false while the bomb is played, which also makes OnPressAdBooster refuse. gm is tested
  // again after the wait because the level may have closed meanwhile.
  gm->isTurnResultEnd = false;
  co_await gm->playWithBuffItems(adOffer_.BuffId(), 1);
  if (gm) gm->isTurnResultEnd = true;
}

void CPanelGameUI::OnPressTouchToSkipGameEndBonus() {
  if (ObjTouchToSkipEndBonusTime) ObjTouchToSkipEndBonusTime->SetActive(false);
  if (GameMain::main) GameMain::main->SkipGameEndBonus();
}

}  // namespace zoble

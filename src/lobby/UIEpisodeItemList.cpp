/*
 * Runs one episode row of the lobby as a small state machine: Close, Opening, Open, Closing and
 * back to Close. SetData fills the texts and the lock from the player's progress, and a press on
 * the header then makes the level balls and tweens the panel's height and the arrow. The height
 * lives in RectPanel itself, so a layout that reads Height() follows the row while it moves. Row
 * tweens are filed under the component, which lets ResetClosed stop them together. Balls exist
 * only while the row is not closed.
 */
#include "lobby/UIEpisodeItemList.h"

#include <string>

#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/ui/Controls.h"
#include "lobby/UILevelBallButtonEvent.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"
#include "ui/TextKeys.h"
#include "ui/SoundSFX.h"

namespace zoble {

using namespace zoble::engine;

namespace {
GameObject* FindChild(GameObject* parent, const char* name) {
  Transform* t = parent ? parent->transform()->Find(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}
}  // namespace

void UIEpisodeItemList::Awake() {
  // The row's header button opens and closes it; a copied row binds its own button.
  if (Transform* header = transform()->Find("Header"))
    if (auto* button = header->gameObject()->GetComponent<Button>()) {
      // Cleared first so that the header ends up with this one listener, however often Awake runs
      // or whatever the button held before.
      button->onClick.RemoveAllListeners();
      Ref<UIEpisodeItemList> self(this);
      button->onClick.AddListener([self] {
        if (self) self->OnPressButton(false);
      });
    }
  // The closed size is read once. Were it read again while the row stood open, the open height
  // would become the base, and ResetClosed, ClosedAtRest and the closing tween all measure against
  // it.
  if (RectPanel && !baseKnown_) {
    baseSizeDelta = RectPanel->sizeDelta();
    baseKnown_ = true;
  }
}

// Swaps each reference to a part of the source row for the copy's own part; without this, SetData
// on the copy would write into the source's texts and buttons.
void UIEpisodeItemList::OnCloned(const CloneMap& map) {
  RectPanel = map.Map(RectPanel);
  TextEpisodeNo = map.Map(TextEpisodeNo);
  TextLevelRange = map.Map(TextLevelRange);
  ImageEpisodeState = map.Map(ImageEpisodeState);
  PosLevelBallParent = map.Map(PosLevelBallParent);
  PrefabLevelBall = map.Map(PrefabLevelBall);
  ObjButtonLocked = map.Map(ObjButtonLocked);
  ObjButtonNormal = map.Map(ObjButtonNormal);
  // A copy starts closed and owns no balls of the row it was copied from.
  listObjLevelBalls.clear();
  // Only the state is set here. Panel height and arrow stay as they were copied, so a copy taken
  // from an open row still needs ResetClosed before ClosedAtRest holds.
  tweenState = EpisodeItemTweenState::Close;
}

// Meant for a closed row: it hides the ball parent but leaves tweenState, the height and any balls
// alone. The lock is a snapshot of the progress at this moment, so a row shows newly reached
// levels only after another call.
void UIEpisodeItemList::SetData(int episodeNo) {
  EpisodeNo = episodeNo;
  auto* lang = LocalizingStringManager::Instance();
  if (lang) {
    lang->SetFont(TextEpisodeNo);
    lang->SetFont(TextLevelRange);
  }
  auto* pd = PlayerDataManager::Instance();
  const EpisodeMap map(ServerDataTable::MAX_LEVEL, pd->CurrentLevelNo, pd->AllLevelCleared);
  const EpisodeRowInfo row = map.Row(episodeNo);
  if (TextEpisodeNo)
    TextEpisodeNo->text((lang ? lang->GetLangValue(textkey::kEpisodePrefix) : std::string()) + std::to_string(episodeNo));
  if (TextLevelRange) TextLevelRange->text(EpisodeRangeText(row, lang ? lang->GetLangValue(textkey::kLevels) : ""));
  locked_ = row.locked;
  if (ObjButtonLocked) ObjButtonLocked->SetActive(locked_);
  if (ObjButtonNormal) ObjButtonNormal->SetActive(!locked_);
  if (ImageEpisodeState) ImageEpisodeState->SetNativeSize();
  if (PosLevelBallParent) PosLevelBallParent->SetActive(false);
}

void UIEpisodeItemList::ResetClosed() {
  // Tweens go first, or one still running would write its own height or angle over the values set
  // below. The rest repeats what the closing tween's OnComplete does, since that may not have run.
  DOTween::Kill(this);
  for (auto& b : listObjLevelBalls)
    if (b) DestroyObject(b);
  listObjLevelBalls.clear();
  SetPanelHeight(baseSizeDelta.y);
  SetArrow(0.f);
  if (PosLevelBallParent) PosLevelBallParent->SetActive(false);
  tweenState = EpisodeItemTweenState::Close;
}

float UIEpisodeItemList::Height() const { return RectPanel ? RectPanel->sizeDelta().y : baseSizeDelta.y; }

bool UIEpisodeItemList::ClosedAtRest() const {
  // The float comparison is exact, which works because closing and ResetClosed both aim at this
  // same baseSizeDelta.y. A locked row in mid-shake also passes, hence SettleForPool.
  return tweenState == EpisodeItemTweenState::Close && listObjLevelBalls.empty() && Height() == baseSizeDelta.y;
}

void UIEpisodeItemList::SettleForPool() {
  // The shake is filed under the arrow's parent, not under the row, so the kill in ResetClosed
  // does not reach it. This must name the same transform that OnPressButton shakes.
  if (ImageEpisodeState)
    UILevelBallButtonEvent::EndShake(ImageEpisodeState->transform()->parent());
}

void UIEpisodeItemList::SetPanelHeight(float h) {
  if (RectPanel) RectPanel->sizeDelta(Vector2(baseSizeDelta.x, h));
}

float UIEpisodeItemList::ArrowAngle() const {
  if (!ImageEpisodeState) return 0.f;
  float z = ImageEpisodeState->transform()->localEulerAngles().z;
  // Brings the angle into the range -180 to 180. A turn of -90 that reads back as 270 becomes -90
  // again, so closing turns the arrow a quarter back to 0 and not three quarters round.
  if (z > 180.f) z -= 360.f;
  return z;
}

void UIEpisodeItemList::SetArrow(float degrees) {
  if (ImageEpisodeState) ImageEpisodeState->transform()->localEulerAngles(Vector3(0, 0, degrees));
}

// doNotTween matters only when opening, and only for the height: the arrow still turns over time,
// and closing is tweened either way.
void UIEpisodeItemList::OnPressButton(bool doNotTween) {
  if (locked_) {
    if (ImageEpisodeState) UILevelBallButtonEvent::ShakeLocked(ImageEpisodeState->transform()->parent());
    return;
  }
  // Ignoring presses while the row moves keeps it to one height tween and one set of balls.
  if (tweenState == EpisodeItemTweenState::Opening || tweenState == EpisodeItemTweenState::Closing) return;
  if (tweenState == EpisodeItemTweenState::Open) {
    SoundSFX::Play(SFXIndex::ButtonClick);
    tweenState = EpisodeItemTweenState::Closing;
    RowTween([this] { return ArrowAngle(); }, [this](float v) { SetArrow(v); }, 0.f,
             EpisodeMapLayout::ArrowTurnTime);
    RowTween([this] { return Height(); }, [this](float v) { SetPanelHeight(v); }, baseSizeDelta.y,
             EpisodeMapLayout::RowTweenTime)
        .SetEase(Ease::OutQuad)
        .OnComplete([this] {
          // The balls go only once the panel has shrunk, so they stay in view while the row
          // closes.
          for (auto& b : listObjLevelBalls)
            if (b) DestroyObject(b);
          listObjLevelBalls.clear();
          if (PosLevelBallParent) PosLevelBallParent->SetActive(false);
          tweenState = EpisodeItemTweenState::Close;
        });
    return;
  }
  SoundSFX::Play(SFXIndex::ButtonClick);
  MakeBalls();
  RowTween([this] { return ArrowAngle(); }, [this](float v) { SetArrow(v); },
           EpisodeMapLayout::ArrowOpenAngle, EpisodeMapLayout::ArrowTurnTime);
  if (doNotTween) {
    // State and height are final before the call returns, so a layout in the same frame already
    // sees the open height.
    tweenState = EpisodeItemTweenState::Open;
    SetPanelHeight(EpisodeMapLayout::OpenRowHeight);
  } else {
    tweenState = EpisodeItemTweenState::Opening;
    RowTween([this] { return Height(); }, [this](float v) { SetPanelHeight(v); },
             EpisodeMapLayout::OpenRowHeight, EpisodeMapLayout::RowTweenTime)
        .SetEase(Ease::OutQuad)
        .OnComplete([this] { tweenState = EpisodeItemTweenState::Open; });
  }
}

// Appends to listObjLevelBalls without clearing it, so the list must be empty; it is, because the
// one caller gets here only from Close. Without a prefab or parent the row still opens, just
// without balls.
void UIEpisodeItemList::MakeBalls() {
  if (!PrefabLevelBall || !PosLevelBallParent) return;
  PosLevelBallParent->SetActive(true);
  auto* pd = PlayerDataManager::Instance();
  const EpisodeMap map(ServerDataTable::MAX_LEVEL, pd->CurrentLevelNo, pd->AllLevelCleared);
  const EpisodeRowInfo row = map.Row(EpisodeNo);
  for (int level = row.firstLevel; level <= row.lastLevel; ++level) {
    GameObject* ball = Instantiate(PrefabLevelBall.get(), PosLevelBallParent->transform());
    if (!ball) continue;
    ball->SetActive(true);
    // The name is data: UILevelBallButtonEvent parses the level number from it when the ball is
    // pressed.
    ball->name(std::to_string(level));
    if (GameObject* t = FindChild(ball, "TextLevel"))
      if (auto* text = t->GetComponent<Text>()) text->text(std::to_string(level));
    // Looked up with find so that a level without a record counts as 0 stars and no entry is added
    // to the player's data.
    auto it = pd->dicPlayedLevelStarPoint.find(level);
    const LevelBallMarks m = map.Ball(level, it == pd->dicPlayedLevelStarPoint.end() ? 0 : it->second);
    if (GameObject* o = FindChild(ball, "Current")) o->SetActive(m.current);
    if (GameObject* o = FindChild(ball, "Disabled")) o->SetActive(m.disabled);
    if (GameObject* o = FindChild(ball, "Cleared")) o->SetActive(m.cleared);
    if (GameObject* o = FindChild(ball, "RewardBox")) o->SetActive(m.rewardBox);
    // Stars earned are drawn on the cleared look: children "Star1" to "Star3" of "Cleared".
    if (GameObject* cleared = FindChild(ball, "Cleared"))
      for (int s = 1; s <= 3; ++s)
        if (GameObject* star = FindChild(cleared, ("Star" + std::to_string(s)).c_str())) star->SetActive(s <= m.stars);
    PlaceBall(ball, level - row.firstLevel);
    listObjLevelBalls.emplace_back(ball);
  }
}

void UIEpisodeItemList::PlaceBall(GameObject* ball, int i) const {
  // A winding path: four lines of five, left to right, then right to left, down the open panel.
  constexpr int perLine = 5;
  const int line = i / perLine;
  int col = i % perLine;
  if (line % 2 == 1) col = perLine - 1 - col;
  const float x = -240.f + 120.f * static_cast<float>(col);
  const float y = -60.f - 135.f * static_cast<float>(line) - (col % 2 == 1 ? 18.f : 0.f);
  if (auto* rt = dynamic_cast<RectTransform*>(ball->transform()))
    rt->anchoredPosition(Vector2(x, y));
  else
    ball->transform()->localPosition(Vector3(x, y, 0));
}

Tween UIEpisodeItemList::RowTween(std::function<float()> get, std::function<void(float)> set, float to,
                                  float duration) {
  // Filed under the row for its reset, and killed with it, so its call-backs may use `this`.
  return DOTween::To(std::move(get), std::move(set), to, duration)
      .SetEase(Ease::Linear)
      .SetTarget(this)
      .SetLink(this);
}

}  // namespace zoble

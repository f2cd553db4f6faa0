/*
 * Builds the bonus level's reward popup out of UI pieces and registers it under its popup type.
 * RegisterBonusRewardContent only stores the builder, which makes the panel, three boxes in a row
 * and one reward item for them to share. The builder fills the popup component's fields with the
 * parts it has to drive, and clicks go back to that component through listeners, so the choice of
 * reward is left to it.
 */
#include <cmath>
#include <string>

#include "content/ingame/BoosterContent.h"
#include "content/ui/PopupTemplates.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "foundation/UiBuild.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"
#include "ui/popups/levelflow/PopupBonusLevelClearReward.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;

namespace {

const Color kBody{0.29f, 0.2f, 0.45f, 1};

/// The opening look of a box: a burst that turns and breathes while the reward is drawn.
class BoxOpening : public Component {
 protected:
  // Time restarts at each enable, so the burst begins unturned and at scale 1 whenever it is
  // switched on.
  void OnEnable() override { t_ = 0; }
  // Angle and scale come straight from t_, not from the last frame: a full turn takes 4 s, and the
  // scale swings between 0.88 and 1.12 about every 0.7 s.
  void Update() override {
    t_ += Time::deltaTime();
    transform()->localEulerAngles(Vector3(0, 0, -90.f * t_));
    const float s = 1.f + 0.12f * std::sin(t_ * 9.f);
    transform()->localScale(Vector3(s, s, 1));
  }

 private:
  float t_ = 0;
};

RectTransform* PopupRoot(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  auto* rt = EnsureRectTransform(go);
  rt->anchorMin({0, 0});
  rt->anchorMax({1, 1});
  rt->sizeDelta({0, 0});
  return rt;
}

GameObject* BuildBonusLevelClearReward() {
  RectTransform* root = PopupRoot("PopupBonusLevelClearReward");
  auto* popup = root->gameObject()->AddComponent<PopupBonusLevelClearReward>();
  auto* panel = MakeImage(root, "Panel", "UI/Panel", {660, 640}, {0, 20});
  auto* band = MakeImage(panel->transform(), "TitleBand", "UI/PopupTitleBand", {500, 96}, {0, 300});
  Localize(MakeText(band->transform(), "Title", "Bonus Level!", {480, 90}, {0, 2}, Caption(46)),
           "BONUS_LEVEL_REWARD_TITLE");
  Localize(MakeText(panel->transform(), "Message", "Open a box for a reward.\nThe first one is free!", {580, 100},
                    {0, 190}, Caption(30, kBody, false)),
           "BONUS_LEVEL_REWARD_DESC");
  RectTransform* boxes = MakeRect(panel->transform(), "Boxes", {600, 260}, {0, -10});
  // The listeners test this Ref before they call the popup, so a click does nothing once it is
  // empty.
  Ref<PopupBonusLevelClearReward> self(popup);
  for (int i = 0; i < 3; ++i) {
    // Centres at -200, 0 and 200 split the 600 wide strip into equal thirds.
    const float x = -200.f + 200.f * static_cast<float>(i);
    // Made before the button so that it is drawn behind the box, and taken out of raycasts so that
    // it leaves the clicks to it.
    auto* anim = MakeImage(boxes, "Opening" + std::to_string(i), "UI/StarBurst", {200, 200}, {x, 10});
    anim->raycastTarget(false);
    anim->gameObject()->AddComponent<BoxOpening>();
    popup->ObjRewardBoxOpenAnimation[static_cast<size_t>(i)] = anim->gameObject();
    // The handler passes the clicked object and not i, so the bare index in the object's name is
    // the mark of which box it is.
    auto* box = MakeButton(boxes, std::to_string(i), "Lobby/RewardBox", {150, 150}, {x, 10});
    Ref<GameObject> boxRef(box->gameObject());
    box->onClick.AddListener([self, boxRef] {
      if (self && boxRef) self->OnOpenRewardBox(boxRef.get());
    });
    auto* badge = MakeImage(boxes, "Price" + std::to_string(i), "UI/ButtonOrange", {120, 52}, {x, -100});
    badge->raycastTarget(false);
    MakeImage(badge->transform(), "Coin", "UI/Coin", {36, 36}, {-30, 1});
    popup->TextPriceCoin[static_cast<size_t>(i)] =
        MakeText(badge->transform(), "TextPriceCoin", "3", {60, 48}, {16, 1}, Caption(30));
  }
  // The reward shown in an opened box: its picture, a shine, its count.
  RectTransform* reward = MakeRect(boxes, "RewardItem", {150, 170});
  MakeImage(reward, "Image", "UI/Coin", {110, 110}, {0, 20})->raycastTarget(false);
  MakeImage(reward, "Shine", "UI/StarBurst", {60, 60}, {44, 62})->raycastTarget(false);
  MakeText(reward, "Count", "x 1", {150, 44}, {0, -60}, Caption(34));
  reward->gameObject()->SetActive(false);
  popup->ObjBaseRewardItem = reward->gameObject();
  auto* close = Localize(MakeButton(panel->transform(), "ButtonClose", "UI/ButtonGreen", {260, 96}, {0, -240},
                                    kCentre, CaptionLabel("OK")),
                         "COMMON_OK");
  close->onClick.AddListener([self] {
    if (self) self->OnEventClose();
  });
  popup->ObjCloseButton = close->gameObject();
  return root->gameObject();
}

}  // namespace

// Both calls must use the same name, since it is what joins the popup type to its builder.
void RegisterBonusRewardContent() {
  RegisterUiTemplate("PopupBonusLevelClearReward", BuildBonusLevelClearReward);
  AddPopupTemplate(static_cast<int>(PopupType::PopupBonusLevelClearReward), "PopupBonusLevelClearReward");
}

}  // namespace zoble::content

/*
 * Plays pointer and key input into a small UI scene and checks how the controls answer through
 * their listeners and state. Positions given to the scene's helpers are offsets from the parent's
 * centre, while pointer positions are screen pixels with y going up, so a control at offset 0, 0
 * is hit at 360, 640. The tests build the controls, attach listeners that count or record, send
 * presses, moves and releases, then compare the record. Listeners capture local variables by
 * reference, so those must outlive the input.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace zoble::engine;
using zoble::test::UiScene;

namespace {
// The image gives the button an area to hit and a graphic to tint. At offset 0, 0 it covers x
// 260..460 and y 600..680, which is why 360, 640 hits and 100, 100 misses. The counter is held by
// reference.
Button* MakeButton(UiScene& s, Transform* parent, Vector2 pos, int& clicks) {
  Image* img = s.Box("button", parent, pos, {200, 80}, Color::white());
  Button* b = img->gameObject()->AddComponent<Button>();
  b->onClick.AddListener([&clicks] { ++clicks; });
  return b;
}
}  // namespace

TEST(UiControls, ButtonClicksOnlyWhenPressAndReleaseHitIt) {
  UiScene s;
  int clicks = 0;
  Button* b = MakeButton(s, s.canvas->transform(), {0, 0}, clicks);
  s.Frame();
  s.Click(360, 640);
  EXPECT_EQ(clicks, 1);
  s.Down(360, 640);  // pressed, moved off, released elsewhere: no click
  s.Move(600, 100);
  s.Up(600, 100);
  EXPECT_EQ(clicks, 1);
  s.Click(100, 100);  // misses
  EXPECT_EQ(clicks, 1);
  b->interactable(false);
  s.Click(360, 640);
  EXPECT_EQ(clicks, 1);
  // The button's own switch goes back on first, so that the group alone can stop the next click.
  b->interactable(true);
  CanvasGroup* g = s.canvas->gameObject()->AddComponent<CanvasGroup>();
  g->interactable(false);
  s.Click(360, 640);
  EXPECT_EQ(clicks, 1) << "a group that is not interactable disables its buttons";
  g->interactable(true);
  // Here the group is interactable again, so a missing click can come only from the press not
  // landing on the button.
  g->blocksRaycasts(false);
  s.Click(360, 640);
  EXPECT_EQ(clicks, 1) << "a group that does not block ray casts lets the press through";
}

TEST(UiControls, PressedButtonIsTintedDarker) {
  UiScene s;
  int clicks = 0;
  Button* b = MakeButton(s, s.canvas->transform(), {0, 0}, clicks);
  Graphic* g = b->targetGraphic();
  ASSERT_NE(g, nullptr);
  s.Down(360, 640);
  // The bound of 0.95 tells the pressed tint from the normal one without fixing the exact shade.
  EXPECT_LT(g->tint().r, 0.95f);
  s.Up(360, 640);
  EXPECT_GT(g->tint().r, 0.95f);
}

TEST(UiControls, TopmostGraphicTakesThePress) {
  UiScene s;
  int under = 0, over = 0;
  MakeButton(s, s.canvas->transform(), {0, 0}, under);
  // Both buttons lie at the same place; the popup's canvas, with sort order 10, is above, and its
  // button must take the click alone.
  Canvas* popup = s.MakeCanvas("Popup", 10);
  MakeButton(s, popup->transform(), {0, 0}, over);
  s.Frame();
  s.Click(360, 640);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
}

TEST(UiControls, ToggleGroupKeepsOneOn) {
  UiScene s;
  ToggleGroup* group = s.canvas->gameObject()->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    Image* img = s.Box("t" + std::to_string(i), s.canvas->transform(), {-200.f + 200.f * i, 0}, {100, 100}, Color::white());
    Toggle* t = img->gameObject()->AddComponent<Toggle>();
    // The starting state is set before the listener is added and without notifying, so the counts
    // hold changes made by clicks alone.
    t->SetIsOnWithoutNotify(i == 0);
    t->group(group);
    t->onValueChanged.AddListener([&changes, i](bool) { ++changes[i]; });
    toggles.push_back(t);
  }
  s.Frame();
  s.Click(360 + 200, 640);  // the third
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  // The click changes two toggles: the first goes off and the third comes on, one notice each. The
  // second was off already and gets none.
  EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
  s.Click(360 + 200, 640);  // clicking the one that is on keeps it on
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_EQ(changes[2], 1);
  // With this set, a click on the toggle that is on may leave the group with none on.
  group->allowSwitchOff = true;
  s.Click(360 + 200, 640);
  EXPECT_FALSE(toggles[2]->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(UiControls, DropDownValueChangesFireOnceAndOnlyOnChange) {
  UiScene s;
  GameObject* go = UiScene::Ui("drop", s.canvas->transform(), {0, 300}, {300, 60});
  go->AddComponent<Image>();
  Dropdown* d = go->AddComponent<Dropdown>();
  GameObject* cap = UiScene::Ui("caption", go->transform(), {0, 0}, {300, 60});
  d->captionText = cap->AddComponent<Text>();
  d->AddOptions({"Easy", "Normal", "Hard"});
  std::vector<int> fired;
  d->onValueChanged.AddListener([&fired](int v) { fired.push_back(v); });
  s.Frame();
  EXPECT_EQ(d->captionText->text(), "Easy");
  s.Click(360, 940);  // open
  // An assertion that stops the test, since the row click below means nothing if the list did not
  // open.
  ASSERT_TRUE(d->IsExpanded());
  s.Frame();
  // Rows of 40 hang below the drop-down's bottom edge (screen y 910): the third row's centre is y 810.
  s.Click(360, 810);
  EXPECT_EQ(fired, (std::vector<int>{2}));
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(d->captionText->text(), "Hard");
  EXPECT_FALSE(d->IsExpanded());
  s.Frame();
  d->value(2);
  // The three options have indices 0 to 2, so 7 becomes 2, which is the value already held.
  d->value(7);  // clamps to 2: no change
  EXPECT_EQ(fired.size(), 1u);
  // The caption must still follow the value, though no listener is called.
  d->SetValueWithoutNotify(0);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(d->captionText->text(), "Easy");
  // A click outside an open list closes it without a change.
  s.Click(360, 940);
  s.Frame();
  s.Click(50, 50);
  s.Frame();
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(fired.size(), 1u);
}

TEST(UiControls, ScrollViewDragsWithElasticEdgesAndInertia) {
  UiScene s;
  GameObject* view = UiScene::Ui("scroll", s.canvas->transform(), {0, 0}, {400, 400});
  view->AddComponent<Image>();
  view->AddComponent<RectMask2D>();
  ScrollRect* sr = view->AddComponent<ScrollRect>();
  sr->horizontal = false;
  GameObject* content = UiScene::Ui("content", view->transform(), {0, 0}, {400, 1200});
  RectTransform* crt = EnsureRectTransform(content);
  // The content hangs from the view's top edge and spans its width: with x anchors 0 and 1 a size
  // delta of 0 means as wide as the view. With the pivot at the top, an anchored y of 0 shows the
  // top and a larger y shows rows further down.
  crt->anchorMin({0, 1});
  crt->anchorMax({1, 1});
  crt->pivot({0.5f, 1});
  crt->sizeDelta({0, 1200});
  crt->anchoredPosition({0, 0});
  sr->content = crt;
  s.Frame();
  // The normalized position runs the other way from the anchored y: 1 is the top.
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-3);
  // Drag up by 300 over a few frames: the content follows the pointer.
  s.Down(360, 600);
  // Six moves of 50 end at y 900, beyond the view's upper edge at 840; the drag goes on outside
  // the view.
  for (int i = 1; i <= 6; ++i) s.Move(360, 600 + 50.f * i);
  EXPECT_NEAR(crt->anchoredPosition().y, 300, 0.5);
  s.Up(360, 900);
  EXPECT_FALSE(sr->dragging());
  float atRelease = crt->anchoredPosition().y;
  s.Frame(5);
  EXPECT_GT(crt->anchoredPosition().y, atRelease) << "inertia carries it on";
  s.Frame(200);
  // The content can travel 1200 - 400 = 800. After 200 frames inertia must not have left it past
  // that end, give or take half a unit.
  EXPECT_LE(crt->anchoredPosition().y, 800.5f);
  // Dragging past the top edge stretches less than the pointer moves and springs back.
  sr->StopMovement();
  // Back to the top, with the earlier movement stopped first so that leftover speed does not shift
  // the new start.
  crt->anchoredPosition({0, 0});
  s.Frame();
  s.Down(360, 600);
  s.Move(360, 500);
  s.Move(360, 400);
  float stretched = crt->anchoredPosition().y;
  EXPECT_LT(stretched, 0);
  // The pointer went down by 200, so an unresisted drag would give -200.
  EXPECT_GT(stretched, -200);
  s.Up(360, 400);
  s.Frame(120);
  EXPECT_NEAR(crt->anchoredPosition().y, 0, 0.5);
}

TEST(UiControls, InputFieldEndsEditOnReturnWithTheTypedText) {
  UiScene s;
  GameObject* go = UiScene::Ui("input", s.canvas->transform(), {0, 0}, {300, 60});
  go->AddComponent<Image>();
  InputField* f = go->AddComponent<InputField>();
  GameObject* label = UiScene::Ui("text", go->transform(), {0, 0}, {300, 60});
  f->textComponent = label->AddComponent<Text>();
  // Integer content drops letters as they are typed: "12a5" arrives as "125".
  f->contentType = InputField::ContentType::IntegerNumber;
  std::vector<std::string> ended, changed;
  f->onEndEdit.AddListener([&ended](const std::string& t) { ended.push_back(t); });
  f->onValueChanged.AddListener([&changed](const std::string& t) { changed.push_back(t); });
  s.Frame();
  s.Type("9");  // not focused yet: ignored
  s.Click(360, 640);
  EXPECT_TRUE(f->isFocused());
  s.Type("12a5");
  s.Key(KeyCode::Backspace);
  s.Type("0");
  s.Key(KeyCode::Return);
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(f->text(), "120");
  EXPECT_EQ(ended, (std::vector<std::string>{"120"}));
  // One typed string gives one notice however many characters it has, so "12a5" adds a single
  // entry, then the backspace and the "0" add one each.
  EXPECT_EQ(changed, (std::vector<std::string>{"125", "12", "120"}));
  // A press elsewhere also ends editing.
  s.Click(360, 640);
  s.Click(50, 50);
  // The end is reported again although nothing was typed this time.
  EXPECT_EQ(ended.size(), 2u);
}

TEST(UiControls, PointerEnterWhileHeldCarriesTheButton) {
  UiScene s;
  struct Seen {
    std::string what;
    PointerButton button;
    bool held;
  };
  std::vector<Seen> seen;
  // Makes a 100-unit box that logs five kinds of pointer event under its name, with the button and
  // held state the event carried. The name is captured by value because the handlers outlive this
  // call.
  auto cell = [&](const std::string& name, float x) {
    Image* img = s.Box(name, s.canvas->transform(), {x, 0}, {100, 100}, Color::white());
    EventTrigger* t = img->gameObject()->AddComponent<EventTrigger>();
    t->Add(EventTriggerType::PointerDown, [&seen, name](PointerEventData& e) { seen.push_back({name + " down", e.button, e.buttonHeld}); });
    t->Add(EventTriggerType::PointerEnter, [&seen, name](PointerEventData& e) { seen.push_back({name + " enter", e.button, e.buttonHeld}); });
    t->Add(EventTriggerType::PointerExit, [&seen, name](PointerEventData& e) { seen.push_back({name + " exit", e.button, e.buttonHeld}); });
    t->Add(EventTriggerType::PointerUp, [&seen, name](PointerEventData& e) { seen.push_back({name + " up", e.button, e.buttonHeld}); });
    t->Add(EventTriggerType::PointerClick, [&seen, name](PointerEventData& e) { seen.push_back({name + " click", e.button, e.buttonHeld}); });
  };
  cell("A", -100);
  cell("B", 100);
  s.Frame();
  s.Down(260, 640, PointerButton::Right);
  // A covers x 210..310 and B 410..510, so this one move leaves A and enters B with the button
  // still down.
  s.Move(460, 640);
  s.Up(460, 640, PointerButton::Right);
  std::vector<std::string> names;
  for (auto& e : seen) names.push_back(e.what);
  // The release goes to A, where the press began, not to B under the pointer. There is no click,
  // as press and release hit different boxes.
  EXPECT_EQ(names, (std::vector<std::string>{"A enter", "A down", "A exit", "B enter", "A up"}));
  // Guards the indexing below.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[3].button, PointerButton::Right);
  EXPECT_TRUE(seen[3].held);
  // A is entered before the press is registered, so its enter event carries no held button.
  EXPECT_FALSE(seen[0].held);
}

TEST(UiControls, SliderFollowsThePointer) {
  UiScene s;
  GameObject* go = UiScene::Ui("slider", s.canvas->transform(), {0, 0}, {400, 40});
  go->AddComponent<Image>();
  Slider* sl = go->AddComponent<Slider>();
  sl->maxValue(10);
  sl->wholeNumbers(true);
  std::vector<float> values;
  sl->onValueChanged.AddListener([&values](float v) { values.push_back(v); });
  s.Frame();
  s.Down(160 + 100, 640);  // a quarter along
  s.Move(160 + 300, 640);  // three quarters
  s.Up(160 + 300, 640);
  // The slider spans x 160..560. A quarter of 10 is 2.5 and three quarters 7.5; whole numbers
  // round these halves up to 3 and 8. The release at the last place adds no third value.
  EXPECT_EQ(values, (std::vector<float>{3, 8}));
}

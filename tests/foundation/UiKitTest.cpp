/*
 * Builds small pieces of user interface and compares the finished components with numbers worked
 * out by hand. The tests go from bare rectangles to texts and then to buttons, which combine an
 * image, a label and a click listener. Each test makes a Harness before the first object and hangs
 * what it builds under the same fixed box. Tables of cases carry a name that is printed on
 * failure, so a broken row can be told from its neighbours.
 */
#include <gtest/gtest.h>

#include "foundation/UiBuild.h"
#include "support/Harness.h"

namespace zoble::foundationtest {
namespace {

using namespace zoble::engine;
using namespace zoble::uikit;

// A 400 x 300 box to build in, so every rectangle below has a known parent.
RectTransform* Box() { return MakeRect(nullptr, "Box", {400, 300}); }

TEST(UiKit, RectanglesKeepToTheirAnchorsAndInsets) {
  test::Harness h;
  RectTransform* box = Box();
  struct Case {
    const char* what;
    RectTransform* rt;
    Rect expect;  // lower-left corner and size, in the box's space (origin at its centre)
  };
  // The inset arguments run left, bottom, right, top: 10 and 20 move the corner from (-200, -150)
  // to (-190, -130), and the size becomes 400 - 10 - 30 = 360 by 300 - 20 - 40 = 240.
  const Case cases[] = {
      {"centred", MakeRect(box, "A", {100, 50}), {-50, -25, 100, 50}},
      {"moved", MakeRect(box, "B", {100, 50}, {10, -20}), {-40, -45, 100, 50}},
      {"top right", MakeRect(box, "C", {80, 40}, {-50, -30}, {1, 1}), {110, 100, 80, 40}},
      {"stretched", MakeStretch(box, "D"), {-200, -150, 400, 300}},
      {"inset", MakeStretch(box, "E", 10, 20, 30, 40), {-190, -130, 360, 240}},
  };
  for (const Case& c : cases) {
    Vector3 corners[4];
    c.rt->GetLocalCorners(corners);
    // The anchored position counts from the point between the anchors that the pivot names.
    const Rect parent = c.rt->ParentRect();
    const Vector2 a = c.rt->anchorMin(), b = c.rt->anchorMax(), pivot = c.rt->pivot();
    // For "top right" both anchors are (1, 1), so the reference point is the box's corner (200,
    // 150). Adding the position (-50, -30) gives (150, 120), and the local corner (-40, -20) of an
    // 80 x 40 rectangle leads to (110, 100).
    const Vector2 ref(parent.x + (a.x + (b.x - a.x) * pivot.x) * parent.width,
                      parent.y + (a.y + (b.y - a.y) * pivot.y) * parent.height);
    const Vector2 lowerLeft = ref + c.rt->anchoredPosition() + Vector2(corners[0].x, corners[0].y);
    EXPECT_FLOAT_EQ(lowerLeft.x, c.expect.x) << c.what;
    EXPECT_FLOAT_EQ(lowerLeft.y, c.expect.y) << c.what;
    EXPECT_FLOAT_EQ(c.rt->rect().width, c.expect.width) << c.what;
    EXPECT_FLOAT_EQ(c.rt->rect().height, c.expect.height) << c.what;
  }
  // An image lets clicks through; one added to an object catches them.
  EXPECT_FALSE(MakeImage(box, "Picture", "UI/Panel", {10, 10})->raycastTarget());
  EXPECT_TRUE(AddImage(MakeRect(box, "Face", {10, 10})->gameObject(), "UI/Panel")->raycastTarget());
}

TEST(UiKit, CaptionsAndMenuTextsKeepTheirOwnLooks) {
  test::Harness h;
  RectTransform* box = Box();
  struct Case {
    const char* what;
    const char* text;
    float width;
    TextLook look;
    HorizontalWrapMode wrap;
  };
  // Only a caption that is both narrow and on one line overflows. A line break, a width of 560 or
  // a look not made by Caption each turns wrapping on, and the rows change one of these at a time.
  const Case cases[] = {
      {"short caption", "Play", 300, Caption(34), HorizontalWrapMode::Overflow},
      {"caption of two lines", "Reach\nthe goals", 300, Caption(34), HorizontalWrapMode::Wrap},
      {"wide caption", "Play", 560, Caption(34), HorizontalWrapMode::Wrap},
      {"menu text", "Play", 300, {.fontSize = 30, .outline = kMenuOutline}, HorizontalWrapMode::Wrap},
  };
  for (const Case& c : cases) {
    Text* t = MakeText(box, c.what, c.text, {c.width, 60}, {}, c.look);
    EXPECT_EQ(t->horizontalOverflow(), c.wrap) << c.what;
    // Texts must not catch clicks, or a label would take them from the button beneath it.
    EXPECT_FALSE(t->raycastTarget()) << c.what;
    auto* outline = t->GetComponent<Outline>();
    ASSERT_NE(outline, nullptr) << c.what;
    EXPECT_EQ(outline->effectColor, c.look.outline) << c.what;
  }
  Text* plain =
      MakeText(box, "Plain", "x", {100, 40}, {}, {.fontSize = 20, .alignment = TextAnchor::MiddleLeft});
  // No outline colour was given in this look, so no Outline component is added at all.
  EXPECT_EQ(plain->GetComponent<Outline>(), nullptr);
  EXPECT_EQ(plain->fontStyle(), FontStyle::Normal);
  EXPECT_EQ(plain->alignment(), TextAnchor::MiddleLeft);
  EXPECT_EQ(Caption(30, Color::white(), false).bold, false);
}

TEST(UiKit, ButtonsCarryTheLabelTheyAreGivenAndTheirFirstListener) {
  test::Harness h;
  RectTransform* box = Box();
  int clicks = 0;
  Button* menu = MakeButton(box, "Menu", "UI/Button/Green", {220, 84}, {}, kCentre, MenuLabel("Yes", 84),
                            [&clicks] { ++clicks; });
  Button* caption = MakeButton(box, "Caption", "UI/ButtonGreen", {300, 110}, {}, kCentre, CaptionLabel(""));
  Button* bare = MakeButton(box, "Bare", "UI/ButtonClose", {68, 68});
  // Invoking the event directly runs the listener passed as the last argument, with no pointer or
  // raycast involved.
  menu->onClick.Invoke();
  EXPECT_EQ(clicks, 1);

  auto* menuLabel = menu->transform()->Find("Label")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(menuLabel->text(), "Yes");
  // The menu label is smaller than its 220 x 84 button by 16 in width and 8 in height.
  EXPECT_FLOAT_EQ(dynamic_cast<RectTransform*>(menuLabel->transform())->rect().width, 204);
  EXPECT_FLOAT_EQ(dynamic_cast<RectTransform*>(menuLabel->transform())->rect().height, 76);
  // 0.42 * 84 is 35.28, which ends up as the whole size 35.
  EXPECT_EQ(menuLabel->fontSize(), 35);  // 0.42 of the height
  // A caption label is there even when empty: screens fill it in later.
  auto* captionLabel = caption->transform()->Find("Label");
  ASSERT_NE(captionLabel, nullptr);
  // Unlike the menu label, a caption label takes the button's full width.
  EXPECT_FLOAT_EQ(dynamic_cast<RectTransform*>(captionLabel)->rect().width, 300);
  EXPECT_EQ(captionLabel->gameObject()->GetComponent<Text>()->fontSize(), 34);
  // Without a label argument no child is made, so code that looks for "Label" on such a button
  // finds nothing.
  EXPECT_EQ(bare->transform()->childCount(), 0);
  for (Button* b : {menu, caption, bare}) EXPECT_TRUE(b->GetComponent<Image>()->raycastTarget());
}

}  // namespace
}  // namespace zoble::foundationtest

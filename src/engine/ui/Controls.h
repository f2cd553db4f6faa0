#pragma once
// UI controls: selectables with a colour tint, buttons, toggles and toggle groups, sliders, scroll views,
// input fields and drop-down lists.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace zoble::engine {

/// Colours a selectable's target graphic takes in each state (multiplied with its own colour).
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.92f, 0.92f, 0.92f, 1};  // pressed looks 8 % darker
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

/// Base of the controls: interactable flag, state tint on the target graphic, and the canvas groups'
/// interactable flag above it.
class Selectable : public Component, public IPointerEnterHandler, public IPointerExitHandler,
                   public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint };
  bool interactable() const { return interactable_; }
  void interactable(bool v);
  /// Interactable itself and allowed by every canvas group above.
  bool IsInteractable() const;
  Graphic* targetGraphic() const { return targetGraphic_; }
  void targetGraphic(Graphic* g) { targetGraphic_ = g; }
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  bool isPointerInside() const { return inside_; }
  bool isPointerDown() const { return down_; }

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  void LateUpdate() override { ApplyTint(); }
  void OnCloned(const CloneMap& map) override { targetGraphic_ = map.Map(targetGraphic_.get()); }
  void ApplyTint();

  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool inside_ = false, down_ = false;
};

/// A button: on-click when a press and release happen on it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

/// A check box: isOn flips on click; the checkmark graphic shows the state.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  /// Sets the state; value-changed runs when it changes.
  void isOn(bool v) { Set(v, true); }
  void SetIsOnWithoutNotify(bool v) { Set(v, false); }
  ToggleGroup* group() const { return group_; }
  void group(ToggleGroup* g);
  Ref<Graphic> graphic;  ///< the checkmark
  UIEvent<bool> onValueChanged;
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCloned(const CloneMap& map) override;

 private:
  friend class ToggleGroup;
  void Set(bool v, bool notify);
  void ShowGraphic();
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

/// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  void NotifyToggleOn(Toggle* t, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

 private:
  std::vector<Ref<Toggle>> toggles_;
};

/// A value between min and max set by dragging along the slider's rectangle.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  float minValue() const { return min_; }
  void minValue(float v) { min_ = v; Set(value_, false); }
  float maxValue() const { return max_; }
  void maxValue(float v) { max_ = v; Set(value_, false); }
  bool wholeNumbers() const { return whole_; }
  void wholeNumbers(bool v) { whole_ = v; Set(value_, false); }
  float value() const { return value_; }
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void normalizedValue(float v);
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 protected:
  void OnCloned(const CloneMap& map) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FromPointer(const PointerEventData& e);
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

/// A scroll view: drag the content inside the viewport, with inertia and elastic edges.
class ScrollRect : public Component, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler, public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  ///< none: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  UIEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void velocity(Vector2 v) { velocity_ = v; }
  Vector2 normalizedPosition();
  void normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition();
  void horizontalNormalizedPosition(float v);
  float verticalNormalizedPosition();
  void verticalNormalizedPosition(float v);
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override { velocity_ = {}; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;

 private:
  RectTransform* ViewRect() const;
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalized(float value, int axis);
  bool ScreenToViewLocal(Vector2 screen, Vector2& local) const;
  Rect viewBounds_, contentBounds_;
  Vector2 velocity_, pointerStart_, contentStart_, prevPosition_;
  Rect prevViewBounds_, prevContentBounds_;
  bool dragging_ = false;
  bool first_ = true;
};

/// A one-line (or multi-line) text entry. Selecting it (a click) starts editing; Return or a click elsewhere
/// ends it with end-edit.
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler, public IDeselectHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
  enum class LineType { SingleLine, MultiLineNewline };
  const std::string& text() const { return text_; }
  /// Sets the text (trimmed to the limit and the content type); value-changed runs when it changes.
  void text(std::string t);
  void SetTextWithoutNotify(std::string t);
  int characterLimit = 0;  ///< 0: no limit
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& e) override;
  void OnTextInput(const std::string& utf8) override;
  void OnKeyInput(const std::string& key) override;
  void OnDeselect() override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  std::string Filter(const std::string& in) const;
  void Show();
  std::string text_;
  bool focused_ = false;
};

/// A drop-down list: a caption showing the chosen option, and a list of options opened by a click.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::string image;  ///< sprite name, may be empty
  };
  std::vector<OptionData> options;
  Ref<Text> captionText;
  Ref<Image> captionImage;
  /// Height of one row of the opened list, in canvas units.
  float itemHeight = 40;
  int value() const { return value_; }
  /// Sets the value (clamped to the options); value-changed runs only when it changes.
  void value(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  UIEvent<int> onValueChanged;
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();
  void Show();
  void Hide();
  bool IsExpanded() const { return list_.get() != nullptr; }
  /// The opened list's object (none when closed), for tests and content styling.
  GameObject* listObject() const { return list_.get(); }
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnDisable() override { Hide(); }
  void OnCloned(const CloneMap& map) override;

 private:
  void Set(int v, bool notify);
  int value_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

/// Size hints a layout group reads instead of the graphic's own.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;

 protected:
  void OnEnable() override { detail::canvasLayoutDirty = true; }
  void OnDisable() override { detail::canvasLayoutDirty = true; }
};

/// Stacks its active children in a row or column, sized by their preferred sizes.
class LayoutGroup : public Component {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Padding padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  /// Places the children now (the layout step calls it every frame).
  virtual void Arrange() = 0;
  /// The total preferred size along each axis.
  virtual Vector2 PreferredSize() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
class VerticalLayoutGroup : public LayoutGroup {
 public:
  void Arrange() override;
  Vector2 PreferredSize() const override;
};
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  void Arrange() override;
  Vector2 PreferredSize() const override;
};

/// Sizes its rectangle to its layout group's (or graphic's) preferred size.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void Fit();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// The preferred size of a child for layouts (its LayoutElement, else its graphic, else its rectangle).
Vector2 LayoutPreferredSize(GameObject* go);

}  // namespace zoble::engine

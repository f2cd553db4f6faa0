#pragma once
// Canvases (overlay and camera space, sort order), the canvas scaler, canvas groups, rectangular masks,
// the graphic ray caster and the draw list the canvas pass fills.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Text.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace zoble::engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// The root of a UI tree. Overlay canvases are drawn over every camera, by sortingOrder; camera canvases
/// are drawn by their camera, with the camera's sprites, by sorting layer and order.
class Canvas : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void renderMode(RenderMode m) {
    if (m != renderMode_) detail::canvasLayoutDirty = true;
    renderMode_ = m;
  }
  /// The camera of a ScreenSpaceCamera canvas (a camera canvas without one draws as overlay).
  Camera* worldCamera() const { return worldCamera_; }
  void worldCamera(Camera* c) {
    if (c != worldCamera_) detail::canvasLayoutDirty = true;
    worldCamera_ = c;
  }
  float planeDistance() const { return planeDistance_; }
  void planeDistance(float d) {
    if (d != planeDistance_) detail::canvasLayoutDirty = true;
    planeDistance_ = d;
  }
  int sortingOrder() const { return sortingOrder_; }
  void sortingOrder(int o) { sortingOrder_ = o; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void sortingLayerName(std::string n) { sortingLayerName_ = std::move(n); }
  /// A nested canvas with overrideSorting draws by its own sortingOrder instead of inline.
  bool overrideSorting() const { return overrideSorting_; }
  void overrideSorting(bool v) { overrideSorting_ = v; }
  /// Screen pixels per canvas unit (set by the canvas scaler).
  float scaleFactor() const { return scaleFactor_; }
  void scaleFactor(float s) { scaleFactor_ = s > 0 ? s : 1; }
  bool isRootCanvas() const;
  /// The root canvas above this one (this when it is a root).
  Canvas* rootCanvas() const;

  /// Places a root canvas for the current screen: size, scale and place of its RectTransform (the
  /// layout step calls it).
  void UpdateRootPlacement();
  /// World point of the canvas tree to a screen point (pixels, y up).
  Vector2 WorldToScreen(Vector3 world) const;
  /// Screen point (pixels, y up) to a world point on the canvas plane.
  Vector3 ScreenToWorld(Vector2 screen) const;
  /// Whether the canvas draws through a camera (and which).
  Camera* DrawingCamera() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Camera* worldCamera_ = nullptr;
  float planeDistance_ = 100;
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
  bool overrideSorting_ = false;
  float scaleFactor_ = 1;
};

/// Sets its canvas's scale factor from the screen size.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  Vector2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0;  ///< 0 matches the width, 1 the height
  float scaleFactor = 1;         ///< for ConstantPixelSize
  /// The scale for a screen size.
  float ComputeScale(float screenWidth, float screenHeight) const;
  /// Applies the scale to the canvas now.
  void Apply();

 protected:
  void OnEnable() override {
    Apply();
    detail::canvasLayoutDirty = true;
  }
};

/// Fades, disables and makes transparent to pointers everything below it.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void alpha(float a) { alpha_ = Mathf::Clamp01(a); }
  bool interactable() const { return interactable_; }
  void interactable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void blocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void ignoreParentGroups(bool v) { ignoreParentGroups_ = v; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

/// Clips everything below it to its rectangle (drawing and pointer hits).
class RectMask2D : public Component {};
/// The same clipping; the graphic on the mask's object is drawn when showMaskGraphic.
class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

/// Makes the graphics of its canvas hittable by the event system.
class GraphicRaycaster : public Component {
 public:
  bool ignoreReversedGraphics = true;
  /// Hits blocked by this many... (unused: kept for the usual setting's name)
  int blockingObjects = 0;
};

/// What the canvas pass collects for one graphic, in the graphic's local space.
struct UIDrawItem {
  enum class Kind { Sprite, Texture, Text, Solid } kind = Kind::Solid;
  std::string sprite;
  std::shared_ptr<Texture2D> texture;
  std::string text;
  TextStyle style;       ///< for Text; sizes already in screen pixels
  Rect local;            ///< destination rectangle
  Rect uv{0, 0, 1, 1};   ///< source in texture shares, (0, 0) lower left
  /// Non-empty for filled shapes: a triangle fan (first point the centre) with matching uvs.
  std::vector<Vector2> fan;
  std::vector<Vector2> fanUv;
  Color color = Color::white();
  /// A piece of a sliced picture: drawn upright, its edges go to the nearest whole pixels, so pieces that
  /// share an edge meet exactly (each piece cut to whole pixels on its own leaves gaps between them).
  bool snapToPixels = false;
};

/// The items of one graphic (the canvas pass reads them and draws).
class UIDrawList {
 public:
  float screenScale = 1;  ///< screen pixels per local unit of the graphic being populated
  std::vector<UIDrawItem> items;
  void Add(UIDrawItem item) { items.push_back(std::move(item)); }
};

/// Sprite facts the UI needs without a device (size and nine-slice border from the sprite sheet).
struct SpriteInfo {
  float width = 64, height = 64;
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  float pixelsPerUnit = 1;
  bool known = false;
};
SpriteInfo GetSpriteInfo(const std::string& name);

}  // namespace zoble::engine

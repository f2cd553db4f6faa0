#pragma once
// The drawing device: SDL's software renderer on an off-screen surface of the logical canvas, shown on a
// window (letter-boxed, stretched when the window is of another size) or kept headless; or an accelerated
// SDL_Renderer on a window (letter-boxed logical canvas). Everything above it draws in logical canvas pixels
// (y down).
#include <SDL.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/WindowScaler.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteDesc.h"
#include "engine/render/Text.h"
#include "engine/render/Texture2D.h"

namespace zoble::engine {

/// The sprite name of the engine's own soft dot (particles without a sprite).
inline constexpr const char* kParticleDotSprite = "Engine/ParticleDot";

/// Which of SDL's renderers a window draws with.
enum class RendererChoice {
  Auto,         ///< the accelerated one, unless it is an OpenGL that draws on the processor
  Software,     ///< SDL's software renderer, writing straight to the window's own framebuffer
  Accelerated,  ///< the accelerated one whatever it is
};

/// Reads "auto", "software" or "accelerated" (any case); false for anything else.
bool ParseRendererChoice(std::string_view text, RendererChoice& out);
/// Whether an OpenGL renderer string (GL_RENDERER) names an implementation that rasterises on the
/// processor (llvmpipe, softpipe, swrast and the like). Through such a layer the accelerated renderer
/// costs more than SDL's own software renderer.
bool IsSoftwareGlRenderer(std::string_view glRenderer);

/// Whether the machine has a graphics device OpenGL could draw on: a DRM node (`dri/card*`,
/// `dri/renderD*`) or an NVIDIA device (`nvidia0`...) under `devDir`. Without one every OpenGL draws on
/// the processor, so there is no need to make one to find out (a software OpenGL costs some 80 MB to load).
bool HasGraphicsDevice(const std::string& devDir = "/dev");

/// What the accelerated renderer SDL offers turned out to be.
struct AcceleratedRendererInfo {
  bool available = false;  ///< one could be made
  std::string name;        ///< SDL's name of it ("opengl", "opengles2", "software")
  std::string gl;          ///< its GL_RENDERER when it draws through OpenGL
  std::string notAsked;    ///< why it was not made at all (then it counts as drawing on the processor)
  /// Whether drawing through it costs the processor more than SDL's own software renderer.
  bool DrawsOnProcessor() const { return !Reason().empty(); }
  /// Why it is not used ("" when it is fine).
  std::string Reason() const;
};

/// A texture owned by the device (made shared by it, so that a frame's drawing can hold what it drew).
struct DeviceTexture : std::enable_shared_from_this<DeviceTexture> {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  std::uint64_t id = NextId();  ///< unique in the process: caches keyed by it never mistake a new texture for a freed one
  bool opaque = false;   ///< every pixel fully opaque: drawn untinted in alpha it needs no blending
  bool uniform = false;  ///< every pixel the same colour (`colour`): drawn unturned it is a filled rectangle
  Rgba8 colour{};
  /// Its pixels can be read where the software renderer keeps them (SDL_LockTexture), so the device
  /// can draw it itself where that is quicker than SDL.
  bool readable = false;
  bool linear = true;  ///< stretched with the linear filter (else the nearest texel)
  ~DeviceTexture();
  static std::uint64_t NextId();
};

/// A rasterised sprite ready to draw: its texture, the pixel rectangle, pivot, scale and nine-slice border.
struct SpriteAsset {
  std::string name;
  std::shared_ptr<DeviceTexture> texture;
  int width = 0, height = 0;
  float pivotX = 0.5f, pivotY = 0.5f;  ///< share from the left and from the bottom
  float pixelsPerUnit = 1;
  int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  bool placeholder = false;  ///< drawn because no description had this name
  std::uint64_t version = 0;  ///< the sheet's version of the description it was made from
  std::uint64_t lastDrawn = 0;  ///< the device's frame count when it was last asked for
};

/// Vertex for textured or coloured triangles in canvas pixels.
struct DrawVertex {
  float x, y;
  float u, v;
  Rgba8 colour;
};

class RenderDevice {
 public:
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  /// A device drawing with the software renderer into an off-screen surface of the logical size, of the
  /// pixel format of a window's framebuffer, so that it shows what a window shows, pixel for pixel.
  /// Needs no display; nullptr only when SDL cannot make a surface.
  static std::unique_ptr<RenderDevice> CreateHeadless(int logicalWidth = 720, int logicalHeight = 1280);
  /// A device on a resizable window; the logical canvas is scaled into it with letter-boxing. The renderer
  /// is picked by `choice` and the pick is logged (once: one window per process). The software renderer
  /// draws the canvas at its own size, as headless, and the device stretches it onto the window.
  /// `forcedBy` names what forced a choice other than Auto, for that line. nullptr (with a log line) when
  /// no window can be opened.
  /// With Auto, `known` (from ProbeAccelerated) saves making the accelerated renderer only to drop it.
  static std::unique_ptr<RenderDevice> CreateWindowed(const std::string& title, int windowWidth, int windowHeight,
                                                      int logicalWidth = 720, int logicalHeight = 1280,
                                                      RendererChoice choice = RendererChoice::Auto,
                                                      const std::string& forcedBy = {},
                                                      const AcceleratedRendererInfo* known = nullptr);
  /// Makes the accelerated renderer in a child process and says what it is, so that this process never
  /// loads an OpenGL driver it will not use (a software one keeps tens of megabytes after its context
  /// is gone). Call before SDL's video starts in this process; nullopt when it cannot ask (then
  /// CreateWindowed finds out by itself). A child that hangs past the timeout or dies counts as no
  /// accelerated renderer.
  static std::optional<AcceleratedRendererInfo> ProbeAccelerated(int timeoutMs = 10000);

  bool IsHeadless() const { return window_ == nullptr; }
  /// Whether drawing goes through SDL's software renderer (always headless).
  bool IsSoftware() const { return software_; }
  /// Output pixels per drawing unit: the accelerated window's scale of the logical canvas; 1 where the
  /// canvas is drawn at its own size (headless, and the software renderer's canvas on a window).
  SDL_FPoint OutputScale() const;
  /// Whether the device itself stretches its canvas onto the window, which then reports pointer
  /// positions in its own pixels, not the canvas's (SDL maps them only for a renderer on the window).
  bool ShowsCanvasOnWindow() const { return window_ && surface_; }
  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }
  int Width() const { return logicalW_; }
  int Height() const { return logicalH_; }

  /// Clears the canvas (and the letter-box bars to black).
  void BeginFrame(Rgba8 clear);
  /// Shows the frame on the window (nothing when headless).
  void Present();
  /// The current frame as an opaque RGBA image: headless of the logical size; on a window, the canvas's
  /// letter-boxed area as the window shows it, at the window's pixels.
  Bitmap ReadPixels();
  /// Writes the current frame (what ReadPixels gives) as a PNG file; headless, row by row from the
  /// surface, with no copy of the whole frame. False (and a log line) when it cannot.
  bool WriteFramePng(const std::string& path);

  /// Limits drawing to a canvas rectangle; an empty rectangle (w <= 0) draws nothing until ClearClip.
  void SetClip(const SDL_Rect& r);
  void ClearClip();

  /// The sprite of a name, rasterised on first use from the sprite sheet; a placeholder (logged once per
  /// name) when the sheet has no such description. Sprites whose pixels are equal share one texture,
  /// and a sprite not drawn for a while (its screen has gone) is released, to be made again if drawn.
  const SpriteAsset& Sprite(const std::string& name);
  /// Rasterises every registered sprite now, so no frame pays for it later (tools and benchmarks).
  void PrepareAllSprites();
  /// How many sprites have a texture now, how many textures they share, and their bytes of pixels.
  size_t SpriteCount() const { return sprites_.size(); }
  size_t SpriteTextureCount() const;
  size_t SpriteBytes() const;
  /// A texture made from an image (raw images, masks). The device keeps nothing of it but the texture.
  std::shared_ptr<DeviceTexture> MakeTexture(const Bitmap& image, bool linear = true);

  /// The device texture of a run-time picture, re-uploaded when its pixels were applied again.
  std::shared_ptr<DeviceTexture> TextureFor(const Texture2D& t);

  /// Draws part of a texture into a canvas rectangle, rotated clockwise by angle degrees around
  /// (cx, cy) relative to the rectangle's corner, optionally mirrored, tinted and faded.
  void DrawTexture(const DeviceTexture& tex, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                   SDL_FPoint centre, bool flipX, bool flipY, Rgba8 tint);
  /// Draws triangles (texture may be null for plain colour).
  void DrawTriangles(const DeviceTexture* tex, const std::vector<DrawVertex>& verts,
                     const std::vector<int>& indices);
  void FillRect(const SDL_FRect& r, Rgba8 c);

  /// Frames whose first drawing repeated the frame before's, so that it was not drawn again but put back
  /// from a copy kept of it (see Submit), and the copies of the surface taken for that.
  size_t ReplayedFrames() const { return replayedFrames_; }
  size_t Snapshots() const { return snapshots_; }
  /// Frames drawn only where they differ from the frame before: inside the rectangles around the steps
  /// that changed, the frame's steps are drawn again; elsewhere the surface keeps the frame before.
  size_t PatchedFrames() const { return patchedFrames_; }
  /// Whether frames are compared with the frame before to draw only what changed (on by default). Off,
  /// every frame is drawn whole, as a reference for what the short cuts must give.
  void SetReplay(bool on) { replayAllowed_ = on; }

  /// Bytes of the pictures kept at the size they are drawn (see DrawTexture).
  size_t ScaledBytes() const { return scaledBytes_; }
  /// How many pictures are kept at their drawn size.
  size_t ScaledCount() const { return scaled_.size(); }

  /// Text rendered and cached as a texture. The cache keeps the texts drawn lately up to a byte limit,
  /// dropping the least recently drawn first (never one drawn this frame), and drops texts not drawn
  /// for a while: a screen of ever new texts (a rising score) costs a bounded amount. A text drawn in
  /// a few frames only goes soon after: the sizes a text passes through while it scales in.
  struct TextEntry {
    std::shared_ptr<DeviceTexture> texture;
    TextImage meta;
    std::uint64_t firstUsed = 0, lastUsed = 0;
    size_t bytes = 0;
  };
  const TextEntry& Text(const std::string& text, const TextStyle& style);
  /// Frames counted for the text cache's ageing.
  void EndFrame();
  size_t TextCacheSize() const { return textIndex_.size(); }
  /// Bytes of pixels the cached texts hold.
  size_t TextCacheBytes() const { return textBytes_; }
  /// The text cache's byte limit (default 4 MB).
  void TextCacheLimit(size_t bytes) { textLimit_ = bytes; }
  size_t TextCacheLimit() const { return textLimit_; }

 private:
  RenderDevice() = default;
  void SetupRenderer();
  // One drawing step of a frame, as the software renderer is to make it. A frame's steps are kept and
  // drawn when the frame is shown or read, compared with the frame before's. Where the surface still
  // shows the frame before and little changed, only the rectangles around the changed steps are drawn
  // again (DrawChanges). Otherwise the surface is put back from a copy taken where the frame before
  // departed from its own predecessor, if that lies before this frame's first change, and the steps
  // after it are drawn. So an unchanging level under a popup is not drawn again at every frame, nor the
  // board and panel around falling pieces; the pixels are those drawing the whole frame gives.
  struct DrawCmd {
    enum class Kind : std::uint8_t { Clear, Copy, Geometry, Fill } kind = Kind::Fill;
    bool clipped = false;
    bool unique = false;  ///< never equal to another: its texture is not held by the step
    SDL_Rect clip{};
    std::shared_ptr<const DeviceTexture> hold;
    const DeviceTexture* tex = nullptr;
    std::uint64_t texId = 0;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint centre{};
    int flip = 0;
    Rgba8 colour{};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    double cost = 0;  ///< rough drawing cost of the steps up to and with this one, in screens of pixels
    double weight = 0;  ///< its own cost per screen of pixels it covers
    SDL_Rect box{};     ///< the surface pixels it may change (w == 0: none)
    SDL_Rect cover{};   ///< pixels it surely makes opaque, whatever lay under them (w == 0: none)
    /// Drawn with a smaller clip it changes the pixels inside that clip exactly as drawn whole (fills
    /// and copies at the picture's own size); others must be drawn whole.
    bool exact = false;
    std::uint64_t key = 0;  ///< a hash of what operator== compares, to tell most steps apart at once
    bool operator==(const DrawCmd& o) const;
  };
  void Submit(DrawCmd cmd);
  /// Draws a step; `within`, when given, clips it further to that rectangle.
  void Execute(const DrawCmd& cmd, const SDL_Rect* within = nullptr);
  // A window showing the canvas: the canvas pixels changed since they were last put on the window
  // surface (kept as a few rectangles), and the window pixels put there but not yet shown.
  std::vector<SDL_Rect> changed_, unshown_;
  bool changedAll_ = true, unshownAll_ = false;
  SDL_Surface* shownSurface_ = nullptr;
  int shownW_ = 0, shownH_ = 0;
  WindowScaler scaler_;
  std::vector<std::uint32_t> outScratch_;  ///< stretched pixels on their way to a window of another format
  void Changed(const SDL_Rect& r);
  void ChangedAll() { changedAll_ = true; }
  /// Puts the canvas where it changed onto the window's surface (the whole of it once the window
  /// changed); the window pixels written are shown by ShowOnWindow.
  void ComposeOnWindow();
  void ShowOnWindow();
  /// Sets the box, exactness, cost and key of a step.
  void Measure(DrawCmd& cmd) const;
  /// Draws the frame only where it differs from the frame before, when that is cheaper than drawing
  /// it from the copy of the surface; false when it is not (nothing is drawn then).
  bool DrawChanges(size_t first);
  void ApplyClip(bool clipped, const SDL_Rect& clip);
  /// Brings the surface to what the frame's first `count` steps draw (they are not drawn yet).
  void Materialise(size_t count);
  /// Takes, keeps or drops the copy of the surface where the frame departs from the frame before.
  void KeepSnapshotAt(size_t at);
  void EndFrameSteps();
  /// Draws every step not drawn yet (before the surface is read or shown).
  void FlushSteps();
  /// Whether the surface can be kept and put back as it is (one to one onto the canvas, 32-bit pixels).
  bool CanReplay();
  void TakeSnapshot(size_t at);
  bool RestoreSnapshot();
  void DropReplay();
  std::vector<DrawCmd> prevSteps_, steps_;
  bool replay_ = false;      ///< this frame's steps are compared with the frame before's
  bool deferring_ = false;   ///< the steps so far repeat the frame before's and are not drawn yet
  bool surfaceIsPrev_ = false;  ///< the surface still shows the frame before's last step
  /// A window's surface may have been made anew (a resize and the like) since the last frame.
  bool windowChanged_ = false;
  bool watching_ = false;
  static int WatchWindow(void* device, SDL_Event* event);
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t snapAt_ = kNone;    ///< the snapshot shows the surface after this many of prevSteps_
  std::vector<std::uint8_t> snap_;
  SDL_Surface* snapSurface_ = nullptr;
  int snapW_ = 0, snapH_ = 0, snapPitch_ = 0;
  size_t replayedFrames_ = 0, snapshots_ = 0, patchedFrames_ = 0;
  bool replayAllowed_ = true;
  bool execClipKnown_ = false;
  bool execClipped_ = false;
  SDL_Rect execClip_{};
  void ExecClear(Rgba8 c);
  void ExecCopy(const DrawCmd& c, bool clipped, const SDL_Rect& clip);
  /// Draws an unturned copy itself where SDL is slow at it, to SDL's pixels: a tinted or faded picture
  /// blended at its size, and a stretched one (stretched whole by SDL into a scratch picture, then
  /// copied). False when SDL must draw it.
  bool FastCopy(const DrawCmd& c, bool clipped, const SDL_Rect& clip);
  /// Whether SDL would stretch the whole of a stretched copy and then cut it to the clip (so that any
  /// smaller clip only cuts it further), and the device does so itself.
  bool StretchesWhole(const DrawCmd& c) const;
  bool StretchesWhole(const SDL_FRect& dst, bool clipped, const SDL_Rect& clip) const;
  /// The surface the software renderer draws into when the canvas maps one to one onto it, its queued
  /// drawing done (nullptr otherwise).
  SDL_Surface* OneToOneSurface();
  std::vector<Uint32> scratch_;  ///< a stretched picture on its way to the surface
  void ExecFill(const SDL_FRect& r, Rgba8 c, bool clipped, const SDL_Rect& clip);
  /// How a texture is drawn with a tint: unblended when nothing under it can show.
  SDL_BlendMode BlendFor(const DeviceTexture& tex, Rgba8 tint) const;
  /// Blends a filled rectangle straight into the software renderer's surface (false when it cannot).
  bool BlendFill(const SDL_FRect& r, Rgba8 c, bool clipped, const SDL_Rect& clip);
  /// The surface the software renderer draws into (nullptr for an accelerated one).
  SDL_Surface* TargetSurface();
  void DrawHugeTexture(const DeviceTexture& tex, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                       SDL_FPoint centre, bool flipX, bool flipY, Rgba8 tint);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  bool software_ = true;
  int logicalW_ = 720, logicalH_ = 1280;
  std::unordered_map<std::string, SpriteAsset> sprites_;
  std::uint64_t sheetGeneration_ = 0;
  // Sprite textures by their pixels (size and two hashes of the bytes), so that equal pictures share one.
  struct PixelsKey {
    int width, height;
    std::uint64_t a, b;
    bool operator<(const PixelsKey& o) const { return std::tie(width, height, a, b) < std::tie(o.width, o.height, o.a, o.b); }
  };
  std::map<PixelsKey, std::weak_ptr<DeviceTexture>> spriteTextures_;
  struct PixelsHash {
    std::uint64_t a = 14695981039346656037ull, b = 0x9E3779B97F4A7C15ull;
    void Add(const std::uint8_t* p, size_t n);
  };
  /// The texture already made of the same pixels, or `made`.
  std::shared_ptr<DeviceTexture> SharedSpriteTexture(std::shared_ptr<DeviceTexture> made, const PixelsHash& hash);
  /// A texture to fill (all opaque and one colour until rows say otherwise).
  std::shared_ptr<DeviceTexture> NewTexture(int width, int height, bool linear);
  /// Puts rows `y0` .. `y0 + rows - 1` of straight-alpha RGBA pixels into the texture.
  void FillTextureRows(DeviceTexture& t, int y0, int rows, const std::uint8_t* rgba);
  void ReleaseSprites();
  struct TextKey {
    std::string text;
    TextStyle style;
    bool operator<(const TextKey& o) const { return text != o.text ? text < o.text : style < o.style; }
  };
  // Most recently drawn first; the index finds an entry by text and style.
  using TextList = std::list<std::pair<TextKey, TextEntry>>;
  TextList textLru_;
  std::map<TextKey, TextList::iterator> textIndex_;
  size_t textBytes_ = 0;
  size_t textLimit_ = 4u << 20;
  void DropText(TextList::iterator it);
  // Pictures drawn at another size than their own, kept stretched to that size: the software renderer
  // otherwise stretches them into a fresh buffer at every draw. Made when the same picture is drawn at
  // the same size in three frames running, so a picture that grows or shrinks is not kept, nor are the
  // sizes that several growing in turn pass through.
  struct ScaledKey {
    std::uint64_t texture;
    int sx, sy, sw, sh, w, h;
    bool operator<(const ScaledKey& o) const {
      return std::tie(texture, sx, sy, sw, sh, w, h) < std::tie(o.texture, o.sx, o.sy, o.sw, o.sh, o.w, o.h);
    }
  };
  struct ScaledEntry {
    std::shared_ptr<DeviceTexture> texture;  ///< null until made
    std::uint64_t lastUsed = 0;  ///< frame counted from 1, so that 0 means never drawn
    int frames = 0;              ///< frames running in which it was drawn at this size
    size_t bytes = 0;
  };
  std::map<ScaledKey, ScaledEntry> scaled_;
  size_t scaledBytes_ = 0;
  std::shared_ptr<DeviceTexture> Scaled(const DeviceTexture& tex, const SDL_Rect& src, int w, int h);
  std::uint64_t frame_ = 0;
  std::map<const Texture2D*, std::pair<std::uint64_t, std::shared_ptr<DeviceTexture>>> runtime_;
  bool clipEmpty_ = false;
  bool clipped_ = false;
  SDL_Rect clip_{};
};

}  // namespace zoble::engine

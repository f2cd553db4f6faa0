#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine/Log.h"
#include "engine/render/SpriteRaster.h"

namespace zoble::engine {

namespace {
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
// The off-screen surface stands in for a window's framebuffer, which has no alpha channel: drawn on
// one with alpha, SDL's blender would store its own rounding of the destination alpha (a few levels
// under opaque), and screenshots taken headless would not be those of a window.
constexpr Uint32 kScreenFormat = SDL_PIXELFORMAT_RGB888;
// Text textures not drawn for this many frames are freed.
constexpr std::uint64_t kTextMaxAge = 120;
// Sprite textures not drawn for this many frames are released (their screen has gone).
constexpr std::uint64_t kSpriteMaxAge = 300;
// Text textures drawn only in a short run of frames (a size a text passes through as it scales) are
// freed when not drawn for the second number of frames.
constexpr std::uint64_t kTextBriefFrames = 4, kTextBriefMaxAge = 8;
// Pictures kept at their drawn size: made once drawn at that size in this many frames running, dropped
// when not drawn for this many frames, and all of them together kept under the byte limit (the one
// drawn longest ago making room for a new one).
constexpr std::uint64_t kScaledMaxAge = 60;
constexpr size_t kScaledLimit = 6u << 20;
constexpr int kScaledAfterFrames = 3;
// A copy of the surface is taken where a frame departs from the frame before once the steps before
// that point cost this much (in screens of blended pixels; a copy costs about a third of one), and moved
// further on when the steps between the two points cost at least the second figure.
constexpr double kSnapMin = 1.0, kSnapGain = 0.5;
// Drawing a frame only where it changed: beyond this many steps added or gone it is drawn whole; two
// rectangles to draw again are drawn as one when that adds at most this many pixels; the fixed cost
// of a step drawn in a rectangle, and of putting the copy of the surface back, in screens.
constexpr int kMaxEdits = 400;
constexpr long long kMergeSlack = 64 * 64;
constexpr double kStepCost = 0.001, kRestoreCost = 0.3;
// The largest picture the device stretches itself (into its scratch picture, kept for the next).
constexpr long long kScratchPixels = 512 * 512;

// Adds r to a list of rectangles to draw or show again: rectangles that meet, or that joined would
// add at most slack pixels, are kept as one.
void MergeInto(std::vector<SDL_Rect>& rects, SDL_Rect r, long long slack) {
  const auto area = [](const SDL_Rect& a) { return static_cast<long long>(a.w) * a.h; };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size(); ++i) {
      SDL_Rect u;
      SDL_UnionRect(&rects[i], &r, &u);
      if (SDL_HasIntersection(&rects[i], &r) || area(u) <= area(rects[i]) + area(r) + slack) {
        r = u;
        rects[i] = rects.back();
        rects.pop_back();
        merged = true;
        break;
      }
    }
  }
  rects.push_back(r);
}

void LogOnce(const std::string& key, const std::string& msg) {
  static std::set<std::string> seen;
  if (seen.insert(key).second) Debug::LogWarning(msg);
}
}  // namespace

std::uint64_t DeviceTexture::NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

DeviceTexture::~DeviceTexture() {
  if (texture) SDL_DestroyTexture(texture);
}

RenderDevice::~RenderDevice() {
  if (watching_) SDL_DelEventWatch(WatchWindow, this);
  steps_.clear();
  prevSteps_.clear();
  textIndex_.clear();
  textLru_.clear();
  scaled_.clear();
  sprites_.clear();
  spriteTextures_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

SDL_FPoint RenderDevice::OutputScale() const {
  float sx = 1, sy = 1;
  if (renderer_) SDL_RenderGetScale(renderer_, &sx, &sy);
  return {sx > 0 ? sx : 1, sy > 0 ? sy : 1};
}

void RenderDevice::SetupRenderer() {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetLogicalSize(renderer_, logicalW_, logicalH_);
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int w, int h) {
  std::unique_ptr<RenderDevice> d(new RenderDevice());
  d->logicalW_ = w;
  d->logicalH_ = h;
  d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kScreenFormat);
  if (!d->surface_) {
    Debug::LogError(std::string("cannot create off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
  if (!d->renderer_) {
    Debug::LogError(std::string("cannot create software renderer: ") + SDL_GetError());
    return nullptr;
  }
  d->SetupRenderer();
  return d;
}

bool ParseRendererChoice(std::string_view text, RendererChoice& out) {
  std::string t(text);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "auto") out = RendererChoice::Auto;
  else if (t == "software") out = RendererChoice::Software;
  else if (t == "accelerated") out = RendererChoice::Accelerated;
  else return false;
  return true;
}

bool IsSoftwareGlRenderer(std::string_view glRenderer) {
  std::string t(glRenderer);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe",
                           "software renderer", "gdi generic", "basic render driver"})
    if (t.find(name) != std::string::npos) return true;
  return false;
}

namespace {

// The GL_RENDERER string of the current OpenGL context ("" without one).
std::string CurrentGlRenderer() {
  if (!SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  return name ? reinterpret_cast<const char*>(name) : std::string();
}

SDL_Window* OpenWindow(const std::string& title, int ww, int wh) {
  // Hidden until its renderer is chosen: a window replaced after a rejected renderer never shows.
  return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
}

}  // namespace

bool HasGraphicsDevice(const std::string& devDir) {
  std::error_code ec;
  const auto starts = [](const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; };
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(devDir) / "dri", ec)) {
    const std::string name = e.path().filename().string();
    if (starts(name, "card") || starts(name, "renderD")) return true;
  }
  ec.clear();
  for (const auto& e : std::filesystem::directory_iterator(devDir, ec)) {
    const std::string name = e.path().filename().string();
    if (starts(name, "nvidia") && name.size() > 6 && std::isdigit(static_cast<unsigned char>(name[6]))) return true;
  }
  return false;
}

std::string AcceleratedRendererInfo::Reason() const {
  if (!notAsked.empty()) return notAsked;
  if (!available) return "no accelerated renderer could be made";
  if (name == "software") return "SDL offers no accelerated renderer";
  if (IsSoftwareGlRenderer(gl)) return "the accelerated renderer's OpenGL is " + gl + ", which draws on the processor";
  return {};
}

std::optional<AcceleratedRendererInfo> RenderDevice::ProbeAccelerated(int timeoutMs) {
  // The child must open its own display connection: once video is up here it would share this one.
  if (SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    close(fds[0]);
    std::string out = "0\n";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
      SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
      SDL_RendererInfo info{};
      if (r && SDL_GetRendererInfo(r, &info) == 0)
        out = std::string("1\n") + (info.name ? info.name : "") + "\n" + CurrentGlRenderer();
    }
    for (size_t done = 0; done < out.size();) {
      const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);  // nothing of this process's own state may be torn down twice
  }
  close(fds[1]);
  std::string reply;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool timedOut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timedOut = ready == 0;
      break;
    }
    char buf[256];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    reply.append(buf, static_cast<size_t>(n));
    if (reply.size() > 4096) break;
  }
  close(fds[0]);
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that hung or died while making the renderer says this process should not make it either.
  AcceleratedRendererInfo info;
  if (reply.rfind("1\n", 0) == 0) {
    info.available = true;
    const size_t nl = reply.find('\n', 2);
    info.name = reply.substr(2, nl == std::string::npos ? std::string::npos : nl - 2);
    if (nl != std::string::npos) info.gl = reply.substr(nl + 1);
  }
  return info;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(const std::string& title, int ww, int wh, int lw, int lh,
                                                           RendererChoice choice, const std::string& forcedBy,
                                                           const AcceleratedRendererInfo* known) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Debug::LogError(std::string("no display: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<RenderDevice> d(new RenderDevice());
  d->logicalW_ = lw;
  d->logicalH_ = lh;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  bool software = choice == RendererChoice::Software;
  std::string why = software ? (forcedBy.empty() ? std::string("asked for") : forcedBy) : std::string();
  if (choice == RendererChoice::Auto && known && known->DrawsOnProcessor()) {
    software = true;
    why = known->Reason();
  }
  d->window_ = OpenWindow(title, ww, wh);
  if (!d->window_) {
    Debug::LogError(std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  if (!software) {
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED);
    AcceleratedRendererInfo seen;
    SDL_RendererInfo info{};
    if (d->renderer_ && SDL_GetRendererInfo(d->renderer_, &info) == 0) {
      seen.available = true;
      seen.name = info.name ? info.name : "";
      seen.gl = CurrentGlRenderer();
    }
    if (choice == RendererChoice::Auto && seen.DrawsOnProcessor()) {
      software = true;
      why = seen.Reason();
    } else if (!d->renderer_) {
      software = true;
      why = std::string("no accelerated renderer: ") + SDL_GetError();
    }
    if (software) {
      // Made again without the OpenGL the rejected renderer put on it.
      if (d->renderer_) SDL_DestroyRenderer(d->renderer_);
      d->renderer_ = nullptr;
      SDL_DestroyWindow(d->window_);
      d->window_ = OpenWindow(title, ww, wh);
      if (!d->window_) {
        Debug::LogError(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
      }
    } else {
      d->software_ = seen.name == "software";
      Debug::Log("drawing with SDL's " + seen.name + " renderer" + (seen.gl.empty() ? "" : " on " + seen.gl) +
                 (forcedBy.empty() ? "" : " (" + forcedBy + ")"));
    }
  }
  if (software) {
    // The software renderer draws the canvas at its own size, as headless, into a surface of the
    // window's framebuffer format; the device puts it on the window's own framebuffer, stretched when
    // the window is of another size. Drawn straight at the window's scale, SDL would stretch every
    // picture at every frame, and a frame that repeats the one before could not be put back from a
    // copy. SDL's default would put the framebuffer on a texture of an accelerated renderer, the
    // cost avoided here.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, lw, lh, 32, kScreenFormat);
    if (!d->surface_) {
      Debug::LogError(std::string("cannot create the canvas surface: ") + SDL_GetError());
      return nullptr;
    }
    d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
    d->software_ = true;
    if (d->renderer_ && !SDL_GetWindowSurface(d->window_)) {
      Debug::LogError(std::string("the window has no framebuffer to show the canvas on: ") + SDL_GetError());
      return nullptr;
    }
    if (d->renderer_) Debug::Log("drawing with SDL's software renderer (" + why + ")");
  }
  if (!d->renderer_) {
    Debug::LogError(std::string("cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  d->SetupRenderer();
  if (d->surface_) {
    // The window's surface keeps the canvas put there last until SDL makes it anew, as it does when
    // the window changes: then the whole canvas goes on it again.
    SDL_AddEventWatch(WatchWindow, d.get());
    d->watching_ = true;
  }
  SDL_ShowWindow(d->window_);
  return d;
}

int RenderDevice::WatchWindow(void* device, SDL_Event* event) {
  auto* d = static_cast<RenderDevice*>(device);
  if (event->type == SDL_WINDOWEVENT && d->window_ && event->window.windowID == SDL_GetWindowID(d->window_))
    d->windowChanged_ = true;
  return 0;
}

void RenderDevice::BeginFrame(Rgba8 c) {
  ClearClip();
  if (replay_) EndFrameSteps();  // the frame before was not ended
  if (windowChanged_ && !surface_) {
    surfaceIsPrev_ = false;
    windowChanged_ = false;
  }
  execClipKnown_ = false;
  replay_ = replayAllowed_ && CanReplay();
  if (!replay_) DropReplay();
  deferring_ = replay_;
  DrawCmd cmd;
  cmd.kind = DrawCmd::Kind::Clear;
  cmd.colour = c;
  Submit(std::move(cmd));
}

void RenderDevice::ExecClear(Rgba8 c) {
  // One fill for the whole output: in a window the letter-box bars take the same colour as the canvas
  // would, so they are filled black first only when the canvas colour is not black.
  if (window_ && !surface_ && (c.r | c.g | c.b) != 0) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_FRect all{0, 0, static_cast<float>(logicalW_), static_cast<float>(logicalH_)};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &all);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
}

void RenderDevice::Present() {
  FlushSteps();
  if (ShowsCanvasOnWindow()) ShowOnWindow();
  else if (window_) SDL_RenderPresent(renderer_);
  else SDL_RenderFlush(renderer_);
}

void RenderDevice::Changed(const SDL_Rect& r) {
  if (changedAll_ || !surface_ || r.w <= 0 || r.h <= 0) return;
  // Rectangles that meet, or nearly, are kept as one; past a handful, all of them are.
  constexpr long long kSlack = 32 * 32;
  constexpr size_t kMost = 12;
  MergeInto(changed_, r, kSlack);
  if (changed_.size() > kMost) {
    SDL_Rect all = changed_[0];
    for (const SDL_Rect& c : changed_) SDL_UnionRect(&all, &c, &all);
    changed_.assign(1, all);
  }
}

void RenderDevice::ComposeOnWindow() {
  if (!ShowsCanvasOnWindow()) return;
  SDL_RenderFlush(renderer_);
  SDL_Surface* out = SDL_GetWindowSurface(window_);
  if (!out || !out->pixels || !out->format) return;
  const bool whole = changedAll_ || windowChanged_ || out != shownSurface_ || out->w != shownW_ || out->h != shownH_;
  windowChanged_ = false;
  shownSurface_ = out;
  shownW_ = out->w;
  shownH_ = out->h;
  const SDL_Rect view = CanvasViewport(out->w, out->h, logicalW_, logicalH_);
  const bool oneToOne = view.w == logicalW_ && view.h == logicalH_;
  if (whole) {
    changed_.assign(1, SDL_Rect{0, 0, logicalW_, logicalH_});
    changedAll_ = false;
    unshown_.clear();
    unshownAll_ = true;
    if (view.w < out->w || view.h < out->h) SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
  }
  if (changed_.empty() || view.w <= 0 || view.h <= 0) return;
  if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return;
  if (!oneToOne) scaler_.Resize(logicalW_, logicalH_, view.w, view.h);
  // The stretched pixels go straight onto a surface of the canvas's format, else through a scratch
  // picture converted on the way.
  const bool direct = out->format->format == surface_->format->format;
  const auto* canvas = static_cast<const std::uint8_t*>(surface_->pixels);
  auto* window = static_cast<std::uint8_t*>(out->pixels);
  for (const SDL_Rect& c : changed_) {
    SDL_Rect part;  // in the canvas's area of the window
    if (oneToOne) {
      const SDL_Rect all{0, 0, logicalW_, logicalH_};
      if (!SDL_IntersectRect(&c, &all, &part)) continue;
      SDL_ConvertPixels(part.w, part.h, surface_->format->format, canvas + static_cast<ptrdiff_t>(part.y) * surface_->pitch + part.x * 4,
                        surface_->pitch, out->format->format,
                        window + static_cast<ptrdiff_t>(part.y + view.y) * out->pitch + (part.x + view.x) * out->format->BytesPerPixel,
                        out->pitch);
    } else {
      part = scaler_.Covering(c);
      if (part.w <= 0) continue;
      std::uint8_t* at = window + static_cast<ptrdiff_t>(part.y + view.y) * out->pitch + (part.x + view.x) * out->format->BytesPerPixel;
      if (direct) {
        scaler_.Scale(reinterpret_cast<const std::uint32_t*>(canvas), surface_->pitch, reinterpret_cast<std::uint32_t*>(at), out->pitch, part);
      } else {
        outScratch_.resize(static_cast<size_t>(part.w) * static_cast<size_t>(part.h));
        scaler_.Scale(reinterpret_cast<const std::uint32_t*>(canvas), surface_->pitch, outScratch_.data(), part.w * 4, part);
        SDL_ConvertPixels(part.w, part.h, surface_->format->format, outScratch_.data(), part.w * 4, out->format->format, at,
                          out->pitch);
      }
    }
    if (!unshownAll_) unshown_.push_back(SDL_Rect{part.x + view.x, part.y + view.y, part.w, part.h});
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  changed_.clear();
}

void RenderDevice::ShowOnWindow() {
  ComposeOnWindow();
  if (unshownAll_) SDL_UpdateWindowSurface(window_);
  else if (!unshown_.empty()) SDL_UpdateWindowSurfaceRects(window_, unshown_.data(), static_cast<int>(unshown_.size()));
  unshown_.clear();
  unshownAll_ = false;
}

void RenderDevice::EndFrameSteps() {
  FlushSteps();
  if (replay_) {
    prevSteps_.swap(steps_);
    surfaceIsPrev_ = surface_ != nullptr || (window_ && software_ && !windowChanged_);
  }
  steps_.clear();
  replay_ = deferring_ = false;
}

void RenderDevice::EndFrame() {
  EndFrameSteps();
  ++frame_;
  // Run-time pictures are keyed by address: drop entries whose picture may be gone after a while.
  if (runtime_.size() > 64) runtime_.clear();
  while (!textLru_.empty() && frame_ - textLru_.back().second.lastUsed > kTextMaxAge) DropText(std::prev(textLru_.end()));
  if (frame_ % 4 == 0) {
    for (auto it = textLru_.begin(); it != textLru_.end();) {
      const TextEntry& e = it->second;
      const auto here = it++;
      if (e.lastUsed - e.firstUsed < kTextBriefFrames && frame_ - e.lastUsed > kTextBriefMaxAge) DropText(here);
    }
  }
  if (frame_ % 60 == 0) ReleaseSprites();
  if (frame_ % 16 == 0) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
      if (frame_ + 1 - it->second.lastUsed > kScaledMaxAge) {
        scaledBytes_ -= it->second.bytes;
        it = scaled_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

Bitmap RenderDevice::ReadPixels() {
  Bitmap img;
  FlushSteps();
  SDL_RenderFlush(renderer_);
  if (ShowsCanvasOnWindow()) {
    // What the window shows of the canvas: its area of the window's surface, brought up to date.
    ComposeOnWindow();
    SDL_Surface* out = shownSurface_;
    if (!out) return img;
    const SDL_Rect view = CanvasViewport(out->w, out->h, logicalW_, logicalH_);
    if (view.w <= 0 || view.h <= 0 || (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0)) return img;
    img.width = view.w;
    img.height = view.h;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    SDL_ConvertPixels(view.w, view.h, out->format->format,
                      static_cast<const std::uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(view.y) * out->pitch + view.x * out->format->BytesPerPixel,
                      out->pitch, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    return img;
  }
  if (surface_) {
    img.width = surface_->w;
    img.height = surface_->h;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    SDL_ConvertPixels(img.width, img.height, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4);
    return img;
  }
  // On a window: the letter-boxed canvas area of the output, at the output's resolution.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  float scale = std::min(static_cast<float>(ow) / logicalW_, static_cast<float>(oh) / logicalH_);
  SDL_Rect r;
  r.w = std::max(1, static_cast<int>(logicalW_ * scale));
  r.h = std::max(1, static_cast<int>(logicalH_ * scale));
  r.x = (ow - r.w) / 2;
  r.y = (oh - r.h) / 2;
  SDL_Rect saved;
  SDL_RenderGetViewport(renderer_, &saved);
  float sx, sy;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  // Read in output pixels: drop the logical scaling for the read, then restore it.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_RenderSetViewport(renderer_, nullptr);
  img.width = r.w;
  img.height = r.h;
  img.rgba.resize(static_cast<size_t>(r.w) * r.h * 4);
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), r.w * 4) != 0) img = Bitmap{};
  SDL_RenderSetLogicalSize(renderer_, logicalW_, logicalH_);
  execClipKnown_ = false;
  return img;
}

bool RenderDevice::WriteFramePng(const std::string& path) {
  if (!surface_ || window_) return WritePng(path, ReadPixels());
  FlushSteps();
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return WritePng(path, ReadPixels());
  SDL_Surface* s = surface_;
  const bool ok = WritePng(path, s->w, s->h, [s](int y, std::uint8_t* rgba) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    return SDL_ConvertPixels(s->w, 1, s->format->format, row, s->pitch, SDL_PIXELFORMAT_RGBA32, rgba, s->w * 4) == 0;
  });
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return ok;
}

void RenderDevice::SetClip(const SDL_Rect& r) {
  clipEmpty_ = r.w <= 0 || r.h <= 0;
  clipped_ = !clipEmpty_;
  clip_ = r;
}

void RenderDevice::ClearClip() {
  clipEmpty_ = false;
  clipped_ = false;
}

void RenderDevice::ApplyClip(bool clipped, const SDL_Rect& clip) {
  if (execClipKnown_ && clipped == execClipped_ && (!clipped || SDL_RectEquals(&clip, &execClip_))) return;
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  execClipKnown_ = true;
  execClipped_ = clipped;
  execClip_ = clip;
}

std::shared_ptr<DeviceTexture> RenderDevice::NewTexture(int width, int height, bool linear) {
  auto t = std::make_shared<DeviceTexture>();
  if (width <= 0 || height <= 0) return t;
  // On the software renderer a streaming texture is the same picture in memory, one the device can
  // read to draw it itself (FastCopy).
  t->texture = SDL_CreateTexture(renderer_, kFormat, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                 width, height);
  if (!t->texture) return t;
  t->readable = software_;
  t->linear = linear;
  t->width = width;
  t->height = height;
  SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t->texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  t->opaque = t->uniform = true;
  return t;
}

void RenderDevice::FillTextureRows(DeviceTexture& t, int y0, int rows, const std::uint8_t* rgba) {
  if (!t.texture || rows <= 0) return;
  const size_t count = static_cast<size_t>(t.width) * static_cast<size_t>(rows);
  std::vector<std::uint8_t> conv(count * 4);
  SDL_ConvertPixels(t.width, rows, SDL_PIXELFORMAT_RGBA32, rgba, t.width * 4, kFormat, conv.data(), t.width * 4);
  const SDL_Rect part{0, y0, t.width, rows};
  SDL_UpdateTexture(t.texture, &part, conv.data(), t.width * 4);
  // What the pixels allow the software renderer to skip: blending where all are opaque, the picture
  // itself where all are one colour (the first pixel's).
  if (y0 == 0) t.colour = Rgba8{rgba[0], rgba[1], rgba[2], rgba[3]};
  for (size_t i = 0; i < count && (t.opaque || t.uniform); ++i) {
    const std::uint8_t* p = rgba + i * 4;
    t.opaque = t.opaque && p[3] == 255;
    t.uniform = t.uniform && p[0] == t.colour.r && p[1] == t.colour.g && p[2] == t.colour.b && p[3] == t.colour.a;
  }
}

std::shared_ptr<DeviceTexture> RenderDevice::MakeTexture(const Bitmap& image, bool linear) {
  auto t = NewTexture(image.width, image.height, linear);
  if (!t->texture) return t;
  if (image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    t->opaque = t->uniform = false;
    return t;
  }
  // In bands, so that the converted copy is never of the whole picture.
  constexpr int kBand = 64;
  for (int y = 0; y < image.height; y += kBand)
    FillTextureRows(*t, y, std::min(kBand, image.height - y), image.rgba.data() + static_cast<size_t>(y) * image.width * 4);
  if (!t->uniform) t->colour = Rgba8{};
  return t;
}

const SpriteAsset& RenderDevice::Sprite(const std::string& name) {
  SpriteSheet& sheet = SpriteSheet::Instance();
  if (sheetGeneration_ != sheet.Generation()) {
    sprites_.clear();
    sheetGeneration_ = sheet.Generation();
  }
  const std::uint64_t version = sheet.VersionOf(name);
  auto it = sprites_.find(name);
  if (it != sprites_.end()) {
    if (it->second.version == version) {
      it->second.lastDrawn = frame_;
      return it->second;
    }
    sprites_.erase(it);  // registered again since: draw the new description
  }
  SpriteAsset a;
  a.name = name;
  a.version = version;
  a.lastDrawn = frame_;
  const SpriteDesc* desc = sheet.Find(name);
  if (!desc && name == kParticleDotSprite) {
    // The engine's own soft dot for particle systems without a sprite.
    static const SpriteDesc dot = [] {
      SpriteDesc d(kParticleDotSprite, 32, 32);
      d.Add(shape::Circle(16, 16, 16).Fill(Paint::Radial(Rgba8{255, 255, 255, 255}, Rgba8{255, 255, 255, 0})));
      return d;
    }();
    desc = &dot;
  }
  PixelsHash hash;
  std::shared_ptr<DeviceTexture> made;
  if (desc) {
    // Rasterised a band of rows at a time straight into the texture: no whole picture is ever held
    // besides the texture itself.
    const int w = desc->image ? desc->image->width : std::max(desc->width, 1);
    const int h = desc->image ? desc->image->height : std::max(desc->height, 1);
    made = NewTexture(w, h, true);
    RasteriseSpriteRows(*desc, [](const std::string& t, float size, bool bold) {
      return Fonts::Instance().GlyphMask(t, size, bold);
    }, [&](int y0, int rows, const std::uint8_t* rgba) {
      FillTextureRows(*made, y0, rows, rgba);
      hash.Add(rgba, static_cast<size_t>(w) * static_cast<size_t>(rows) * 4);
    });
    if (!made->uniform) made->colour = Rgba8{};
    a.pivotX = desc->pivotX;
    a.pivotY = desc->pivotY;
    a.pixelsPerUnit = desc->pixelsPerUnit > 0 ? desc->pixelsPerUnit : 1;
    a.borderLeft = desc->borderLeft;
    a.borderBottom = desc->borderBottom;
    a.borderRight = desc->borderRight;
    a.borderTop = desc->borderTop;
  } else {
    LogOnce("sprite:" + name, "no sprite description named \"" + name + "\": drawing a placeholder");
    const Bitmap img = PlaceholderImage();
    made = MakeTexture(img);
    hash.Add(img.rgba.data(), img.rgba.size());
    a.placeholder = true;
  }
  a.width = made->width;
  a.height = made->height;
  a.texture = SharedSpriteTexture(std::move(made), hash);
  return sprites_.emplace(name, std::move(a)).first->second;
}

void RenderDevice::PixelsHash::Add(const std::uint8_t* p, size_t n) {
  // Two independent hashes of the pixels (FNV-1a with two offsets and primes): equal keys are equal
  // pictures, short of a collision of both at once.
  for (size_t i = 0; i < n; ++i) {
    a = (a ^ p[i]) * 1099511628211ull;
    b = (b ^ p[i]) * 0x100000001B3ull + 0x2545F4914F6CDD1Dull;
  }
}

std::shared_ptr<DeviceTexture> RenderDevice::SharedSpriteTexture(std::shared_ptr<DeviceTexture> made, const PixelsHash& hash) {
  std::weak_ptr<DeviceTexture>& slot = spriteTextures_[PixelsKey{made->width, made->height, hash.a, hash.b}];
  if (std::shared_ptr<DeviceTexture> shared = slot.lock()) return shared;
  slot = made;
  return made;
}

void RenderDevice::ReleaseSprites() {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (frame_ - it->second.lastDrawn > kSpriteMaxAge) it = sprites_.erase(it);
    else ++it;
  }
  for (auto it = spriteTextures_.begin(); it != spriteTextures_.end();) {
    if (it->second.expired()) it = spriteTextures_.erase(it);
    else ++it;
  }
}

size_t RenderDevice::SpriteTextureCount() const {
  std::set<const DeviceTexture*> seen;
  for (const auto& [name, a] : sprites_) seen.insert(a.texture.get());
  return seen.size();
}

size_t RenderDevice::SpriteBytes() const {
  std::set<const DeviceTexture*> seen;
  size_t bytes = 0;
  for (const auto& [name, a] : sprites_)
    if (a.texture && seen.insert(a.texture.get()).second)
      bytes += static_cast<size_t>(a.texture->width) * static_cast<size_t>(a.texture->height) * 4;
  return bytes;
}

std::shared_ptr<DeviceTexture> RenderDevice::TextureFor(const Texture2D& t) {
  auto& slot = runtime_[&t];
  if (!slot.second || slot.first != t.version()) {
    slot.second = MakeTexture(t.image());
    slot.first = t.version();
  }
  return slot.second;
}

void RenderDevice::PrepareAllSprites() {
  for (const std::string& n : SpriteSheet::Instance().Names()) Sprite(n);
}

void RenderDevice::DrawTexture(const DeviceTexture& tex, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                               SDL_FPoint centre, bool flipX, bool flipY, Rgba8 tint) {
  if (clipEmpty_ || !tex.texture || tint.a == 0 || dst.w == 0 || dst.h == 0) return;
  // SDL's software scaler counts in 16.16 fixed point and crashes past 32768 pixels: a picture blown up
  // that far is cut to what shows and drawn as triangles.
  constexpr float kLargest = 8192;
  if (std::fabs(dst.w) > kLargest || std::fabs(dst.h) > kLargest || std::fabs(dst.x) > kLargest ||
      std::fabs(dst.y) > kLargest) {
    DrawHugeTexture(tex, src, dst, angle, centre, flipX, flipY, tint);
    return;
  }
  const bool modulated = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
  if (tex.uniform && angle == 0 && software_ && (modulated || tex.colour.a == 255)) {
    // One colour however it is stretched or mirrored: the software renderer fills a rectangle many
    // times faster than it stretches and blends a picture, to the same pixels (both truncate the
    // rectangle and premultiply the modulated colour alike). Not for a translucent picture drawn
    // unmodulated: SDL blends that with its own rounding, which a fill does not repeat.
    const auto mul = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); };
    const Rgba8 c{mul(tex.colour.r, tint.r), mul(tex.colour.g, tint.g), mul(tex.colour.b, tint.b),
                  mul(tex.colour.a, tint.a)};
    if (static_cast<int>(dst.w) > 0 && static_cast<int>(dst.h) > 0) FillRect(dst, c);
    return;
  }
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (angle == 0 && flip == 0 && software_ && BlendFor(tex, tint) != SDL_BLENDMODE_NONE && src.w > 0 && src.h > 0 &&
      (static_cast<int>(dst.w) != src.w || static_cast<int>(dst.h) != src.h)) {
    // SDL stretches a blended picture into a temporary buffer of its whole drawn size before blending
    // it: a picture grown far past the screen (a flash spreading out) costs tens of megabytes and the
    // time to fill them. Only the source texels under the visible part (with one around for the
    // filter) are stretched then; the edges of the part may fall a fraction of a pixel from where the
    // whole picture's would.
    float vx0 = 0, vy0 = 0, vx1 = static_cast<float>(logicalW_), vy1 = static_cast<float>(logicalH_);
    if (clipped_) {
      vx0 = std::max(vx0, static_cast<float>(clip_.x));
      vy0 = std::max(vy0, static_cast<float>(clip_.y));
      vx1 = std::min(vx1, static_cast<float>(clip_.x + clip_.w));
      vy1 = std::min(vy1, static_cast<float>(clip_.y + clip_.h));
    }
    vx0 = std::max(vx0, dst.x);
    vy0 = std::max(vy0, dst.y);
    vx1 = std::min(vx1, dst.x + dst.w);
    vy1 = std::min(vy1, dst.y + dst.h);
    if (vx1 <= vx0 || vy1 <= vy0) return;  // nothing of it shows
    if (static_cast<double>(dst.w) * dst.h > 4.0 * (static_cast<double>(vx1 - vx0) * (vy1 - vy0)) &&
        static_cast<double>(dst.w) * dst.h > 2.0 * logicalW_ * logicalH_) {
      const float kx = dst.w / src.w, ky = dst.h / src.h;
      const int u0 = std::max(src.x, static_cast<int>(std::floor(src.x + (vx0 - dst.x) / kx)) - 1);
      const int u1 = std::min(src.x + src.w, static_cast<int>(std::ceil(src.x + (vx1 - dst.x) / kx)) + 1);
      const int v0 = std::max(src.y, static_cast<int>(std::floor(src.y + (vy0 - dst.y) / ky)) - 1);
      const int v1 = std::min(src.y + src.h, static_cast<int>(std::ceil(src.y + (vy1 - dst.y) / ky)) + 1);
      if (u1 > u0 && v1 > v0 && (u1 - u0 < src.w || v1 - v0 < src.h)) {
        const SDL_Rect part{u0, v0, u1 - u0, v1 - v0};
        const SDL_FRect to{dst.x + (u0 - src.x) * kx, dst.y + (v0 - src.y) * ky, part.w * kx, part.h * ky};
        DrawTexture(tex, part, to, 0, centre, false, false, tint);
        return;
      }
    }
  }
  if (angle == 0 && flip == 0 && software_) {
    // The software renderer copies to whole pixels of the truncated rectangle; a picture kept at that
    // size is copied without stretching, to the same pixels.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w > 0 && h > 0 && (w != src.w || h != src.h))
      if (std::shared_ptr<DeviceTexture> scaled = Scaled(tex, src, w, h)) {
        DrawCmd cmd;
        cmd.kind = DrawCmd::Kind::Copy;
        cmd.tex = scaled.get();
        cmd.texId = scaled->id;
        cmd.src = SDL_Rect{0, 0, w, h};
        cmd.dst = dst;
        cmd.colour = tint;
        cmd.blend = BlendFor(*scaled, tint);
        cmd.hold = std::move(scaled);
        Submit(std::move(cmd));
        return;
      }
  }
  DrawCmd cmd;
  cmd.kind = DrawCmd::Kind::Copy;
  cmd.tex = &tex;
  cmd.texId = tex.id;
  cmd.hold = tex.weak_from_this().lock();
  cmd.unique = !cmd.hold;
  cmd.src = src;
  cmd.dst = dst;
  cmd.angle = angle;
  cmd.centre = centre;
  cmd.flip = flip;
  cmd.colour = tint;
  cmd.blend = angle == 0 ? BlendFor(tex, tint) : SDL_BLENDMODE_BLEND;
  Submit(std::move(cmd));
}

void RenderDevice::ExecCopy(const DrawCmd& c, bool clipped, const SDL_Rect& clip) {
  if (FastCopy(c, clipped, clip)) return;
  SDL_Texture* t = c.tex->texture;
  SDL_SetTextureColorMod(t, c.colour.r, c.colour.g, c.colour.b);
  SDL_SetTextureAlphaMod(t, c.colour.a);
  SDL_SetTextureBlendMode(t, c.blend);
  if (c.angle == 0 && c.flip == 0) {
    SDL_RenderCopyF(renderer_, t, &c.src, &c.dst);
  } else {
    SDL_RenderCopyExF(renderer_, t, &c.src, &c.dst, c.angle, &c.centre, static_cast<SDL_RendererFlip>(c.flip));
  }
}

namespace {

// SDL's blend of a tinted or faded picture onto RGB888 pixels, with the sums of its own generic blit:
// the tint, then the alpha, multiplied in and divided by 255, dropping the remainder; the unused top
// byte is written 0.
void BlendTinted(const Uint32* from, int fromPitch, Uint32* to, int toPitch, int w, int h, Rgba8 tint) {
  std::uint8_t tr[256], tg[256], tb[256], ta[256];
  for (unsigned v = 0; v < 256; ++v) {
    tr[v] = static_cast<std::uint8_t>(v * tint.r / 255);
    tg[v] = static_cast<std::uint8_t>(v * tint.g / 255);
    tb[v] = static_cast<std::uint8_t>(v * tint.b / 255);
    ta[v] = static_cast<std::uint8_t>(v * tint.a / 255);
  }
  for (int y = 0; y < h; ++y) {
    const Uint32* s = reinterpret_cast<const Uint32*>(reinterpret_cast<const std::uint8_t*>(from) + static_cast<ptrdiff_t>(y) * fromPitch);
    Uint32* d = reinterpret_cast<Uint32*>(reinterpret_cast<std::uint8_t*>(to) + static_cast<ptrdiff_t>(y) * toPitch);
    for (int x = 0; x < w; ++x) {
      const Uint32 p = s[x];
      const unsigned a = ta[p >> 24];
      if (a == 0) continue;  // leaves the pixel as it is
      unsigned r = tr[(p >> 16) & 255], g = tg[(p >> 8) & 255], b = tb[p & 255];
      if (a < 255) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
      }
      const Uint32 q = d[x];
      const unsigned keep = 255 - a;
      d[x] = ((r + keep * ((q >> 16) & 255) / 255) << 16) | ((g + keep * ((q >> 8) & 255) / 255) << 8) |
             (b + keep * (q & 255) / 255);
    }
  }
}

}  // namespace

SDL_Surface* RenderDevice::OneToOneSurface() {
  if (!software_ || SDL_GetRenderTarget(renderer_)) return nullptr;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer_, &view);
  if (sx != 1 || sy != 1 || view.x != 0 || view.y != 0) return nullptr;
  SDL_RenderFlush(renderer_);  // what was drawn before lies under what comes
  SDL_Surface* s = TargetSurface();
  if (!s || !s->format || s->format->BytesPerPixel != 4 || !s->pixels || view.w < s->w || view.h < s->h) return nullptr;
  return s;
}

bool RenderDevice::StretchesWhole(const DrawCmd& c) const {
  if (!c.tex || !c.tex->readable || !c.tex->linear || c.angle != 0 || c.flip != 0) return false;
  return StretchesWhole(c.dst, c.clipped, c.clip);
}

bool RenderDevice::StretchesWhole(const SDL_FRect& dst, bool clipped, const SDL_Rect& clip) const {
  // SDL stretches the whole picture and then cuts it to the clip, except for a picture lying inside
  // the surface: there it stretches only the part under its clip, from source positions rounded to
  // whole texels.
  if (!software_) return false;
  const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  if (at.w <= 0 || at.h <= 0 || static_cast<long long>(at.w) * at.h > kScratchPixels) return false;
  const bool inside = at.x >= 0 && at.y >= 0 && at.x + at.w <= logicalW_ && at.y + at.h <= logicalH_;
  if (!inside || !clipped) return true;
  return at.x >= clip.x && at.y >= clip.y && at.x + at.w <= clip.x + clip.w && at.y + at.h <= clip.y + clip.h;
}

bool RenderDevice::FastCopy(const DrawCmd& c, bool clipped, const SDL_Rect& clip) {
  const DeviceTexture& tex = *c.tex;
  if (!software_ || !tex.readable || c.angle != 0 || c.flip != 0) return false;
  // SDL copies the part of the source inside the texture to the truncated rectangle.
  SDL_Rect src = c.src;
  const SDL_Rect all{0, 0, tex.width, tex.height};
  if (!SDL_IntersectRect(&src, &all, &src)) return true;
  const SDL_Rect at{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
  if (at.w <= 0 || at.h <= 0) return false;
  const bool scaled = at.w != src.w || at.h != src.h;
  const bool tinted = c.colour.r != 255 || c.colour.g != 255 || c.colour.b != 255 || c.colour.a != 255;
  bool own = tinted && c.blend == SDL_BLENDMODE_BLEND;  // SDL's generic blit is slow; its untinted ones are not
  if (!scaled && !own) return false;
  if (scaled && !StretchesWhole(c)) return false;
  SDL_Surface* s = OneToOneSurface();
  if (!s) return false;
  if (own && s->format->format != SDL_PIXELFORMAT_RGB888) {
    if (!scaled) return false;
    own = false;
  }
  SDL_Rect region = at, bounds{0, 0, s->w, s->h};
  if (clipped && !SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
  if (!SDL_IntersectRect(&region, &bounds, &region)) return true;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex.texture, nullptr, &pixels, &pitch) != 0) return false;
  const Uint32* from = nullptr;
  int fromPitch = 0;
  if (scaled) {
    scratch_.resize(static_cast<size_t>(at.w) * static_cast<size_t>(at.h));
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(pixels, tex.width, tex.height, 32, pitch, kFormat);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(scratch_.data(), at.w, at.h, 32, at.w * 4, kFormat);
    const bool ok = a && b && SDL_SoftStretchLinear(a, &src, b, nullptr) == 0;
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    if (!ok) {
      SDL_UnlockTexture(tex.texture);
      return false;
    }
    from = scratch_.data() + static_cast<size_t>(region.y - at.y) * static_cast<size_t>(at.w) + static_cast<size_t>(region.x - at.x);
    fromPitch = at.w * 4;
  } else {
    from = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(pixels) +
                                           static_cast<ptrdiff_t>(src.y + region.y - at.y) * pitch) +
           (src.x + region.x - at.x);
    fromPitch = pitch;
  }
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
    SDL_UnlockTexture(tex.texture);
    return false;
  }
  if (own) {
    BlendTinted(from, fromPitch, reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(region.y) * s->pitch) + region.x,
                s->pitch, region.w, region.h, c.colour);
  } else {
    // The stretched picture copied at its size by SDL, with the tint and blending SDL gives it.
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(from), region.w, region.h, 32, fromPitch, kFormat);
    if (part) {
      SDL_SetSurfaceColorMod(part, c.colour.r, c.colour.g, c.colour.b);
      SDL_SetSurfaceAlphaMod(part, c.colour.a);
      SDL_SetSurfaceBlendMode(part, c.blend);
      SDL_Rect whole{0, 0, region.w, region.h}, to = region;
      SDL_LowerBlit(part, &whole, s, &to);
      SDL_FreeSurface(part);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  SDL_UnlockTexture(tex.texture);
  return true;
}

SDL_BlendMode RenderDevice::BlendFor(const DeviceTexture& tex, Rgba8 tint) const {
  // An opaque picture drawn at full alpha covers what lies under it: blending gives the very pixels a
  // copy gives, at several times the cost (and SDL stretches an unblended copy in place, without the
  // temporary buffer it makes for a blended one). Turned copies keep blending for their corners.
  return software_ && tex.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

std::shared_ptr<DeviceTexture> RenderDevice::Scaled(const DeviceTexture& tex, const SDL_Rect& src, int w, int h) {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  if (sx != 1 || sy != 1) return nullptr;  // a scaled window output: SDL's own rounding differs
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  if (SDL_GetTextureScaleMode(tex.texture, &mode) != 0 || mode != SDL_ScaleModeLinear) return nullptr;
  ScaledEntry& e = scaled_[ScaledKey{tex.id, src.x, src.y, src.w, src.h, w, h}];
  const std::uint64_t now = frame_ + 1;
  if (e.lastUsed != now) e.frames = e.lastUsed + 1 == now ? e.frames + 1 : 1;
  e.lastUsed = now;
  if (e.texture) return e.texture;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (e.frames < kScaledAfterFrames || bytes > kScaledLimit) return nullptr;
  // Room for it: the copies drawn longest ago go first (those of a screen that has gone), but not those
  // drawn in this frame or the one before, which are drawn steadily.
  while (scaledBytes_ + bytes > kScaledLimit) {
    auto oldest = scaled_.end();
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it)
      if (it->second.texture && it->second.lastUsed + 1 < now &&
          (oldest == scaled_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == scaled_.end()) return nullptr;
    scaledBytes_ -= oldest->second.bytes;
    scaled_.erase(oldest);
  }
  // Keeps a made stretch in the cache entry and counts its bytes.
  const auto keep = [&](SDL_Texture* made, bool readable) {
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    auto kept = std::make_shared<DeviceTexture>();
    kept->opaque = tex.opaque;  // a linear stretch of opaque pixels stays opaque
    kept->texture = made;
    kept->width = w;
    kept->height = h;
    kept->readable = readable;
    e.texture = std::move(kept);
    e.bytes = bytes;
    scaledBytes_ += bytes;
    return e.texture;
  };
  if (tex.readable) {
    // Stretched by SDL's own linear stretch, as its copy would stretch it at every draw.
    SDL_Texture* made = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!made) return nullptr;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool ok = false;
    if (SDL_LockTexture(tex.texture, nullptr, &from, &fromPitch) == 0) {
      if (SDL_LockTexture(made, nullptr, &to, &toPitch) == 0) {
        SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(from, tex.width, tex.height, 32, fromPitch, kFormat);
        SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, kFormat);
        SDL_Rect part = src;
        const SDL_Rect all{0, 0, tex.width, tex.height};
        ok = a && b && SDL_IntersectRect(&part, &all, &part) && SDL_SoftStretchLinear(a, &part, b, nullptr) == 0;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        SDL_UnlockTexture(made);
      }
      SDL_UnlockTexture(tex.texture);
    }
    if (!ok) {
      SDL_DestroyTexture(made);
      return nullptr;
    }
    return keep(made, true);
  }
  // Stretched by SDL itself, as it would stretch at every draw: same filter, same pixels.
  SDL_RenderFlush(renderer_);
  SDL_Texture* target = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(tex.texture, &blend);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(tex.texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(tex.texture, &a);
  if (SDL_SetRenderTarget(renderer_, target) != 0) {
    SDL_DestroyTexture(target);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex.texture, 255);
  SDL_RenderCopy(renderer_, tex.texture, &src, nullptr);
  SDL_RenderFlush(renderer_);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(tex.texture, blend);
  SDL_SetTextureColorMod(tex.texture, r, g, b);
  SDL_SetTextureAlphaMod(tex.texture, a);
  execClipKnown_ = false;  // the drawing steps set theirs again
  return keep(target, false);
}

void RenderDevice::DrawHugeTexture(const DeviceTexture& tex, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                                   SDL_FPoint centre, bool flipX, bool flipY, Rgba8 tint) {
  const double a = angle * 3.14159265358979323846 / 180.0, ca = std::cos(a), sa = std::sin(a);
  float u0 = static_cast<float>(src.x) / tex.width, u1 = static_cast<float>(src.x + src.w) / tex.width;
  float v0 = static_cast<float>(src.y) / tex.height, v1 = static_cast<float>(src.y + src.h) / tex.height;
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  auto corner = [&](float x, float y, float u, float v) {
    // Clockwise on screen (y down) around the centre, as SDL turns a copy.
    const double dx = x - centre.x, dy = y - centre.y;
    return DrawVertex{static_cast<float>(dst.x + centre.x + dx * ca - dy * sa),
                      static_cast<float>(dst.y + centre.y + dx * sa + dy * ca), u, v, tint};
  };
  DrawTriangles(&tex, {corner(0, 0, u0, v0), corner(dst.w, 0, u1, v0), corner(dst.w, dst.h, u1, v1), corner(0, dst.h, u0, v1)},
                {0, 1, 2, 0, 2, 3});
}

namespace {

// Triangles cut to a rectangle: each becomes a convex polygon (a fan), positions, texture coordinates
// and colours interpolated along the cut edges.
void CutToRect(const std::vector<DrawVertex>& verts, const std::vector<int>& indices, float x0, float y0, float x1,
               float y1, std::vector<DrawVertex>& outVerts, std::vector<int>& outIndices) {
  auto lerp = [](const DrawVertex& p, const DrawVertex& q, float t) {
    auto ch = [t](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * t)); };
    return DrawVertex{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t,
                      Rgba8{ch(p.colour.r, q.colour.r), ch(p.colour.g, q.colour.g), ch(p.colour.b, q.colour.b),
                            ch(p.colour.a, q.colour.a)}};
  };
  const size_t count = indices.empty() ? verts.size() : indices.size();
  std::vector<DrawVertex> poly, next;
  for (size_t k = 0; k + 2 < count; k += 3) {
    poly.clear();
    for (size_t j = 0; j < 3; ++j) {
      const size_t at = indices.empty() ? k + j : static_cast<size_t>(indices[k + j]);
      if (at >= verts.size()) break;
      poly.push_back(verts[at]);
    }
    if (poly.size() < 3) continue;
    auto cut = [&](auto inside, auto cross) {
      next.clear();
      for (size_t i = 0; i < poly.size(); ++i) {
        const DrawVertex& p = poly[i];
        const DrawVertex& q = poly[(i + 1) % poly.size()];
        const bool pin = inside(p), qin = inside(q);
        if (pin) next.push_back(p);
        if (pin != qin) next.push_back(lerp(p, q, cross(p, q)));
      }
      poly.swap(next);
    };
    cut([&](const DrawVertex& p) { return p.x >= x0; }, [&](const DrawVertex& p, const DrawVertex& q) { return (x0 - p.x) / (q.x - p.x); });
    cut([&](const DrawVertex& p) { return p.x <= x1; }, [&](const DrawVertex& p, const DrawVertex& q) { return (x1 - p.x) / (q.x - p.x); });
    cut([&](const DrawVertex& p) { return p.y >= y0; }, [&](const DrawVertex& p, const DrawVertex& q) { return (y0 - p.y) / (q.y - p.y); });
    cut([&](const DrawVertex& p) { return p.y <= y1; }, [&](const DrawVertex& p, const DrawVertex& q) { return (y1 - p.y) / (q.y - p.y); });
    if (poly.size() < 3) continue;
    const int base = static_cast<int>(outVerts.size());
    outVerts.insert(outVerts.end(), poly.begin(), poly.end());
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) outIndices.insert(outIndices.end(), {base, base + i, base + i + 1});
  }
}

}  // namespace

void RenderDevice::DrawTriangles(const DeviceTexture* tex, const std::vector<DrawVertex>& verts,
                                 const std::vector<int>& indices) {
  if (clipEmpty_ || verts.empty()) return;
  // Positions far off the screen overflow the software renderer's fixed-point arithmetic: such
  // triangles are cut to the visible area first.
  constexpr float kLargest = 8192;
  bool huge = false;
  for (const DrawVertex& v : verts) huge = huge || !(std::fabs(v.x) <= kLargest && std::fabs(v.y) <= kLargest);
  if (huge) {
    float x0 = 0, y0 = 0, x1 = static_cast<float>(logicalW_), y1 = static_cast<float>(logicalH_);
    if (clipped_) {
      x0 = std::max(x0, static_cast<float>(clip_.x));
      y0 = std::max(y0, static_cast<float>(clip_.y));
      x1 = std::min(x1, static_cast<float>(clip_.x + clip_.w));
      y1 = std::min(y1, static_cast<float>(clip_.y + clip_.h));
    }
    std::vector<DrawVertex> cutVerts;
    std::vector<int> cutIndices;
    CutToRect(verts, indices, x0, y0, x1, y1, cutVerts, cutIndices);
    if (cutIndices.empty()) return;
    DrawTriangles(tex, cutVerts, cutIndices);
    return;
  }
  std::vector<SDL_Vertex> v(verts.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    v[i].position = {verts[i].x, verts[i].y};
    v[i].color = {verts[i].colour.r, verts[i].colour.g, verts[i].colour.b, verts[i].colour.a};
    v[i].tex_coord = {verts[i].u, verts[i].v};
  }
  DrawCmd cmd;
  cmd.kind = DrawCmd::Kind::Geometry;
  cmd.verts = std::move(v);
  cmd.indices = indices;
  if (tex) {
    cmd.tex = tex;
    cmd.texId = tex->id;
    cmd.hold = tex->weak_from_this().lock();
    cmd.unique = !cmd.hold;
  }
  Submit(std::move(cmd));
}

void RenderDevice::FillRect(const SDL_FRect& r, Rgba8 c) {
  if (clipEmpty_ || c.a == 0) return;
  DrawCmd cmd;
  cmd.kind = DrawCmd::Kind::Fill;
  cmd.dst = r;
  cmd.colour = c;
  Submit(std::move(cmd));
}

void RenderDevice::ExecFill(const SDL_FRect& r, Rgba8 c, bool clipped, const SDL_Rect& clip) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  if (c.a == 255) {
    // Nothing shows through: a plain fill, not a blend.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  if (BlendFill(r, c, clipped, clip)) return;
  SDL_RenderFillRectF(renderer_, &r);
}

SDL_Surface* RenderDevice::TargetSurface() {
  if (!software_) return nullptr;
  if (surface_) return surface_;
  // The software renderer on a window draws into the window's own surface.
  return window_ ? SDL_GetWindowSurface(window_) : nullptr;
}

bool RenderDevice::BlendFill(const SDL_FRect& r, Rgba8 c, bool clipped, const SDL_Rect& clip) {
  // SDL's blended fill works out each channel of each pixel with two divisions. The same sums made
  // once per channel value into tables give the same pixels several times faster. Only where the
  // canvas maps one to one onto the surface, as headless and in a window of the canvas's size.
  SDL_Surface* s = OneToOneSurface();
  if (!s || (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_RGB888))
    return false;
  // The rectangle as SDL's software renderer takes it: truncated, at least one pixel, then clipped.
  SDL_Rect box{static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
               std::max(static_cast<int>(r.h), 1)};
  SDL_Rect bounds{0, 0, s->w, s->h};
  if (clipped && !SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
  if (!SDL_IntersectRect(&box, &bounds, &box)) return true;
  const unsigned a = c.a, inv = 255 - a;
  std::uint8_t tr[256], tg[256], tb[256], ta[256];
  const unsigned pr = c.r * a / 255, pg = c.g * a / 255, pb = c.b * a / 255;
  for (unsigned v = 0; v < 256; ++v) {
    const unsigned keep = inv * v / 255;
    tr[v] = static_cast<std::uint8_t>(pr + keep);
    tg[v] = static_cast<std::uint8_t>(pg + keep);
    tb[v] = static_cast<std::uint8_t>(pb + keep);
    ta[v] = static_cast<std::uint8_t>(a + keep);
  }
  const bool alpha = s->format->format == SDL_PIXELFORMAT_ARGB8888;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  for (int y = box.y; y < box.y + box.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch) + box.x;
    if (alpha) {
      for (int x = 0; x < box.w; ++x) {
        const Uint32 p = row[x];
        row[x] = (Uint32{ta[p >> 24]} << 24) | (Uint32{tr[(p >> 16) & 255]} << 16) | (Uint32{tg[(p >> 8) & 255]} << 8) |
                 tb[p & 255];
      }
    } else {
      for (int x = 0; x < box.w; ++x) {
        const Uint32 p = row[x];
        row[x] = (Uint32{tr[(p >> 16) & 255]} << 16) | (Uint32{tg[(p >> 8) & 255]} << 8) | tb[p & 255];
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return true;
}

void RenderDevice::DropText(TextList::iterator it) {
  textBytes_ -= it->second.bytes;
  textIndex_.erase(it->first);
  textLru_.erase(it);
}

const RenderDevice::TextEntry& RenderDevice::Text(const std::string& text, const TextStyle& style) {
  TextKey key{text, style};
  auto found = textIndex_.find(key);
  if (found != textIndex_.end()) {
    TextList::iterator it = found->second;
    textLru_.splice(textLru_.begin(), textLru_, it);
    it->second.lastUsed = frame_;
    return it->second;
  }
  TextEntry e;
  e.meta = Fonts::Instance().Render(text, style);
  e.texture = MakeTexture(e.meta.image);
  e.bytes = static_cast<size_t>(e.meta.image.width) * static_cast<size_t>(e.meta.image.height) * 4 + sizeof(TextEntry) +
            2 * text.size();
  e.meta.image.rgba.clear();
  e.meta.image.rgba.shrink_to_fit();
  e.firstUsed = e.lastUsed = frame_;
  // Room for the new text: the least recently drawn go first, but not those of this frame, which the
  // frame is still drawing (a frame of more text than the limit holds goes over it until the next).
  while (textBytes_ + e.bytes > textLimit_ && !textLru_.empty() && textLru_.back().second.lastUsed != frame_)
    DropText(std::prev(textLru_.end()));
  textBytes_ += e.bytes;
  textLru_.emplace_front(key, std::move(e));
  textIndex_.emplace(std::move(key), textLru_.begin());
  return textLru_.front().second;
}

}  // namespace zoble::engine

namespace zoble::engine {

bool RenderDevice::DrawCmd::operator==(const DrawCmd& o) const {
  if (unique || o.unique || kind != o.kind || clipped != o.clipped || texId != o.texId) return false;
  if (clipped && !SDL_RectEquals(&clip, &o.clip)) return false;
  const auto same = [](Rgba8 a, Rgba8 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  switch (kind) {
    case Kind::Clear: return same(colour, o.colour);
    case Kind::Fill:
      return same(colour, o.colour) && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h;
    case Kind::Copy:
      return same(colour, o.colour) && SDL_RectEquals(&src, &o.src) && dst.x == o.dst.x && dst.y == o.dst.y &&
             dst.w == o.dst.w && dst.h == o.dst.h && angle == o.angle && centre.x == o.centre.x &&
             centre.y == o.centre.y && flip == o.flip && blend == o.blend;
    case Kind::Geometry:
      if (verts.size() != o.verts.size() || indices != o.indices) return false;
      for (size_t i = 0; i < verts.size(); ++i) {
        const SDL_Vertex &a = verts[i], &b = o.verts[i];
        if (a.position.x != b.position.x || a.position.y != b.position.y || a.tex_coord.x != b.tex_coord.x ||
            a.tex_coord.y != b.tex_coord.y || a.color.r != b.color.r || a.color.g != b.color.g ||
            a.color.b != b.color.b || a.color.a != b.color.a)
          return false;
      }
      return true;
  }
  return false;
}

void RenderDevice::Measure(DrawCmd& cmd) const {
  // The pixels a step may touch, a pixel wider all round than its rectangle (SDL truncates positions).
  const auto bound = [](float v) { return std::isfinite(v) ? std::clamp(v, -1e7f, 1e7f) : 0.f; };
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int margin = 1;
  bool opaque = false;  // it writes every pixel of its rectangle, unblended
  switch (cmd.kind) {
    case DrawCmd::Kind::Clear:
      x1 = static_cast<float>(logicalW_);
      y1 = static_cast<float>(logicalH_);
      cmd.weight = 0.1;
      cmd.exact = true;
      break;
    case DrawCmd::Kind::Fill:
      x0 = cmd.dst.x;
      y0 = cmd.dst.y;
      x1 = cmd.dst.x + std::max(cmd.dst.w, 1.f);
      y1 = cmd.dst.y + std::max(cmd.dst.h, 1.f);
      cmd.weight = cmd.colour.a == 255 ? 0.1 : 0.5;
      cmd.exact = true;
      opaque = cmd.colour.a == 255;
      break;
    case DrawCmd::Kind::Copy:
      if (cmd.angle == 0) {
        x0 = cmd.dst.x;
        y0 = cmd.dst.y;
        x1 = cmd.dst.x + cmd.dst.w;
        y1 = cmd.dst.y + cmd.dst.h;
        cmd.weight = cmd.blend == SDL_BLENDMODE_NONE ? 0.3 : 1.0;
      } else {
        // The turned rectangle's corners around the centre, with room for SDL's rounding of the turned
        // picture's size.
        const double a = cmd.angle * 3.14159265358979323846 / 180.0, ca = std::cos(a), sa = std::sin(a);
        const double cx = cmd.dst.x + cmd.centre.x, cy = cmd.dst.y + cmd.centre.y;
        x0 = y0 = 1e9f;
        x1 = y1 = -1e9f;
        for (const auto& [px, py] : {std::pair{0.f, 0.f}, {cmd.dst.w, 0.f}, {0.f, cmd.dst.h}, {cmd.dst.w, cmd.dst.h}}) {
          const double dx = cmd.dst.x + px - cx, dy = cmd.dst.y + py - cy;
          const float rx = static_cast<float>(cx + dx * ca - dy * sa), ry = static_cast<float>(cy + dx * sa + dy * ca);
          x0 = std::min(x0, rx);
          y0 = std::min(y0, ry);
          x1 = std::max(x1, rx);
          y1 = std::max(y1, ry);
        }
        margin = 4;
        cmd.weight = 2.0;
      }
      if (cmd.angle == 0 && cmd.flip == 0) {
        // SDL copies the part of the source inside the texture: the copy is at the picture's size when
        // the truncated rectangle is that part's size.
        SDL_Rect src = cmd.src;
        if (cmd.tex) {
          const SDL_Rect all{0, 0, cmd.tex->width, cmd.tex->height};
          if (!SDL_IntersectRect(&src, &all, &src)) src = SDL_Rect{0, 0, 0, 0};
        }
        cmd.exact = (static_cast<int>(cmd.dst.w) == src.w && static_cast<int>(cmd.dst.h) == src.h) || StretchesWhole(cmd);
        if (cmd.blend == SDL_BLENDMODE_NONE) opaque = true;
      }
      break;
    case DrawCmd::Kind::Geometry:
      x0 = y0 = 1e9f;
      x1 = y1 = -1e9f;
      for (const SDL_Vertex& v : cmd.verts) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
      }
      cmd.weight = 1.5;
      break;
  }
  SDL_Rect box{0, 0, 0, 0};
  if (x1 >= x0 && y1 >= y0) {
    const int ix0 = static_cast<int>(std::floor(bound(x0))) - margin, iy0 = static_cast<int>(std::floor(bound(y0))) - margin;
    const int ix1 = static_cast<int>(std::ceil(bound(x1))) + margin, iy1 = static_cast<int>(std::ceil(bound(y1))) + margin;
    box = SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0};
    const SDL_Rect screen{0, 0, logicalW_, logicalH_};
    if (!SDL_IntersectRect(&box, &screen, &box) || (cmd.clipped && !SDL_IntersectRect(&box, &cmd.clip, &box)))
      box = SDL_Rect{0, 0, 0, 0};
  }
  cmd.box = box;
  // What it surely covers: its truncated rectangle a pixel smaller all round, inside its clip.
  SDL_Rect cover{0, 0, 0, 0};
  if (cmd.kind == DrawCmd::Kind::Clear) {
    cover = SDL_Rect{0, 0, logicalW_, logicalH_};
  } else if (opaque && box.w > 0) {
    const SDL_Rect at{static_cast<int>(bound(cmd.dst.x)) + 1, static_cast<int>(bound(cmd.dst.y)) + 1,
                      static_cast<int>(bound(cmd.dst.w)) - 2, static_cast<int>(bound(cmd.dst.h)) - 2};
    if (at.w <= 0 || at.h <= 0 || !SDL_IntersectRect(&at, &box, &cover)) cover = SDL_Rect{0, 0, 0, 0};
  }
  cmd.cover = cover;
  cmd.cost = static_cast<double>(box.w) * box.h / (static_cast<double>(logicalW_) * logicalH_) * cmd.weight;
  // The key: most of what operator== compares, mixed.
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; h ^= h >> 29; };
  const auto bits = [](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return std::uint64_t{u};
  };
  mix(static_cast<std::uint64_t>(cmd.kind) | (std::uint64_t{cmd.clipped} << 8) | (std::uint64_t{cmd.unique} << 9) |
      (static_cast<std::uint64_t>(cmd.flip) << 12) | (static_cast<std::uint64_t>(cmd.blend) << 16));
  mix(cmd.texId);
  mix((std::uint64_t{cmd.colour.r} << 24) | (std::uint64_t{cmd.colour.g} << 16) | (std::uint64_t{cmd.colour.b} << 8) |
      cmd.colour.a);
  if (cmd.clipped) mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(cmd.clip.x)) << 32) ^ static_cast<std::uint32_t>(cmd.clip.y) ^
                       (static_cast<std::uint64_t>(cmd.clip.w) << 48) ^ (static_cast<std::uint64_t>(cmd.clip.h) << 16));
  mix((bits(cmd.dst.x) << 32) | bits(cmd.dst.y));
  mix((bits(cmd.dst.w) << 32) | bits(cmd.dst.h));
  mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(cmd.src.x)) << 32) | static_cast<std::uint32_t>(cmd.src.y));
  mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(cmd.src.w)) << 32) | static_cast<std::uint32_t>(cmd.src.h));
  std::uint64_t angle;
  std::memcpy(&angle, &cmd.angle, sizeof angle);
  mix(angle);
  mix(cmd.verts.size());
  for (const SDL_Vertex& v : cmd.verts) mix((bits(v.position.x) << 32) | bits(v.position.y));
}

void RenderDevice::Submit(DrawCmd cmd) {
  cmd.clipped = clipped_;
  cmd.clip = clip_;
  if (!replay_) {
    surfaceIsPrev_ = false;  // drawn outside a frame
    ChangedAll();
    Execute(cmd);
    return;
  }
  Measure(cmd);
  cmd.cost += steps_.empty() ? 0 : steps_.back().cost;
  steps_.push_back(std::move(cmd));
  // A frame is drawn when it is shown or read (FlushSteps), once it is known what changed in it.
  if (!deferring_) Execute(steps_.back());
}

void RenderDevice::Execute(const DrawCmd& c, const SDL_Rect* within) {
  bool clipped = c.clipped;
  SDL_Rect clip = c.clip;
  if (within) {
    SDL_Rect in;
    if (SDL_IntersectRect(within, &c.box, &in)) Changed(in);
  } else {
    Changed(c.box);
  }
  if (within) {
    if (clipped && !SDL_IntersectRect(&c.clip, within, &clip)) return;
    if (!clipped) clip = *within;
    clipped = true;
    if (c.kind == DrawCmd::Kind::Clear) {
      // A clear ignores the clip: in part of the surface it is an opaque fill of that part.
      ApplyClip(true, clip);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.colour.r, c.colour.g, c.colour.b, 255);
      SDL_RenderFillRect(renderer_, &clip);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      return;
    }
  }
  ApplyClip(clipped, clip);
  switch (c.kind) {
    case DrawCmd::Kind::Clear: ExecClear(c.colour); break;
    case DrawCmd::Kind::Copy: ExecCopy(c, clipped, clip); break;
    case DrawCmd::Kind::Fill: ExecFill(c.dst, c.colour, clipped, clip); break;
    case DrawCmd::Kind::Geometry: {
      SDL_Texture* t = c.tex ? c.tex->texture : nullptr;
      if (t) {
        // Vertex colours carry the tint; the texture's own modulation must not add to it.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      }
      SDL_RenderGeometry(renderer_, t, c.verts.data(), static_cast<int>(c.verts.size()),
                         c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
      break;
    }
  }
}

namespace {

// The longest common subsequence of a[0, n) and b[0, m) by Myers' difference algorithm, giving up past
// `maxEdits` insertions and deletions: marks the elements of each that are in it.
template <class Same>
bool CommonSteps(int n, int m, Same same, int maxEdits, std::vector<char>& inA, std::vector<char>& inB) {
  const int most = std::min(n + m, maxEdits);
  const int off = most + 1;
  std::vector<int> v(static_cast<size_t>(2 * most + 3), 0);
  std::vector<int> trace;  // for each d, v[k] of k = -d, -d + 2, ..., d
  int found = -1;
  for (int d = 0; d <= most && found < 0; ++d) {
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[off + k - 1] < v[off + k + 1])) ? v[off + k + 1] : v[off + k - 1] + 1;
      int y = x - k;
      while (x < n && y < m && same(x, y)) ++x, ++y;
      v[off + k] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
    for (int k = -d; k <= d; k += 2) trace.push_back(v[off + k]);
  }
  if (found < 0) return false;
  int x = n, y = m;
  for (int d = found; d > 0; --d) {
    const int* before = trace.data() + static_cast<size_t>((d - 1) * d / 2);  // the v of d - 1
    const auto at = [&](int k) { return before[(k + d - 1) / 2]; };
    const int k = x - y;
    const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
    const int pk = down ? k + 1 : k - 1;
    const int px = at(pk), py = px - pk;
    const int mx = down ? px : px + 1;
    while (x > mx) {
      --x, --y;
      inA[static_cast<size_t>(x)] = inB[static_cast<size_t>(y)] = 1;
    }
    x = px;
    y = py;
  }
  while (x > 0 && y > 0) {
    --x, --y;
    inA[static_cast<size_t>(x)] = inB[static_cast<size_t>(y)] = 1;
  }
  return true;
}

long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

bool RenderDevice::DrawChanges(size_t first) {
  // Where a pixel is under no step that changed (an old one gone or a new one come, by the longest run
  // of steps common to both frames), the same steps drew it in the same order: it keeps its colour.
  // Inside rectangles around the changes, the frame's steps are drawn again, clipped to them; a step
  // whose pixels depend on its clip (stretched, turned, mirrored, triangles) is drawn whole, so such a
  // rectangle grows to hold all of it.
  const size_t n = steps_.size(), m = prevSteps_.size();
  size_t endN = n, endM = m;
  const auto same = [](const DrawCmd& a, const DrawCmd& b) { return a.key == b.key && a == b; };
  while (endN > first && endM > first && same(steps_[endN - 1], prevSteps_[endM - 1])) --endN, --endM;
  std::vector<char> keepNew(n, 1), keepOld(m, 1);
  std::fill(keepNew.begin() + static_cast<ptrdiff_t>(first), keepNew.begin() + static_cast<ptrdiff_t>(endN), 0);
  std::fill(keepOld.begin() + static_cast<ptrdiff_t>(first), keepOld.begin() + static_cast<ptrdiff_t>(endM), 0);
  {
    std::vector<char> inOld(endM - first, 0), inNew(endN - first, 0);
    const auto sameAt = [&](int i, int j) { return same(prevSteps_[first + static_cast<size_t>(i)], steps_[first + static_cast<size_t>(j)]); };
    if (!CommonSteps(static_cast<int>(endM - first), static_cast<int>(endN - first), sameAt, kMaxEdits, inOld, inNew))
      return false;
    for (size_t i = 0; i < inOld.size(); ++i) keepOld[first + i] = inOld[i];
    for (size_t j = 0; j < inNew.size(); ++j) keepNew[first + j] = inNew[j];
  }
  std::vector<SDL_Rect> rects;
  const auto add = [&rects](SDL_Rect r) { MergeInto(rects, r, kMergeSlack); };
  for (size_t i = first; i < endM; ++i)
    if (!keepOld[i] && prevSteps_[i].box.w > 0) add(prevSteps_[i].box);
  for (size_t j = first; j < endN; ++j)
    if (!keepNew[j] && steps_[j].box.w > 0) add(steps_[j].box);
  for (bool grown = true; grown;) {
    grown = false;
    for (const DrawCmd& c : steps_) {
      if (c.exact || c.box.w <= 0) continue;
      for (size_t i = 0; i < rects.size();) {
        if (SDL_HasIntersection(&c.box, &rects[i]) && !Contains(rects[i], c.box)) {
          SDL_Rect r;
          SDL_UnionRect(&rects[i], &c.box, &r);
          rects[i] = rects.back();
          rects.pop_back();
          add(r);
          grown = true;
          i = 0;
        } else {
          ++i;
        }
      }
    }
  }
  // Drawn in part, the frame costs the steps under the rectangles; drawn from the copy of the surface,
  // the steps after the copy.
  // In each rectangle, drawing starts at the last step that covers all of it.
  std::vector<size_t> start(rects.size(), 0);
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t k = n; k-- > 0;)
      if (steps_[k].cover.w > 0 && Contains(steps_[k].cover, rects[i])) {
        start[i] = k;
        break;
      }
  const double screen = static_cast<double>(logicalW_) * logicalH_;
  double part = 0;
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t k = start[i]; k < n; ++k) {
      const DrawCmd& c = steps_[k];
      SDL_Rect in;
      if (c.box.w > 0 && SDL_IntersectRect(&c.box, &rects[i], &in)) part += static_cast<double>(Area(in)) / screen * c.weight + kStepCost;
    }
  const size_t from = snapAt_ != kNone && snapAt_ <= first ? snapAt_ : 0;
  const double whole = (n ? steps_[n - 1].cost : 0) - (from ? steps_[from - 1].cost : 0) + (from ? kRestoreCost : 0);
  if (part >= whole) return false;
  deferring_ = false;
  surfaceIsPrev_ = false;
  if (snapAt_ != kNone && snapAt_ > first) snapAt_ = kNone;  // the copy shows steps this frame changed
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t k = start[i]; k < n; ++k)
      if (steps_[k].box.w > 0 && SDL_HasIntersection(&steps_[k].box, &rects[i])) Execute(steps_[k], &rects[i]);
  ++patchedFrames_;
  return true;
}

void RenderDevice::Materialise(size_t count) {
  deferring_ = false;
  size_t from = 0;
  if (surfaceIsPrev_ && count == prevSteps_.size()) {
    from = count;  // the surface shows it already
  } else if (snapAt_ != kNone && snapAt_ <= count && RestoreSnapshot()) {
    from = snapAt_;
    // Put back, the surface differs from the frame before's only under that frame's steps after the copy.
    if (surfaceIsPrev_)
      for (size_t k = snapAt_; k < prevSteps_.size(); ++k) Changed(prevSteps_[k].box);
    else
      ChangedAll();
  }
  if (from > 0) ++replayedFrames_;
  surfaceIsPrev_ = false;
  for (size_t k = from; k < count; ++k) Execute(steps_[k]);
}

void RenderDevice::KeepSnapshotAt(size_t at) {
  // The surface shows the first `at` steps, where this frame departs from the frame before (or ends).
  const double upto = at ? steps_[at - 1].cost : 0;
  if (snapAt_ != kNone && snapAt_ <= at) {
    const double kept = snapAt_ ? steps_[snapAt_ - 1].cost : 0;
    if (upto - kept >= kSnapGain) TakeSnapshot(at);
    return;
  }
  snapAt_ = kNone;
  if (upto >= kSnapMin) TakeSnapshot(at);
}

void RenderDevice::FlushSteps() {
  if (!deferring_) return;
  const size_t n = steps_.size();
  size_t first = 0;
  while (first < n && first < prevSteps_.size() && steps_[first].key == prevSteps_[first].key &&
         steps_[first] == prevSteps_[first])
    ++first;
  // Where the surface still shows the frame before, a frame that changed a little is drawn only where
  // it changed.
  if (surfaceIsPrev_ && !(first == n && n == prevSteps_.size()) && DrawChanges(first)) return;
  Materialise(first);
  KeepSnapshotAt(first);
  for (size_t k = first; k < n; ++k) Execute(steps_[k]);
}

bool RenderDevice::CanReplay() {
  if (!software_ || SDL_GetRenderTarget(renderer_)) return false;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer_, &view);
  if (sx != 1 || sy != 1 || view.x != 0 || view.y != 0) return false;
  SDL_RenderFlush(renderer_);
  SDL_Surface* s = TargetSurface();
  if (!s || !s->format || s->format->BytesPerPixel != 4 || !s->pixels) return false;
  if (s != snapSurface_ || s->w != snapW_ || s->h != snapH_ || s->pitch != snapPitch_) {
    DropReplay();
    snapSurface_ = s;
    snapW_ = s->w;
    snapH_ = s->h;
    snapPitch_ = s->pitch;
  }
  return true;
}

void RenderDevice::TakeSnapshot(size_t at) {
  SDL_RenderFlush(renderer_);
  SDL_Surface* s = TargetSurface();
  if (s != snapSurface_ || !s || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) {
    snapAt_ = kNone;
    return;
  }
  const size_t bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
  snap_.resize(bytes);
  std::memcpy(snap_.data(), s->pixels, bytes);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  snapAt_ = at;
  ++snapshots_;
}

bool RenderDevice::RestoreSnapshot() {
  SDL_RenderFlush(renderer_);
  SDL_Surface* s = TargetSurface();
  const size_t bytes = s ? static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h) : 0;
  if (s != snapSurface_ || !s || snap_.size() != bytes || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) return false;
  std::memcpy(s->pixels, snap_.data(), bytes);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return true;
}

void RenderDevice::DropReplay() {
  prevSteps_.clear();
  snapAt_ = kNone;
  surfaceIsPrev_ = false;
}

}  // namespace zoble::engine

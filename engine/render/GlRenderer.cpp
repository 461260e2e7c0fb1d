/*
 * Runs a whole frame from Render(): gather the overlay, collect the scene, clear, draw the scene,
 * draw the overlay, then swap if the window is shown. The State struct holds the caches, passes
 * and settings the steps share, and its counters are reset at the start of each frame that is
 * drawn. Create() must succeed first, as it makes the GL context current and builds the passes'
 * shaders. Screenshots go through ReadLastFrame(), which picks the off-screen target for a hidden
 * window and the window's own buffers otherwise.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <exception>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/DistanceFog.h"
#include "engine/render/FontTextMetrics.h"
#include "engine/render/FrameView.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/GlFrameTarget.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/MeshPass.h"
#include "engine/render/OverlayCover.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderWindow.h"
#include "engine/render/SpritePass.h"
#include "engine/render/TextTextureCache.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Meshes nobody holds any more are released this often (in frames).
constexpr std::uint64_t kSweepInterval = 300;

}  // namespace

// What the renderer keeps between frames. Member order matters: metrics, displayMetrics and texts
// are constructed from fonts, so fonts is declared before them, which also destroys it after them.
struct GlRenderer::State {
  State(RenderWindow& target, AssetLoader* loader)
      : window(target), metrics(fonts), displayMetrics(fonts, FontStyle::Display), textures(loader), texts(fonts) {}

  RenderWindow& window;
  RenderSettings settings;
  FontLibrary fonts;
  FontTextMetrics metrics;
  FontTextMetrics displayMetrics;
  TextureCache textures;
  TextTextureCache texts;
  GpuMeshCache meshes;
  GlFrameTarget target;
  std::unique_ptr<MeshPass> meshPass;
  std::unique_ptr<SpritePass> spritePass;
  std::vector<std::function<void(DrawList2D&)>> overlaySources;
  DrawList2D overlay;
  RenderStats stats;
  std::uint64_t frames = 0;
  bool swapAfterRender = true;
  bool reportedGlError = false;

  void DrawScene(RenderQueue& queue, const Vec2& size);
  void CollectOverlay();
  void DrawOverlay(const Vec2& size);
  void CheckGlErrors();
};

std::unique_ptr<GlRenderer> GlRenderer::Create(RenderWindow& window, AssetLoader* loader) {
  // The context has to be current before the passes are created, since building shaders needs one.
  window.MakeCurrent();
  auto state = std::make_unique<State>(window, loader);
  state->meshPass = MeshPass::Create();
  state->spritePass = SpritePass::Create();
  if (!state->meshPass || !state->spritePass) {
    Log::Error("GlRenderer: cannot start without its shaders");
    return nullptr;
  }
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
}

GlRenderer::GlRenderer(std::unique_ptr<State> state) : m_state(std::move(state)) {
  // Without a font the current text metrics are left as they are.
  if (m_state->fonts.IsLoaded()) TextMetrics::SetCurrent(&m_state->metrics, &m_state->displayMetrics);
}

GlRenderer::~GlRenderer() {
  // Withdraws the metrics only while they are still this renderer's, so that metrics installed by
  // someone else since then stay in place. Leaving its own in place would point the game at freed
  // memory.
  if (&TextMetrics::Current() == &m_state->metrics) TextMetrics::SetCurrent(nullptr);
  m_state->window.MakeCurrent();  // GL objects are released by the members' destructors
}

void GlRenderer::Render() {
  State& s = *m_state;
  const glm::ivec2 drawable = s.window.DrawableSize();
  if (drawable.x <= 0 || drawable.y <= 0) return;  // minimised
  const Vec2 size(drawable);
  Camera::SetScreenSize(size);
  // A hidden window (screenshots, tests) draws into the off-screen target, which keeps the frame
  // for reading back; a shown one draws straight into its back buffer: copying a full frame
  // over costs a software rasteriser as much as drawing a light scene.
  const bool offScreen = s.window.IsHidden();
  if (offScreen) {
    if (!s.target.Resize(drawable.x, drawable.y)) return;
    s.target.Bind();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
  }
  // Reset before CollectOverlay(), which already writes overlayItems for this frame.
  s.stats = RenderStats{};
  s.spritePass->ResetStats();

  // The overlay is gathered first: rows it paints over completely (a banner) are left out of the
  // scene, which a software rasteriser would otherwise fill and shade for nothing.
  s.CollectOverlay();
  const CoveredRows covered = OverlayCoveredRows(s.overlay, drawable);
  if (covered.top + covered.bottom > 0) {
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so the covered bottom rows give the start. With 1080 rows,
    // 100 covered at the top and 60 at the bottom, the scene is limited to 920 rows starting at
    // row 60.
    glScissor(0, covered.bottom, drawable.x, drawable.y - covered.top - covered.bottom);
  }
  RenderQueue queue = RenderQueue::Collect();
  // A scene without a camera is still cleared, to the colour from the settings, and still gets its
  // overlay.
  const Color clear = queue.camera ? queue.camera->ClearColor() : s.settings.clearColor;
  // glClear obeys the depth mask; with depth writes left off by earlier drawing, the old depths
  // would stay and hide the new scene.
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (queue.camera) s.DrawScene(queue, size);
  // The overlay has to paint the very rows the scene left out, so the scissor must be off by now.
  glDisable(GL_SCISSOR_TEST);
  s.DrawOverlay(size);
  // Read after the overlay is drawn, so that its batches are counted too.
  s.stats.spriteDrawCalls = s.spritePass->DrawCalls();

  if (!offScreen && s.swapAfterRender) s.window.SwapBuffers();
  s.texts.EndFrame();
  // The count goes up first: the first frame is number 1, and sweeps fall on frames 300, 600 and
  // so on. A minimised window returns earlier and counts nothing.
  if (++s.frames % kSweepInterval == 0) s.meshes.Sweep();
  s.CheckGlErrors();
}

// Draws the queue in layers. Opaque meshes come first and fill the depth buffer, shadows follow on
// top of them, and blended content comes last because it needs the colours behind it to be there
// already.
void GlRenderer::State::DrawScene(RenderQueue& queue, const Vec2& size) {
  const FrameView frame = FrameView::Of(*queue.camera, size);
  // Fog, when the scene has any, changes the settings used for this frame; the lighting and the
  // shadows read this copy rather than the stored settings.
  const RenderSettings drawn = queue.fog ? queue.fog->AppliedTo(settings) : settings;
  const SceneLighting lighting = SceneLighting::From(drawn, queue.light);
  queue.SortOpaque(frame.eye);
  queue.SortTransparent(frame.eye);
  stats.meshDraws += meshPass->Draw(queue.opaque, false, frame, lighting, meshes, textures);
  spritePass->DrawBlobShadows(queue.shadowCasters, frame, drawn, textures);
  stats.meshDraws += meshPass->Draw(queue.transparent, true, frame, lighting, meshes, textures);
  spritePass->DrawWorldTexts(queue.texts, frame, lighting, fonts, texts);
  spritePass->DrawParticles(queue.particles, frame, lighting, textures);
  // Counts the texts queued, not those that end up visible.
  stats.worldTexts = static_cast<int>(queue.texts.size());
  for (const ParticleSystem* system : queue.particles) stats.particles += static_cast<int>(system->ParticleCount());
}

void GlRenderer::State::CollectOverlay() {
  overlay.Clear();
  for (const auto& source : overlaySources) {
    // Each source is guarded on its own, so one that throws does not stop those after it or the
    // frame. Items it added before throwing stay in the list.
    try {
      source(overlay);
    } catch (const std::exception& error) {
      Log::Error("GlRenderer: an overlay source failed: {0}", error.what());
    } catch (...) {
      Log::Error("GlRenderer: an overlay source failed with an unknown exception");
    }
  }
  stats.overlayItems = static_cast<int>(overlay.Items().size());
}

void GlRenderer::State::DrawOverlay(const Vec2& size) {
  spritePass->DrawOverlay(overlay, size, fonts, texts, textures);
}

void GlRenderer::State::CheckGlErrors() {
  // Called every frame, even after the one report, so that the error flag it reads is also
  // cleared.
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR || reportedGlError) return;
  reportedGlError = true;  // once: a broken driver state would otherwise flood the log
  Log::Error("GlRenderer: GL error 0x{0:x} in frame {1}", error, frames);
}

void GlRenderer::AddOverlaySource(std::function<void(DrawList2D&)> source) {
  // An empty function is dropped here, since calling it would throw in every frame.
  if (source) m_state->overlaySources.push_back(std::move(source));
}

void GlRenderer::ClearOverlaySources() { m_state->overlaySources.clear(); }

RenderSettings& GlRenderer::Settings() { return m_state->settings; }

void GlRenderer::SetAssetLoader(AssetLoader* loader) { m_state->textures.SetAssetLoader(loader); }

void GlRenderer::SetSwapAfterRender(bool swap) { m_state->swapAfterRender = swap; }

bool GlRenderer::ReadLastFrame(Bitmap& out) {
  // The count rises only near the end of Render(), so zero means no frame was completed.
  if (m_state->frames == 0) return false;
  if (m_state->window.IsHidden()) return m_state->target.ReadPixels(out);
  const glm::ivec2 size = m_state->window.DrawableSize();
  return GlFrameTarget::ReadWindowPixels(size.x, size.y, m_state->swapAfterRender, out);
}

bool GlRenderer::CaptureScreenshot(const std::filesystem::path& file) {
  Bitmap picture;
  if (!ReadLastFrame(picture)) {
    Log::Error("GlRenderer: no frame drawn yet, so no screenshot for '{0}'", file.string());
    return false;
  }
  if (file.has_parent_path()) {
    std::error_code ignored;
    // A failure to create the folder is not reported here; the write below then fails and its
    // message is logged.
    std::filesystem::create_directories(file.parent_path(), ignored);
  }
  std::string error;
  if (!WritePng(file, picture, error)) {
    Log::Error("GlRenderer: screenshot failed: {0}", error);
    return false;
  }
  return true;
}

const RenderStats& GlRenderer::LastFrameStats() const { return m_state->stats; }

std::uint64_t GlRenderer::FrameCount() const { return m_state->frames; }

}  // namespace engine

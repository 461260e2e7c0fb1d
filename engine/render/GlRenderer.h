#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Subsystems.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class AssetLoader;
class RenderWindow;

// Counts of the last frame, for benchmarks and diagnostics.
struct RenderStats {
  int meshDraws = 0;        // mesh renderers drawn (after culling)
  int spriteDrawCalls = 0;  // batched quad draws: shadows, texts, particles, overlay
  int worldTexts = 0;
  int particles = 0;
  int overlayItems = 0;
};

// Draws the main camera's view each frame into an off-screen picture, then shows it in the
// window: opaque meshes, blob shadows, translucent meshes back to front, world texts,
// particles, and last the 2D overlay filled by the overlay sources. While it lives, its font
// measures text for the whole game (TextMetrics::Current()).
class GlRenderer final : public FrameRenderer {
 public:
  // A renderer drawing into `window` (which must outlive it; its context is made current).
  // Null (after an error log) when the shaders do not build. A missing font only disables text.
  static std::unique_ptr<GlRenderer> Create(RenderWindow& window, AssetLoader* loader = nullptr);
  ~GlRenderer() override;

  // Frame step 8: draws the frame and, unless turned off, swaps the window's buffers.
  void Render() override;

  // Adds a source of 2D drawing, called each frame in the order added (the UI registers one).
  void AddOverlaySource(std::function<void(DrawList2D&)> source);
  // Forgets every overlay source.
  void ClearOverlaySources();
  RenderSettings& Settings();
  // Where textures come from: the asset loader when set, else the packaged assets folder.
  void SetAssetLoader(AssetLoader* loader);
  // Render() swaps the window's buffers by default; a caller presenting itself turns it off.
  void SetSwapAfterRender(bool swap);

  // Writes the last frame as a PNG (creating the folder); false (after an error log naming the
  // file) when no frame was drawn yet or the file cannot be written.
  bool CaptureScreenshot(const std::filesystem::path& file);
  // The last frame's pixels, top row first; false when no frame was drawn yet.
  bool ReadLastFrame(Bitmap& out);
  const RenderStats& LastFrameStats() const;
  std::uint64_t FrameCount() const;

 private:
  struct State;
  explicit GlRenderer(std::unique_ptr<State> state);

  std::unique_ptr<State> m_state;
};

}  // namespace engine

/*
 * Runs the game in an SDL window until the user quits or the host reaches its limit, or, for a
 * screenshot, until the wanted frame is captured. Each turn of the loop drains the window events,
 * gives the host one time step and, outside screenshot runs, sleeps off the rest of the frame.
 * Window, host and renderer are created in that order because the renderer is built from the other
 * two. The report is finished after the loop, once the renderer has been detached.
 */
#include "app/WindowedRunner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/AppHost.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/ControllerRumble.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderWindow.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

constexpr double kLongestFrame = 0.1;  // a stall (window drag, debugger) is not simulated in full

using Clock = std::chrono::steady_clock;

// Touch input gets both sizes because drawable pixels and window units can differ on high-density
// screens. This has to run again after each size change, or touches and camera would work with the
// old size.
void ApplyScreenSize(engine::RenderWindow& window, engine::TouchInput& touch) {
  const glm::ivec2 drawable = window.DrawableSize();
  const glm::ivec2 size = window.WindowSize();
  touch.SetScreenSize(drawable.x, drawable.y);
  touch.SetWindowSize(size.x, size.y);
  engine::Camera::SetScreenSize(engine::Vec2(drawable));
}

// Handles this frame's window events; false once the user asked to quit.
bool PumpEvents(engine::RenderWindow& window, engine::TouchInput& touch) {
  SDL_Event event;
  bool keepRunning = true;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        // The queue is still drained to its end after a quit request; only the return value ends
        // the run.
        keepRunning = false;
        break;
      case SDL_KEYDOWN:
        // Other keys stop here and do not reach the touch input.
        if (event.key.keysym.sym == SDLK_ESCAPE) keepRunning = false;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ApplyScreenSize(window, touch);
        break;
      default:
        touch.HandleSdlEvent(event);
        break;
    }
  }
  return keepRunning;
}

// Sleeps out the rest of the frame for the target frame rate (<= 0: no pacing).
void PaceFrame(Clock::time_point frameStart) {
  const int target = engine::Time::TargetFrameRate();
  if (target <= 0) return;
  const auto frameLength = std::chrono::duration<double>(1.0 / target);
  const auto elapsed = Clock::now() - frameStart;
  // At a target of 60 a frame may take about 16.7 ms, so one done in 10 ms sleeps about 6.7. A
  // frame that overran is not made up for later.
  if (elapsed < frameLength) std::this_thread::sleep_for(frameLength - elapsed);
}

}  // namespace

int RunWindowed(const Options& options) {
  const bool screenshotRun = options.screenshotFile.has_value();
  engine::WindowOptions windowOptions;
  windowOptions.hidden = screenshotRun;
  if (options.window) {
    windowOptions.width = options.window->width;
    windowOptions.height = options.window->height;
  }
  std::unique_ptr<engine::RenderWindow> window = engine::RenderWindow::Create(windowOptions);
  if (!window) return 3;

  AppHost host(options, AppHost::Mode::Windowed);
  std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::Create(*window, &host.Runtime().Assets());
  // Shares exit code 3 with a window that could not be created.
  if (!renderer) return 3;
  renderer->AddOverlaySource(host.Ui().OverlaySource());
  // A screenshot run steps like a headless run and draws only the frame it captures.
  if (!screenshotRun) host.Runtime().SetRenderer(renderer.get());
  // Done before Boot, so the real sizes are in place from the start; later changes arrive through
  // PumpEvents.
  ApplyScreenSize(*window, host.Touch());
  engine::ControllerRumble::SetEnabled(true);
  if (!host.Boot()) {
    PrintBootFailure(host);
    return 1;
  }
  renderer->AddOverlaySource(host.Services().OverlaySource());  // ads over everything

  // Screenshots are reproducible: the headless run's fixed frames, no pacing.
  const std::optional<double> fixedDt = screenshotRun ? options.fixedDt.value_or(1.0 / 60.0) : options.fixedDt;
  auto previous = Clock::now();
  int exitCode = screenshotRun ? 1 : 0;  // until the screenshot is written
  while (PumpEvents(*window, host.Touch()) && !host.ReachedLimit()) {
    const auto frameStart = Clock::now();
    // Measured from one frame's start to the next, so the pacing sleep is part of the step.
    const double measured = std::chrono::duration<double>(frameStart - previous).count();
    previous = frameStart;
    // The count moves on during Frame, so the coming frame's number is one higher. For frame 120
    // the renderer is attached while the clock reads 119.
    if (screenshotRun && host.Runtime().Clock().frame + 1 >= options.screenshotFrame) {
      host.Runtime().SetRenderer(renderer.get());
    }
    // Without a fixed step, a stall of 2 s advances the game by 0.1 s. A fixed step is passed on
    // uncapped.
    host.Frame(fixedDt.value_or(std::min(measured, kLongestFrame)));
    if (screenshotRun && host.Runtime().Clock().frame >= options.screenshotFrame) {
      const bool written = renderer->CaptureScreenshot(*options.screenshotFile);
      if (written) {
        const engine::RenderStats& stats = renderer->LastFrameStats();
        engine::Log::Info("[App] screenshot of frame {0} written to {1} ({2} meshes, {3} overlay items)",
                          options.screenshotFrame, *options.screenshotFile, stats.meshDraws, stats.overlayItems);
      }
      // A failed capture also ends the loop, with exit code 1.
      exitCode = written ? 0 : 1;
      break;
    }
    if (!screenshotRun) PaceFrame(frameStart);
  }
  // Happens when the user quits or the host's limit comes first; exitCode then still holds its
  // starting value of 1.
  if (screenshotRun && host.Runtime().Clock().frame < options.screenshotFrame) {
    engine::Log::Error("[App] the run ended at frame {0}, before frame {1} of --at-frame: no screenshot written",
                       host.Runtime().Clock().frame, options.screenshotFrame);
  }
  // The renderer is declared after the host and so destroyed before it; detaching it keeps the
  // runtime from holding a pointer to a dead renderer.
  host.Runtime().SetRenderer(nullptr);
  const bool reported = host.FinishReport();
  // The report is finished even after a failed screenshot. An unwritten report turns an otherwise
  // good run into exit code 1.
  return exitCode != 0 ? exitCode : (reported ? 0 : 1);
}

}  // namespace app

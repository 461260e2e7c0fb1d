// Frame time of the GL renderer. Two scenes:
//   blocks (default): 1,000 cubes and 200 world texts seen from the game's chase camera;
//   game: the main game while the bot plays stage 0 from stored consent; every --every'th frame
//   of the stage is drawn and timed (the frames between are simulated only).
// Needs a display (run under xvfb-run on a server); without one it says so and exits 0.
// Usage: bench_render [--scene blocks|game] [--size WxH] [--frames N] [--every N] [--screenshot FILE]
// Prints the p50 and p99 frame times, wall clock and the CPU time of all the process's threads;
// measure pinned (taskset -c 0,1) on a shared machine.
#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "app/AppHost.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWindow.h"
#include "engine/render/WorldText.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr int kLanes = 10;
constexpr int kRows = 100;
constexpr int kTexts = 200;
constexpr int kWarmUpFrames = 10;

void BuildScene() {
  auto& cameraObject = engine::CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetPosition({0, 9, -12});
  cameraObject.GetTransform().SetEulerAngles({28, 0, 0});
  auto* camera = cameraObject.AddComponent<engine::Camera>();
  camera->SetFarClip(400.0f);
  camera->SetClearColor({0.55f, 0.75f, 0.95f, 1});

  auto& sun = engine::CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<engine::Light>();

  auto& ground = engine::CreateObject("Track");
  ground.GetTransform().SetPosition({0, -0.5f, 75});
  ground.GetTransform().SetLocalScale({1.2f, 1, 16});
  ground.AddComponent<engine::MeshRenderer>()->SetMeshName("Plane");

  int texts = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int lane = 0; lane < kLanes; ++lane) {
      const int index = row * kLanes + lane;
      auto& block = engine::CreateObject("Block" + std::to_string(index));
      block.GetTransform().SetPosition({-4.5f + lane, 0, 2.0f + row * 1.5f});
      block.GetTransform().SetLocalScale(engine::Vec3(0.8f));
      auto* renderer = block.AddComponent<engine::MeshRenderer>();
      renderer->SetMeshName("Cube");
      renderer->GetMaterial().SetColor({0.3f + 0.07f * lane, 0.4f, 1.0f - 0.006f * row, 1});
      if (index % (kLanes * kRows / kTexts) == 0 && texts < kTexts) {
        auto& label = engine::CreateObject("Hp", &block);
        label.GetTransform().SetLocalPosition({0, 1.2f, 0});
        auto* text = label.AddComponent<engine::WorldText>();
        text->SetText(std::to_string(10 + (index * 37) % 190));
        text->SetFontSize(0.8f);
        ++texts;
      }
    }
  }
}

struct Settings {
  std::string scene = "blocks";
  int width = 540;
  int height = 960;
  int frames = 200;  // blocks: frames timed; game: frames of the stage simulated
  int every = 10;    // game: one frame in this many is drawn
  std::string screenshot;
};

bool ParseSize(const std::string& text, Settings& out) {
  return std::sscanf(text.c_str(), "%dx%d", &out.width, &out.height) == 2 && out.width >= 16 && out.height >= 16;
}

bool Parse(int argc, char** argv, Settings& out) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--frames") {
      out.frames = std::max(1, std::atoi(value.c_str()));
    } else if (option == "--every") {
      out.every = std::max(1, std::atoi(value.c_str()));
    } else if (option == "--screenshot") {
      out.screenshot = value;
    } else if (option == "--size") {
      if (!ParseSize(value, out)) return false;
    } else if (option == "--scene" && (value == "blocks" || value == "game")) {
      out.scene = value;
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

// Frame times in milliseconds: wall clock, and the CPU time of all the process's threads (the
// software rasteriser's included), which waiting for a core on a busy machine does not inflate.
struct FrameTimes {
  std::vector<double> wall;
  std::vector<double> cpu;
};

double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Times one frame, GL work included.
void TimedFrame(engine::Runtime& runtime, FrameTimes& out) {
  const double cpuStart = ProcessCpuMilliseconds();
  const auto start = std::chrono::steady_clock::now();
  runtime.RunFrame(1.0 / 60.0);
  glFinish();  // count the GL work too, not only its submission
  out.wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  out.cpu.push_back(ProcessCpuMilliseconds() - cpuStart);
}

FrameTimes RunBlocks(engine::GlRenderer& renderer, const Settings& settings) {
  engine::Runtime runtime;
  runtime.RegisterScene("Bench", [](engine::Scene&) { return true; });
  runtime.LoadSceneNow("Bench");
  BuildScene();
  runtime.SetRenderer(&renderer);
  for (int i = 0; i < kWarmUpFrames; ++i) runtime.RunFrame(1.0 / 60.0);
  glFinish();
  FrameTimes times;
  for (int i = 0; i < settings.frames; ++i) TimedFrame(runtime, times);
  if (!settings.screenshot.empty()) renderer.CaptureScreenshot(settings.screenshot);
  runtime.SetRenderer(nullptr);
  return times;
}

// Player data with consent from the United States, so that the game opens on the main game.
std::filesystem::path ConsentedPlayerData() {
  const auto dir = std::filesystem::temp_directory_path() / ("bench_render_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Save");
  std::ofstream(dir / "Save" / "user_data.json")
      << R"({"consentPrivacyPolicyVersion": 1, "isTrackingEnable": true, "isDoNotSellMyInformation": false,)"
      << R"( "isSoundEnable": true, "isVibrationEnable": true, "country": "US"})";
  return dir;
}

FrameTimes RunGame(engine::GlRenderer& renderer, const Settings& settings) {
  const std::filesystem::path data = ConsentedPlayerData();
  app::Options options;
  options.autoplay = true;
  options.seed = 7;
  options.quiet = true;
  options.persistentDir = data.string();
  options.window = app::PixelSize{settings.width, settings.height};
  FrameTimes times;
  {
    app::AppHost host(options, app::AppHost::Mode::Headless);
    renderer.ClearOverlaySources();
    renderer.AddOverlaySource(host.Ui().OverlaySource());
    if (!host.Boot()) return {};
    renderer.AddOverlaySource(host.Services().OverlaySource());
    engine::Runtime& runtime = host.Runtime();
    for (int frame = 1; frame <= settings.frames && !host.ReachedLimit(); ++frame) {
      if (frame % settings.every != 0) {
        host.Frame(1.0 / 60.0);
        continue;
      }
      runtime.SetRenderer(&renderer);
      TimedFrame(runtime, times);
      runtime.SetRenderer(nullptr);
    }
    if (!settings.screenshot.empty()) renderer.CaptureScreenshot(settings.screenshot);
    renderer.ClearOverlaySources();
  }
  std::filesystem::remove_all(data);
  return times;
}

double Percentile(std::vector<double> values, int percent) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!Parse(argc, argv, settings)) {
    std::fprintf(stderr, "usage: bench_render [--scene blocks|game] [--size WxH] [--frames N] [--every N] [--screenshot FILE]\n");
    return 2;
  }
  if (settings.scene == "game" && settings.frames == 200) settings.frames = 3600;  // the whole stage
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  auto window = engine::RenderWindow::Create({"bench_render", settings.width, settings.height, false, false});
  if (!window) {
    std::printf("bench_render: skipped, no display available (run it under xvfb-run)\n");
    return 0;
  }
  auto renderer = engine::GlRenderer::Create(*window);
  if (!renderer) {
    std::printf("bench_render: skipped, the renderer could not start on this GL\n");
    return 0;
  }
  const FrameTimes times = settings.scene == "game" ? RunGame(*renderer, settings) : RunBlocks(*renderer, settings);
  const std::vector<double>& milliseconds = times.wall;
  if (milliseconds.empty()) {
    std::printf("bench_render: no frame was drawn\n");
    return 1;
  }
  const engine::RenderStats stats = renderer->LastFrameStats();
  const auto [lowest, highest] = std::minmax_element(milliseconds.begin(), milliseconds.end());
  double total = 0.0;
  for (double ms : milliseconds) total += ms;
  const glm::ivec2 size = window->DrawableSize();
  const std::string what = settings.scene == "game" ? "main game, the bot playing stage 0"
                                                    : std::to_string(kLanes * kRows) + " cubes + " +
                                                          std::to_string(kTexts) + " world texts";
  std::printf("bench_render: %s, %dx%d, GL renderer \"%s\"\n", what.c_str(), size.x, size.y,
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("bench_render: %zu frames, p50 %.3f ms, p99 %.3f ms (average %.3f, min %.3f, max %.3f)\n",
              milliseconds.size(), Percentile(milliseconds, 50), Percentile(milliseconds, 99),
              total / milliseconds.size(), *lowest, *highest);
  std::printf("bench_render: CPU time per frame, all threads: p50 %.3f ms, p99 %.3f ms\n", Percentile(times.cpu, 50),
              Percentile(times.cpu, 99));
  std::printf("bench_render: last frame drew %d meshes, %d sprite batches, %d world texts\n", stats.meshDraws,
              stats.spriteDrawCalls, stats.worldTexts);
  return 0;
}

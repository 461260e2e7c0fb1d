// Frame time of the GL renderer on a busy scene: 1,000 cubes and 200 world texts seen from the
// game's chase camera. Needs a display (run under xvfb-run on a server); without one it says so
// and exits 0. Usage: bench_render [--frames N] [--screenshot FILE]
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
  int frames = 200;
  std::string screenshot;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--screenshot") screenshot = argv[i + 1];
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  auto window = engine::RenderWindow::Create({"bench_render", 540, 960, false, false});
  if (!window) {
    std::printf("bench_render: skipped, no display available (run it under xvfb-run)\n");
    return 0;
  }
  auto renderer = engine::GlRenderer::Create(*window);
  if (!renderer) {
    std::printf("bench_render: skipped, the renderer could not start on this GL\n");
    return 0;
  }
  engine::Runtime runtime;
  runtime.RegisterScene("Bench", [](engine::Scene&) { return true; });
  runtime.LoadSceneNow("Bench");
  BuildScene();
  runtime.SetRenderer(renderer.get());

  for (int i = 0; i < kWarmUpFrames; ++i) runtime.RunFrame(1.0 / 60.0);
  glFinish();
  std::vector<double> milliseconds;
  milliseconds.reserve(frames);
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    runtime.RunFrame(1.0 / 60.0);
    glFinish();  // count the GL work too, not only its submission
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  if (!screenshot.empty()) renderer->CaptureScreenshot(screenshot);
  const engine::RenderStats stats = renderer->LastFrameStats();
  runtime.SetRenderer(nullptr);

  double total = 0.0;
  for (double ms : milliseconds) total += ms;
  std::vector<double> sorted = milliseconds;
  std::sort(sorted.begin(), sorted.end());
  const glm::ivec2 size = window->DrawableSize();
  std::printf("bench_render: %d cubes + %d world texts, %dx%d, GL renderer \"%s\"\n", kLanes * kRows, kTexts, size.x,
              size.y, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("bench_render: %d frames, average %.3f ms/frame (min %.3f, median %.3f, p95 %.3f, max %.3f)\n", frames,
              total / frames, sorted.front(), sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100],
              sorted.back());
  std::printf("bench_render: last frame drew %d meshes, %d sprite batches, %d world texts\n", stats.meshDraws,
              stats.spriteDrawCalls, stats.worldTexts);
  return 0;
}

#include "app/AppHost.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/AutoPlayer.h"
#include "app/ComponentTypes.h"
#include "app/DemoComponents.h"
#include "app/MapChoice.h"
#include "engine/asset/AssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/StartupHooks.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/BackgroundJobs.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/ServiceSettings.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"

namespace app {
namespace {
// Headless, the screen is the size the UI and the game's pixel values are authored for.
constexpr PixelSize kHeadlessScreen{1080, 1920};
}  // namespace

AppHost::AppHost(const Options& options, Mode mode) : m_options(options), m_mode(mode) {
  // Only a report reads the log back; without one, a long run must not keep every line.
  if (options.reportFile) m_recorder = std::make_unique<engine::LogRecorder>();
  if (options.quiet) engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  if (IsReproducible()) {
    // The same options give the same frames and the same log; nobody listens to a screenshot run.
    engine::BackgroundJobs::SetMode(engine::BackgroundJobs::Mode::FrameSynchronized);
    m_audio = std::make_unique<engine::SilentAudioDevice>();
  } else {
    m_audio = engine::MixerAudioDevice::Open();
  }
  m_touch = std::make_unique<engine::TouchInput>();
  if (mode == Mode::Headless) {
    // A window tells its own size (RunWindowed); headless, --window is the screen.
    const PixelSize screen = options.window.value_or(kHeadlessScreen);
    m_touch->SetScreenSize(screen.width, screen.height);
    m_touch->SetWindowSize(screen.width, screen.height);
    engine::Camera::SetScreenSize(engine::Vec2(screen.width, screen.height));
  }
  m_ui = std::make_unique<engine::UiSystem>(*m_touch);
  m_runtime = std::make_unique<engine::Runtime>();
  if (m_recorder) {
    m_recorder->SetStampSource([runtime = m_runtime.get()] {
      const engine::FrameClock clock = runtime->ClockForOtherThreads();
      return engine::LogRecorder::Stamp{clock.frame, clock.time};
    });
  }
}

AppHost::~AppHost() {
  // Scenes go first, while every subsystem their components talk to still exists.
  m_script.reset();
  m_autoPlayer.reset();
  m_runtime->Shutdown();
  engine::SceneAssets::Reset();
  if (m_recorder) m_recorder->SetStampSource({});  // the stamps come from the runtime
  m_runtime.reset();
  m_physics.reset();
  m_services.reset();
  ClearMapChoice();
}

std::string AppHost::FirstSceneName() const {
  if (m_options.firstScene) return *m_options.firstScene;
  return m_options.demo ? "Demo" : "GameWorld";
}

void AppHost::RegisterComponentTypes() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
  if (registry.Find<DemoSpin>()) return;  // registered once per process
  RegisterGameComponentTypes(registry);
  RegisterDemoComponents(registry);
}

bool AppHost::Boot() {
  engine::LogRecorder bootLog;
  if (BootSteps()) return true;
  for (const std::string& error : bootLog.Texts(engine::LogLevel::Error)) {
    m_bootError += (m_bootError.empty() ? "" : "; ") + error;
  }
  if (m_bootError.empty()) m_bootError = "the start-up failed";
  return false;
}

bool AppHost::UseDataFolder() {
  if (m_options.persistentDir) engine::Paths::SetPersistentDataDir(*m_options.persistentDir);
  const std::filesystem::path folder = engine::Paths::PersistentDataDir();  // created on first use
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error) || ::access(folder.c_str(), W_OK | X_OK) != 0) {
    // Saves would fail one by one later; better to say so now than to lose the player's choices.
    engine::Log::Error("[App] the data folder {0} cannot be used: it is not a folder this user can write to",
                       folder.string());
    return false;
  }
  return true;
}

bool AppHost::BootSteps() {
  engine::Runtime& runtime = *m_runtime;
  if (!UseDataFolder()) return false;
  for (const std::string& folder : m_options.contentDirs) runtime.Assets().AddOverrideFolder(folder);
  if (m_options.seed) {
    runtime.GetRandom().Seed(*m_options.seed);
    // The game seeds itself from the start-up millisecond; a fixed seed fixes that too.
    engine::WallClock::SetFixedMillisecond(static_cast<int>(*m_options.seed % 1000));
  }

  engine::DesktopServices::Options serviceOptions;
  serviceOptions.headless = IsReproducible();
  serviceOptions.seed = m_options.seed;
  m_services = std::make_unique<engine::DesktopServices>(engine::ServiceSettings::Shared(), serviceOptions);
  m_services->AttachTouchInput(*m_touch);
  runtime.AddFrameStartPump([services = m_services.get(), clock = &runtime.Clock()] {
    services->AdvanceFrame(clock->unscaledDeltaTime);
  });

  m_physics = std::make_unique<engine::PhysicsWorld>();
  m_physics->AttachTo(runtime);
  m_audio->AttachTo(runtime);
  engine::RegisterAudioClipType(runtime.Assets(), *m_audio);
  runtime.SetInput(m_touch.get());
  RegisterComponentTypes();
  if (!m_options.demo) RegisterGameStartup();  // the demo runs the engine alone
  engine::SceneAssets::Use(runtime.Assets());
  const std::size_t scenes = engine::RegisterSceneFolder(runtime, "Scenes");
  engine::Log::Info("[App] {0} scenes can be loaded", scenes);
  if (!ApplyMapChoice(m_options.mapId, runtime.Assets())) return false;

  if (m_options.inputFile) {
    m_script = std::make_unique<engine::ScriptedInput>(*m_touch);
    m_script->SetTapResolver(m_ui->TapResolver());
    m_script->SetSnapshotHandler([this](const std::string& name) { TakeSnapshot(name); });
    if (!m_script->LoadFile(*m_options.inputFile)) return false;
  }

  if (m_options.autoplay) {
    m_autoPlayer = std::make_unique<AutoPlayer>(*m_touch, *m_ui, m_options.stages);
    runtime.AddFrameStartPump([bot = m_autoPlayer.get()] { bot->BeginFrame(); });
  }

  const std::string first = FirstSceneName();
  if (!runtime.IsSceneRegistered(first)) {
    engine::Log::Error("[App] the first scene \"{0}\" was not found under Scenes/ in the assets", first);
    return false;
  }
  // The start-up hooks run once the first scene exists and before its objects are created.
  runtime.LoadSceneNow(first, [] { engine::StartupHooks::Run(); });
  return true;
}

bool AppHost::IsReproducible() const { return m_mode == Mode::Headless || m_options.screenshotFile.has_value(); }

void AppHost::Frame(double dt) { m_runtime->RunFrame(dt); }

bool AppHost::ReachedLimit() const {
  if (m_autoPlayer && m_autoPlayer->IsDone()) return true;  // the bot's stages are the run
  const auto& clock = m_runtime->Clock();
  if (m_options.frames) return clock.frame >= *m_options.frames;
  if (m_options.untilSeconds) return clock.time + 1e-9 >= *m_options.untilSeconds;
  return false;
}

void AppHost::TakeSnapshot(const std::string& name) {
  m_snapshots[name] = {{"frame", m_runtime->Clock().frame}, {"elements", m_ui->Snapshot()}};
}

bool AppHost::FinishReport() {
  if (!m_options.reportFile) return true;
  m_report.SetFrames(m_runtime->Clock().frame, m_runtime->Clock().time);
  if (m_autoPlayer) {
    nlohmann::json stages = nlohmann::json::array();
    for (const StageResult& result : m_autoPlayer->Results()) stages.push_back(result.ToJson());
    m_report.SetSection("game", std::move(stages));
    m_report.SetSection("bot", {{"done", m_autoPlayer->IsDone()}, {"whereabouts", m_autoPlayer->Whereabouts()}});
  }
  m_report.SetSection("ui", {{"final", m_ui->Snapshot()}, {"snapshots", m_snapshots}});
  if (m_recorder) m_report.SetLog(m_recorder->Lines());
  return m_report.WriteTo(*m_options.reportFile);
}

void PrintBootFailure(const AppHost& host) {
  // Printed even under --quiet: it is the only word of why the run ends at once.
  std::cerr << "squadsurge: cannot start: " << host.BootError() << "\n";
}

}  // namespace app

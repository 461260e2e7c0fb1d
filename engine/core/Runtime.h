#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystems.h"
#include "engine/task/FrameClock.h"
#include "engine/task/Task.h"
#include "engine/task/TaskRunner.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

class AssetLoader;
class SceneObject;
class TweenManager;

// Settings of the frame loop.
struct LoopSettings {
  double fixedStep = 0.02;          // seconds of scaled time per physics step
  int maxFixedStepsPerFrame = 8;    // a long frame runs at most this many steps, then drops the rest
  double timeScale = 1.0;           // multiplies frame time (not the unscaled clock)
  int targetFrameRate = 60;         // frame pacing of the windowed runner; <= 0 means unpaced
};

// The clocks of the current frame. During a physics step `deltaTime` is the fixed step.
struct FrameTime {
  std::uint64_t frame = 0;
  double deltaTime = 0.0;
  double unscaledDeltaTime = 0.0;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  bool inFixedStep = false;
};

// Fills a scene's content; returns false (after logging why) when it cannot.
using SceneBuilder = std::function<bool(Scene&)>;

// The runtime: scenes, objects' lifecycle, the frame loop, time, frame tasks, tweens and the
// optional subsystems (physics, input, rendering). One instance is current at a time; the
// static helpers of the engine (Time, Find, Destroy...) reach it through Current().
class Runtime {
 public:
  explicit Runtime(LoopSettings settings = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  LoopSettings& Settings() { return m_settings; }
  const FrameTime& Clock() const { return m_time; }
  // The frame now running and its game time, safe to read from any thread (log lines written by
  // workers are stamped with it). Frame 0 and time 0 before the first frame.
  FrameClock ClockForOtherThreads() const;

  // Runs one frame of `unscaledDelta` seconds in the order of docs/frame-loop.md.
  void RunFrame(double unscaledDelta);

  // --- Scenes ----------------------------------------------------------------------------
  // Names the scenes that can be loaded and how their content is built.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool IsSceneRegistered(std::string_view name) const;
  // Loads a scene now (the first scene of the process); it becomes active if none is.
  // `beforeObjects` runs once the scene exists (loading) and before its objects are created:
  // the place for the process's start-up hooks.
  SceneHandle LoadSceneNow(std::string_view name, const std::function<void()>& beforeObjects = {});
  // Begins an additive load; the scene exists (state Loading) at once and completes at the
  // start of a later frame. Returns an empty handle, with an error log, for unknown names.
  SceneHandle LoadSceneAsync(std::string_view name);
  // Begins unloading; the scene is destroyed at the start of a later frame. False when no
  // loaded or loading scene has that name.
  bool UnloadSceneAsync(std::string_view name);
  // A loaded, loading or unloading scene by name (the first one), or an empty handle.
  SceneHandle GetSceneByName(std::string_view name) const;
  Scene* ActiveScene() const;
  bool SetActiveScene(Scene& scene);
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return m_scenes; }

  // --- Objects ----------------------------------------------------------------------------
  // A new active object at the root of the active scene, or under `parent` (keeping local
  // placement zero). Its creation hooks run when its first component is added.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  Lifecycle& GetLifecycle() { return m_lifecycle; }
  // Unloads every scene now and frees everything (shutdown, or between tests).
  void Shutdown();

  // --- Frame tasks, tweens, random ----------------------------------------------------------
  TaskScheduler& Tasks() { return m_tasks; }
  // The application-wide runner: belongs to no scene and survives scene unloads.
  TaskRunner& AppTasks() { return *m_appTasks; }
  TweenManager& Tweens() { return *m_tweens; }
  // The asset loader of this runtime; its completions are delivered at the start of each frame.
  AssetLoader& Assets() { return *m_assets; }
  Random& GetRandom() { return m_random; }

  // --- Subsystems (optional; not owned) -----------------------------------------------------
  void SetPhysics(PhysicsSystem* physics) { m_physics = physics; }
  PhysicsSystem* Physics() const { return m_physics; }
  void SetInput(InputSystem* input) { m_input = input; }
  InputSystem* Input() const { return m_input; }
  void SetRenderer(FrameRenderer* renderer) { m_renderer = renderer; }
  FrameRenderer* Renderer() const { return m_renderer; }
  // Work that must happen at the start of every frame, after scene loads (asset completions,
  // the main-thread dispatcher, web requests). Run in the order added.
  void AddFrameStartPump(std::function<void()> pump);

 private:
  void CompleteSceneOperations();
  void CompleteLoad(Scene& scene);
  void CompleteUnload(Scene& scene);
  void RunFixedSteps();
  void AdvanceClock(double unscaledDelta);

  struct PendingOperation {
    SceneHandle scene;
    std::uint64_t beganInFrame;
    bool isLoad;
  };

  LoopSettings m_settings;
  FrameTime m_time;
  mutable std::mutex m_sharedClockMutex;
  FrameClock m_sharedClock;  // what ClockForOtherThreads reads, set as each frame begins
  double m_fixedAccumulator = 0.0;
  Lifecycle m_lifecycle;
  TaskScheduler m_tasks;
  std::unique_ptr<TaskRunner> m_appTasks;
  std::unique_ptr<TweenManager> m_tweens;
  std::unique_ptr<AssetLoader> m_assets;
  Random m_random;
  std::vector<std::pair<std::string, SceneBuilder>> m_catalog;
  std::vector<std::unique_ptr<Scene>> m_scenes;
  std::vector<PendingOperation> m_pendingScenes;
  SceneHandle m_activeScene;
  Scene* m_constructionScene = nullptr;  // where a running builder's new objects go
  std::vector<std::unique_ptr<Scene>> m_deadScenes;
  PhysicsSystem* m_physics = nullptr;
  InputSystem* m_input = nullptr;
  FrameRenderer* m_renderer = nullptr;
  std::vector<std::function<void()>> m_frameStartPumps;
  Runtime* m_previous = nullptr;
};

}  // namespace engine

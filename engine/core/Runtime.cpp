/*
 * Moves scenes through loading, loaded and unloading, and places new objects in them. Requests
 * wait in m_pendingScenes until CompleteSceneOperations runs in a later frame, while LoadSceneNow
 * and Shutdown finish the work at once. Both routes end in CompleteLoad and CompleteUnload, which
 * drive the objects' hooks through m_lifecycle. Those hooks and the scene builders may call back
 * into the runtime, so the steps here re-read state after running them.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/SceneObject.h"
#include "engine/platform/BackgroundJobs.h"
#include "engine/platform/Log.h"
#include "engine/asset/AssetLoader.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
// Each runtime remembers the one that was current before it and restores it when destroyed, so
// nested runtimes must be destroyed in reverse order of creation.
Runtime* s_current = nullptr;
}

Runtime::Runtime(LoopSettings settings)
    : m_settings(settings), m_appTasks(std::make_unique<TaskRunner>(m_tasks)),
      m_tweens(std::make_unique<TweenManager>()), m_assets(std::make_unique<AssetLoader>()), m_previous(s_current) {
  s_current = this;
  m_assets->AttachTo(*this);
  m_tasks.SetErrorHandler([](const std::string& what) { Log::Error("[Task] {0}", what); });
}

Runtime::~Runtime() {
  Shutdown();
  s_current = m_previous;
}

Runtime& Runtime::Current() {
  assert(s_current && "no engine::Runtime exists");
  return *s_current;
}

bool Runtime::HasCurrent() { return s_current != nullptr; }

void Runtime::Shutdown() {
  Runtime* previous = s_current;
  s_current = this;  // hooks that run during shutdown reach this runtime
  // Queued operations go first: every scene is unloaded below, so none of them has anything left
  // to do.
  m_pendingScenes.clear();
  while (!m_scenes.empty()) CompleteUnload(*m_scenes.back());
  m_appTasks->StopAll();
  m_tweens->KillAll();
  m_lifecycle.FreeDestroyed();
  m_tasks.Flush();
  // Unloaded scenes are released only after the destroyed objects and the tasks have been dealt
  // with.
  m_deadScenes.clear();
  // Saves asked for in the last frame, or by the scenes' destruction above, are held for a frame
  // that will not come: they run now, so every accepted save reaches its file.
  BackgroundJobs::RunAllPending();
  s_current = previous;
}

FrameClock Runtime::ClockForOtherThreads() const {
  // Returns a copy made under the lock, so a reader on another thread gets one consistent frame
  // and time.
  std::lock_guard lock(m_sharedClockMutex);
  return m_sharedClock;
}

void Runtime::AddFrameStartPump(std::function<void()> pump) { m_frameStartPumps.push_back(std::move(pump)); }

// --- Scenes ---------------------------------------------------------------------------------

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
  for (auto& [known, existing] : m_catalog) {
    if (known == name) {
      // Registering a known name replaces its builder, so the catalog holds one entry per name.
      existing = std::move(builder);
      return;
    }
  }
  m_catalog.emplace_back(std::move(name), std::move(builder));
}

bool Runtime::IsSceneRegistered(std::string_view name) const {
  return std::any_of(m_catalog.begin(), m_catalog.end(), [&](const auto& entry) { return entry.first == name; });
}

SceneHandle Runtime::LoadSceneNow(std::string_view name, const std::function<void()>& beforeObjects) {
  SceneHandle scene = LoadSceneAsync(name);
  // Runs even when the name is unknown and `scene` is empty.
  if (beforeObjects) beforeObjects();
  // The state is checked again because the callback may have changed it.
  if (scene && scene->GetState() == Scene::State::Loading) CompleteLoad(*scene);
  std::erase_if(m_pendingScenes, [&](const PendingOperation& op) { return op.scene == scene; });
  return scene;
}

SceneHandle Runtime::LoadSceneAsync(std::string_view name) {
  if (!IsSceneRegistered(name)) {
    Log::Error("[Runtime] no scene named \"{0}\" can be loaded", name);
    return SceneHandle();
  }
  m_scenes.push_back(std::make_unique<Scene>(std::string(name)));
  SceneHandle scene(m_scenes.back().get());
  // The frame stamp makes the operation wait: a load asked for in frame 7 is taken up once the
  // frame counter has passed 7.
  m_pendingScenes.push_back({scene, m_time.frame, true});
  return scene;
}

bool Runtime::UnloadSceneAsync(std::string_view name) {
  for (const auto& scene : m_scenes) {
    if (scene->Name() == name && scene->GetState() != Scene::State::Unloading) {
      // The state changes at once, so a second call with this name passes over this scene and
      // takes the next one that matches. It also cancels a load still queued, since that runs only
      // on a scene in state Loading.
      scene->SetState(Scene::State::Unloading);
      m_pendingScenes.push_back({SceneHandle(scene.get()), m_time.frame, false});
      return true;
    }
  }
  return false;
}

SceneHandle Runtime::GetSceneByName(std::string_view name) const {
  for (const auto& scene : m_scenes) {
    if (scene->Name() == name && scene->IsLive()) return SceneHandle(scene.get());
  }
  return SceneHandle();
}

Scene* Runtime::ActiveScene() const { return m_activeScene.Get(); }

bool Runtime::SetActiveScene(Scene& scene) {
  if (!scene.IsLoaded()) return false;
  m_activeScene = SceneHandle(&scene);
  return true;
}

void Runtime::CompleteSceneOperations() {
  // The due operations are split off before any runs. Builders and hooks may queue more, and those
  // then land in the new m_pendingScenes without disturbing the loop below.
  std::vector<PendingOperation> ready;
  std::vector<PendingOperation> later;
  for (PendingOperation& op : m_pendingScenes) {
    (op.beganInFrame < m_time.frame ? ready : later).push_back(op);
  }
  m_pendingScenes = std::move(later);
  for (PendingOperation& op : ready) {
    Scene* scene = op.scene.Get();
    // An earlier operation in this batch may already have unloaded the scene.
    if (!scene) continue;
    if (op.isLoad && scene->GetState() == Scene::State::Loading) CompleteLoad(*scene);
    if (!op.isLoad) CompleteUnload(*scene);
  }
}

void Runtime::CompleteLoad(Scene& scene) {
  SceneBuilder builder;
  for (const auto& [name, candidate] : m_catalog) {
    // Copied rather than referenced, so a builder that registers further scenes can't invalidate
    // itself when m_catalog grows.
    if (name == scene.Name()) builder = candidate;
  }
  // Saved and restored so that a load started from inside another builder hands construction back
  // to the outer scene.
  Scene* previousConstruction = m_constructionScene;
  m_constructionScene = &scene;
  // Creation hooks are held back while the builder runs, so they first see the scene with all its
  // objects in place.
  m_lifecycle.Suspend();
  const bool built = builder && builder(scene);
  m_constructionScene = previousConstruction;
  if (!built) Log::Error("[Runtime] the scene \"{0}\" could not be built; it stays empty", scene.Name());
  // The creation hooks of the scene's objects run before the scene reports loaded.
  m_lifecycle.Resume();
  // A hook may have begun unloading the scene, and that state must not be overwritten.
  if (scene.IsLive() && scene.GetState() == Scene::State::Loading) scene.SetState(Scene::State::Loaded);
  if (!m_activeScene && scene.IsLoaded()) m_activeScene = SceneHandle(&scene);
}

void Runtime::CompleteUnload(Scene& scene) {
  scene.SetState(Scene::State::Unloading);
  while (!scene.RootObjects().empty()) {
    // The last root is read afresh each turn, because destroy hooks can add or remove roots. If
    // Destroy leaves this root in the list, it is taken out by hand below; otherwise the loop
    // would never end.
    SceneObject& root = *scene.RootObjects().back();
    m_lifecycle.Destroy(root);
    if (!scene.RootObjects().empty() && scene.RootObjects().back().get() == &root) {
      m_lifecycle.Bury(scene.DetachRoot(root));  // already dead: just take it out
    }
  }
  // From here handles to the scene test false. This must come before the m_activeScene test below,
  // which relies on it to notice that the active scene has gone.
  scene.MarkUnloaded();
  auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& owned) { return owned.get() == &scene; });
  if (it != m_scenes.end()) {
    // The scene is moved aside rather than deleted, so references to it held further up the call
    // stack stay valid.
    m_deadScenes.push_back(std::move(*it));
    m_scenes.erase(it);
  }
  if (!m_activeScene) {
    // The first loaded scene in load order takes over; with none, there is no active scene.
    for (const auto& remaining : m_scenes) {
      if (remaining->IsLoaded()) {
        m_activeScene = SceneHandle(remaining.get());
        break;
      }
    }
  }
}

// --- Objects --------------------------------------------------------------------------------

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
  // A parent's scene wins, then the scene being built, then the active one. A builder's objects
  // therefore land in its own scene even while another is active.
  Scene* scene = parent ? parent->GetScene() : (m_constructionScene ? m_constructionScene : ActiveScene());
  if (!scene) {
    // Objects need a scene; a runtime without one gets an implicit scene so code never crashes.
    m_scenes.push_back(std::make_unique<Scene>("Untitled"));
    scene = m_scenes.back().get();
    scene->SetState(Scene::State::Loaded);
    m_activeScene = SceneHandle(scene);
  }
  auto object = std::make_unique<SceneObject>(std::move(name), scene);
  // Taken before ownership moves on; the object itself stays at the same address.
  SceneObject& created = *object;
  if (parent) {
    parent->AttachChild(std::move(object));
  } else {
    scene->AttachRoot(std::move(object));
  }
  return created;
}

}  // namespace engine

/*
 * Checks the two kinds of singleton, plus the helpers for calling listeners and finding children.
 * A SingletonBehaviour is added to an object like other components and is recorded by its creation
 * hook or by the first read of Instance(); a second one is destroyed with an error. A
 * SceneSingleton is made by CreateInstance() and ends by Dispose() or with its scene. Both keep
 * their instance per type rather than per test, so the tests depend on each runtime cleaning up
 * after itself.
 */
#include <gmock/gmock.h>

#include "engine/core/Find.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "framework/core/ChildLookup.h"
#include "framework/core/SceneSingleton.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/core/SystemUtility.h"

namespace {

struct Service : Orvane::SingletonBehaviour<Service> {
  int setUpRuns = 0;
  void Awake() override {
    // The base hook does the duplicate check and has to be called by an override; without it a
    // second Service would go unnoticed.
    SingletonBehaviour::Awake();
    ++setUpRuns;  // the subclass's own set-up runs whatever the check decided
  }
};

struct StageThing : Orvane::SceneSingleton<StageThing> {
  // Static, so the counts outlive each instance and can be read after disposal. The fixture's
  // constructor sets them back to zero for each test.
  static inline int created = 0;
  static inline int disposed = 0;
  void OnCreated() override { ++created; }
  void OnDisposed() override { ++disposed; }
};

class SingletonTest : public ::testing::Test {
 protected:
  SingletonTest() {
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.RegisterScene("Level", [](engine::Scene&) { return true; });
    // Gives CreateObject a loaded scene to put objects in. Level is only registered here, and the
    // unloading test loads it.
    runtime.LoadSceneNow("Main");
    StageThing::created = StageThing::disposed = 0;
  }
  engine::Runtime runtime;
};

TEST_F(SingletonTest, DuplicateIsRejectedAndTheFirstStays) {
  auto& first = engine::CreateObject("First");
  Service* original = first.AddComponent<Service>();
  // Created after the first Service, so the recorded lines belong to the second one alone.
  engine::LogRecorder recorder;
  auto& second = engine::CreateObject("Second");
  // An active object runs Awake inside AddComponent, so the duplicate is already gone when the
  // handle is tested. The handle turns false, where a raw pointer would dangle.
  engine::Ref<Service> duplicate(second.AddComponent<Service>());
  EXPECT_FALSE(duplicate) << "the duplicate component is destroyed";
  EXPECT_TRUE(second.IsLive()) << "its object stays";
  EXPECT_EQ(Service::Instance(), original);
  EXPECT_THAT(recorder.Lines(), ::testing::ElementsAre(engine::LogRecorder::Line{
                                    engine::LogLevel::Error, "Singletonインスタンスの重複を検知しました"}));
  // The duplicate's set-up raised its own counter, not this one.
  EXPECT_EQ(original->setUpRuns, 1);
}

TEST_F(SingletonTest, InactiveInstanceIsNotFoundUntilActivated) {
  auto& hidden = engine::CreateObject("Hidden");
  hidden.SetActive(false);
  Service* service = hidden.AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), nullptr) << "an inactive instance is not found";
  engine::LogRecorder recorder;
  // Awake does not run on an inactive object, so recording waits until this call.
  hidden.SetActive(true);  // its creation hook records it
  EXPECT_EQ(Service::Instance(), service);
  EXPECT_EQ(recorder.Count(), 0u);

  engine::Destroy(*service);
  EXPECT_EQ(Service::Instance(), nullptr) << "a destroyed instance is unset and searched again";
}

TEST_F(SingletonTest, InstanceReadFirstIsKeptByItsLaterHook) {
  runtime.GetLifecycle().Suspend();  // as a scene load: fields first, creation hooks later
  Service* service = engine::CreateObject("Svc").AddComponent<Service>();
  // Found by searching, since Awake is still held back, and recorded at once. When Resume() runs
  // Awake, the hook meets itself as the recorded instance and must not treat that as a duplicate.
  EXPECT_EQ(Service::Instance(), service);
  engine::LogRecorder recorder;
  runtime.GetLifecycle().Resume();
  EXPECT_TRUE(engine::Ref<Service>(service));
  EXPECT_EQ(recorder.Count(), 0u);
}

TEST_F(SingletonTest, SceneSingletonLifecycle) {
  EXPECT_FALSE(StageThing::HasInstance());
  StageThing* first = StageThing::CreateInstance();
  // A second call returns the existing instance and does not run OnCreated again.
  EXPECT_EQ(StageThing::CreateInstance(), first);
  EXPECT_EQ(StageThing::created, 1);
  EXPECT_EQ(first->Owner().Name(), "StageThing");

  // Taken before Dispose(), because `first` cannot be used to reach its owner afterwards.
  engine::Ref<engine::SceneObject> holder(first->Owner());
  first->Dispose();
  EXPECT_FALSE(StageThing::HasInstance());
  EXPECT_EQ(StageThing::Instance(), nullptr);
  EXPECT_EQ(StageThing::disposed, 1);
  EXPECT_TRUE(holder) << "the emptied object remains";
  first = nullptr;
  StageThing* none = StageThing::Instance();
  EXPECT_EQ(none, nullptr);
  // Disposing with nothing recorded does nothing.
  StageThing* second = StageThing::CreateInstance();
  second->Dispose();
  second->Dispose();
  EXPECT_EQ(StageThing::disposed, 2);
}

TEST_F(SingletonTest, UnloadingItsSceneClearsTheSceneSingleton) {
  engine::SceneHandle level = runtime.LoadSceneAsync("Level");
  // Loading finishes during this frame, so the handle is dereferenced only after it.
  runtime.RunFrame(0.02);
  // New objects go into the active scene, so without this the instance would belong to Main and
  // survive the unload of Level.
  runtime.SetActiveScene(*level);
  StageThing::CreateInstance();
  runtime.UnloadSceneAsync("Level");
  runtime.RunFrame(0.02);
  EXPECT_FALSE(StageThing::HasInstance());
  EXPECT_EQ(StageThing::disposed, 1);
}

TEST_F(SingletonTest, SafeCallSkipsUnsetListeners) {
  engine::Listener<> empty;
  Orvane::SystemUtility::SafeCall(empty);
  engine::Listener<int> withArg;
  std::vector<int> calls;
  withArg += [&](int v) { calls.push_back(v); };
  withArg += [&](int v) { calls.push_back(v * 10); };
  Orvane::SystemUtility::SafeCall(withArg, 3);
  // Listeners run in the order they were added: 3, then 3 * 10.
  EXPECT_THAT(calls, ::testing::ElementsAre(3, 30));
}

TEST_F(SingletonTest, ChildLookups) {
  auto& root = engine::CreateObject("Root");
  auto& a = engine::CreateObject("A", &root);
  auto& b = engine::CreateObject("B", &root);
  b.AddComponent<Service>();
  a.SetActive(false);
  b.SetActive(false);
  EXPECT_TRUE(Orvane::SceneObjectExtension::GetChildren(root, false).empty());
  EXPECT_THAT(Orvane::SceneObjectExtension::GetChildren(root, true),
              ::testing::ElementsAre(&a.GetTransform(), &b.GetTransform()));
  // Children are found by name even while inactive. The result is null both when the child has no
  // such component (A) and when there is no such child (Missing).
  EXPECT_NE(Orvane::TransformExtension::FindComponent<Service>(root.GetTransform(), "B"), nullptr);
  EXPECT_EQ(Orvane::SceneObjectExtension::FindComponent<Service>(root, "A"), nullptr);
  EXPECT_EQ(Orvane::SceneObjectExtension::FindComponent<Service>(root, "Missing"), nullptr);
}

}  // namespace

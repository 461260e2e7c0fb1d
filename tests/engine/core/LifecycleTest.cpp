/*
 * Tests when component hooks run as objects are created, switched on and off, and destroyed. A
 * probe writes each hook it receives to the fixture's log, and the tests compare the exact
 * sequence, usually clearing the log between phases. Creation and activation hooks appear at once,
 * while Start and the update hooks need a frame. Destruction also comes in two parts: hooks and
 * dead handles at once, memory at the end of the frame. The last test covers handles to recycled
 * slots.
 */
#include <gmock/gmock.h>

#include "CoreFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class LifecycleTest : public CoreFixture {};

TEST_F(LifecycleTest, AddingToActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
  auto& object = Make("A");
  AddProbe(object, "a");
  EXPECT_THAT(log.events, ElementsAre("a.Awake", "a.OnEnable"));
  log.Clear();
  // The default frame is 0.02 s, exactly one fixed step, so one FixedUpdate is expected.
  Frame();
  EXPECT_THAT(log.events, ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWakesAtFirstActivationOnly) {
  auto& parent = Make("Parent");
  parent.SetActive(false);
  auto& child = Make("Child", &parent);
  AddProbe(child, "c");
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  Frame();
  EXPECT_THAT(log.events, IsEmpty());

  parent.SetActive(true);
  EXPECT_THAT(log.events, ElementsAre("c.Awake", "c.OnEnable"));
  log.Clear();
  parent.SetActive(false);
  parent.SetActive(true);
  // Awake is missing here because it runs once per component; later activations give only
  // OnEnable.
  EXPECT_THAT(log.events, ElementsAre("c.OnDisable", "c.OnEnable"));
  log.Clear();
  Frame();
  // Start had not run yet, since no frame passed while the child was active. Switching it off and
  // on in between neither lost nor doubled it.
  EXPECT_THAT(log.events, ElementsAre("c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatedBeforeFirstFrameStartsWhenActiveAgain) {
  auto& object = Make("A");
  AddProbe(object, "a");
  object.SetActive(false);
  // This frame passes with the object inactive. Start must not run in it and must still be due
  // afterwards.
  Frame();
  log.Clear();
  object.SetActive(true);
  Frame();
  EXPECT_THAT(log.events, ElementsAre("a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoHooksButObjectStaysActive) {
  auto& object = Make("A");
  auto& probe = AddProbe(object, "a");
  Frame();
  log.Clear();
  probe.SetEnabled(false);
  // A whole frame goes by while the probe is disabled, and it leaves no entry between OnDisable
  // and OnEnable.
  Frame();
  probe.SetEnabled(true);
  EXPECT_THAT(log.events, ElementsAre("a.OnDisable", "a.OnEnable"));
}

TEST_F(LifecycleTest, DestroyIsInertAtOnceAndFreedAtEndOfFrame) {
  struct Tracked : engine::Component {
    // Holds a reference to the test's flag, so the destructor can report the moment the memory
    // goes, which no hook shows.
    explicit Tracked(bool& freed) : freed(freed) {}
    ~Tracked() override { freed = true; }
    bool& freed;
  };
  bool freed = false;
  auto& parent = Make("Parent");
  auto& child = Make("Child", &parent);
  AddProbe(parent, "p");
  AddProbe(child, "c");
  child.AddComponent<Tracked>(freed);
  engine::Ref<engine::SceneObject> childRef(child);
  log.Clear();

  engine::Destroy(parent);
  // The hooks go over the tree twice, parent before child each time: everything is disabled before
  // the first OnDestroy runs.
  EXPECT_THAT(log.events, ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine::FindObject("Child"), nullptr);
  EXPECT_FALSE(freed) << "memory is kept until the end of the frame";
  // The reference can still be used because the memory stays until the end of the frame.
  engine::Destroy(parent);  // twice: nothing more happens
  log.Clear();
  Frame();
  EXPECT_THAT(log.events, IsEmpty());
  EXPECT_TRUE(freed);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  auto& object = Make("A");
  auto& first = AddProbe(object, "a");
  AddProbe(object, "b");
  engine::Ref<engine::Component> firstRef(first);
  log.Clear();
  engine::Destroy(first);
  EXPECT_FALSE(firstRef);
  EXPECT_TRUE(object.IsLive());
  EXPECT_EQ(object.GetComponents<testsupport::Probe>().size(), 1u);
  Frame();
  // The log was not cleared after Destroy, so the first two entries come from that call and the
  // rest from the frame, in which only the second probe is left.
  EXPECT_THAT(log.events, ElementsAre("a.OnDisable", "a.OnDestroy", "b.Start", "b.FixedUpdate", "b.Update", "b.LateUpdate"));
}

// A component that destroys another object from its every-frame hook.
struct Destroyer : engine::Component {
  engine::SceneObject* victim = nullptr;
  void Update() override { engine::Destroy(victim); }
};

TEST_F(LifecycleTest, DestroyDuringHookIterationSkipsTheVictim) {
  auto& killer = Make("Killer");
  auto& victim = Make("Victim");
  // The killer is created before the victim, so its Update comes first within the frame. The
  // victim has had Start and FixedUpdate by then, and its own Update must be skipped.
  killer.AddComponent<Destroyer>()->victim = &victim;
  AddProbe(victim, "v");
  Frame();
  EXPECT_THAT(log.events, ElementsAre("v.Awake", "v.OnEnable", "v.Start", "v.FixedUpdate", "v.OnDisable", "v.OnDestroy"));
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : engine::Component {
    testsupport::EventLog* log = nullptr;
    bool spawned = false;
    void Update() override {
      // Without this check every frame would add another probe to the log.
      if (spawned) return;
      spawned = true;
      engine::CreateObject("Spawned").AddComponent<testsupport::Probe>(*log, "s");
    }
  };
  Make("Spawner").AddComponent<Spawner>()->log = &log;
  Frame();
  // The object is created in the middle of Update, yet neither Update nor LateUpdate of the same
  // frame reaches it, as it has not started.
  EXPECT_THAT(log.events, ElementsAre("s.Awake", "s.OnEnable"));
  log.Clear();
  Frame();
  EXPECT_THAT(log.events, ElementsAre("s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"));
}

TEST_F(LifecycleTest, SuspendedActivationsRunInOrderOnResume) {
  auto& lifecycle = runtime.GetLifecycle();
  // While suspended, activations are only queued. Resume then finishes each object, Awake and
  // OnEnable together, before it moves on to the next, parent first.
  lifecycle.Suspend();
  auto& a = Make("A");
  AddProbe(a, "a");
  auto& b = Make("B", &a);
  AddProbe(b, "b");
  EXPECT_THAT(log.events, IsEmpty());
  lifecycle.Resume();
  EXPECT_THAT(log.events, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
}

TEST(LivenessTest, HandleOfReusedSlotStaysDead) {
  engine::Runtime runtime;
  engine::Ref<engine::SceneObject> first(engine::CreateObject("First"));
  // The slot number is noted while the object is alive, to recognise the slot when a later object
  // gets it.
  const auto slot = first.Id().slot;
  engine::Destroy(*first);
  // The frame has to end before the slot can be recycled, as memory is freed only then.
  runtime.RunFrame(0.02);
  // Slots are recycled; whichever object takes the old slot, the old handle stays dead.
  std::vector<engine::Ref<engine::SceneObject>> later;
  for (int i = 0; i < 8; ++i) later.emplace_back(engine::CreateObject("Later"));
  bool reused = false;
  for (const auto& handle : later) reused = reused || handle.Id().slot == slot;
  // Confirms that the old slot was taken again. Without this the checks on the old handle would
  // pass even if reuse never happened.
  EXPECT_TRUE(reused);
  EXPECT_FALSE(first);
  EXPECT_EQ(first.Get(), nullptr);
  for (const auto& handle : later) EXPECT_TRUE(handle);
}

}  // namespace

/*
 * Copies a live object tree and compares the copy with its original. The fixture builds a squad
 * whose references and bound calls lead both to its own descendants and to a separate object, so
 * each test can tell a remapped reference from one that was kept. Instantiate is called with a
 * source, and in some tests a parent and a flag that preserves the world placement. Results are
 * read from the copy's components, from the journal that component hooks and operations write to,
 * and from the recorded warnings.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "engine/core/Objects.h"
#include "engine/scene/Instantiate.h"

using scenetest::Gadget;
using scenetest::Journal;
using scenetest::Reader;
using scenetest::Receiver;
using ::testing::ElementsAre;

namespace {

// A squad whose fields point both inside itself and at an object outside it.
class InstantiateCopyTest : public SceneFixture {
 protected:
  InstantiateCopyTest() {
    // An EXPECT is used because the fatal ASSERT macros return from the function and cannot be
    // used in a constructor. If the build fails, the tests still start, with squad and outside not
    // to be relied on.
    EXPECT_TRUE(Build(SceneText(R"(
      {"name": "Squad", "tag": "Team", "position": [1, 0, 0], "components": [{"type": "Gadget", "fields": {
         "label": "squad", "count": 3,
         "target": {"ref": "Squad/Member"},
         "receiver": {"ref": "Outside"},
         "waypoints": [{"ref": "."}, {"ref": "Outside"}, {"ref": "Squad/Member/Reserve"}],
         "onFire": [{"target": "Squad/Member", "component": "Receiver", "call": "Ping"},
                    {"target": "Outside", "component": "Receiver", "call": "Ping"}]}}],
       "children": [
         {"name": "Member", "position": [0, 0, 2], "components": [
            {"type": "Receiver", "fields": {"label": "member"}},
            {"type": "Reader", "fields": {"peer": {"ref": "Squad/Member"}, "other": {"ref": "Outside"}}}],
          "children": [{"name": "Reserve", "active": false}]}
       ]},
      {"name": "Outside", "components": [{"type": "Receiver", "fields": {"label": "outside"}}]}
    )")));
    squad = Find("Squad");
    outside = Find("Outside");
    // Building the scene already ran the hooks of the original's Reader. Clearing here leaves the
    // journal to what a test causes itself; without it the exact comparison of the copy's hooks
    // would also see the original's.
    Journal().clear();
  }

  engine::SceneObject* squad = nullptr;
  engine::SceneObject* outside = nullptr;
};

TEST_F(InstantiateCopyTest, RemapsReferencesInsideTheSubtreeAndKeepsThoseOutside) {
  engine::SceneObject* copy = engine::Instantiate(*squad);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, squad);
  engine::SceneObject* member = copy->FindChild("Member");
  ASSERT_NE(member, nullptr);
  ASSERT_NE(member, squad->FindChild("Member"));

  const Gadget* gadget = copy->GetComponent<Gadget>();
  ASSERT_NE(gadget, nullptr);
  EXPECT_EQ(gadget->label(), "squad");
  EXPECT_EQ(gadget->count(), 3);
  // The path was written as Squad/Member, which would still lead to the original if it were looked
  // up again in the scene. Comparing with the copy's own child proves that the reference was
  // remapped by object.
  EXPECT_EQ(gadget->target().Get(), member);
  EXPECT_EQ(gadget->receiver().Get(), outside->GetComponent<Receiver>());
  ASSERT_EQ(gadget->waypoints().size(), 3u);
  EXPECT_EQ(gadget->waypoints()[0].Get(), copy);
  EXPECT_EQ(gadget->waypoints()[1].Get(), outside);
  EXPECT_EQ(gadget->waypoints()[2].Get(), member->FindChild("Reserve"));
  // The original is untouched.
  EXPECT_EQ(squad->GetComponent<Gadget>()->target().Get(), squad->FindChild("Member"));

  const Reader* reader = member->GetComponent<Reader>();
  EXPECT_EQ(reader->peer().Get(), member->GetComponent<Receiver>());
  EXPECT_EQ(reader->other().Get(), outside);
}

TEST_F(InstantiateCopyTest, BoundCallsFollowTheCopyAndCodeListenersStayWithTheOriginal) {
  int originalListenerCalls = 0;
  // The lambda captures a local counter by reference, so the count shows whether firing the copy
  // reaches code that was registered on the original.
  squad->GetComponent<Gadget>()->onFire().AddListener([&] { ++originalListenerCalls; });
  engine::SceneObject* copy = engine::Instantiate(*squad);
  ASSERT_NE(copy, nullptr);
  Journal().clear();

  Gadget* gadget = copy->GetComponent<Gadget>();
  // The first call aimed at the squad's own Member and must now aim at the copy's. The second
  // aimed outside the subtree and keeps its target.
  ASSERT_EQ(gadget->onFire().BoundCalls().size(), 2u);
  EXPECT_EQ(gadget->onFire().BoundCalls()[0].Target().Get(),
            copy->FindChild("Member")->GetComponent<Receiver>());
  EXPECT_EQ(gadget->onFire().BoundCalls()[1].Target().Get(), outside->GetComponent<Receiver>());
  EXPECT_EQ(gadget->onFire().ListenerCount(), 0u);
  gadget->Fire();
  EXPECT_THAT(Journal(), ElementsAre("Receiver.Ping member", "Receiver.Ping outside"));
  EXPECT_EQ(originalListenerCalls, 0);
}

TEST_F(InstantiateCopyTest, CopiesNamesTagsActiveFlagsEnabledFlagsAndPlacement) {
  squad->FindChild("Member")->GetComponent<Receiver>()->SetEnabled(false);
  engine::SceneObject& holder = engine::Runtime::Current().CreateObject("Holder");
  holder.GetTransform().SetLocalPosition({0, 5, 0});

  // Without the third argument the local placement is carried over, so the copy sits at (0, 0, 2)
  // under its new parent and its world position changes with the holder's.
  engine::SceneObject* local = engine::Instantiate(*squad->FindChild("Member"), &holder);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->Name(), "Member");
  EXPECT_EQ(local->Parent(), &holder);
  EXPECT_EQ(local->GetTransform().LocalPosition(), engine::Vec3(0, 0, 2));
  EXPECT_FALSE(local->GetComponent<Receiver>()->IsEnabled());
  ASSERT_NE(local->FindChild("Reserve"), nullptr);
  EXPECT_FALSE(local->FindChild("Reserve")->ActiveSelf());

  // With true the world position is kept instead. Member stands at (1, 0, 0) + (0, 0, 2) = (1, 0,
  // 2), and under a holder at (0, 5, 0) that needs the local position (1, -5, 2).
  engine::SceneObject* world = engine::Instantiate(*squad->FindChild("Member"), &holder, true);
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->GetTransform().Position(), engine::Vec3(1, 0, 2));
  EXPECT_EQ(world->GetTransform().LocalPosition(), engine::Vec3(1, -5, 2));

  engine::SceneObject* root = engine::Instantiate(*squad);
  EXPECT_EQ(root->Tag(), "Team");
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_EQ(root->GetTransform().LocalPosition(), engine::Vec3(1, 0, 0));
}

TEST_F(InstantiateCopyTest, CreationHooksOfTheCopyRunBeforeItIsReturned) {
  engine::SceneObject* copy = engine::Instantiate(*squad);
  ASSERT_NE(copy, nullptr);
  // The peer and its label already appear in the Awake line, so references and fields were in
  // place before the hooks ran. The Receiver writes no hook entries, which leaves these two.
  EXPECT_THAT(Journal(),
              ElementsAre("Reader.Awake Member peer=Member:member other=Outside", "Reader.OnEnable Member"));
  EXPECT_EQ(copy->FindChild("Member")->GetComponent<Reader>()->peer().Get(),
            copy->FindChild("Member")->GetComponent<Receiver>());
}

TEST_F(InstantiateCopyTest, UnregisteredComponentsAreLeftOutWithAWarningNamingTypeAndPath) {
  // A type absent from the registry gives Instantiate no way to recreate it. The copy goes ahead
  // without that component, and the Receiver on the same object is still copied.
  squad->FindChild("Member")->AddComponent<scenetest::Unlisted>();
  engine::SceneObject* copy = engine::Instantiate(*squad);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->FindChild("Member")->GetComponent<scenetest::Unlisted>(), nullptr);
  EXPECT_NE(copy->FindChild("Member")->GetComponent<Receiver>(), nullptr);
  const std::vector<std::string> warnings = recorder.Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], ::testing::HasSubstr("scenetest::Unlisted"));
  EXPECT_THAT(warnings[0], ::testing::HasSubstr("Squad/Member"));
}

TEST_F(InstantiateCopyTest, ACopyPlacedInsideItsOriginalIsNotCopiedAgain) {
  // The new copy becomes a child of the tree being copied. If the walk picked up children added
  // along the way, it would meet its own output; the counts below rule that out, with Member alone
  // in the copy, and Member plus the copy in the original.
  engine::SceneObject* copy = engine::Instantiate(*squad, squad);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), squad);
  EXPECT_EQ(copy->Children().size(), 1u);
  EXPECT_EQ(squad->Children().size(), 2u);
  EXPECT_EQ(copy->GetComponent<Gadget>()->target().Get(), copy->FindChild("Member"));
}

TEST_F(InstantiateCopyTest, ReferencesToDestroyedObjectsStayDead) {
  engine::Destroy(*outside);
  engine::SceneObject* copy = engine::Instantiate(*squad);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->GetComponent<Gadget>()->receiver());
  // The dead entry keeps its place in the list, so the waypoints after it do not shift.
  EXPECT_FALSE(copy->GetComponent<Gadget>()->waypoints()[1]);
  copy->GetComponent<Gadget>()->Fire();
  // The journal was not cleared after Instantiate and also holds the copy's hook entries, so the
  // check looks for single lines instead of the whole list.
  EXPECT_THAT(Journal(), ::testing::Contains("Receiver.Ping member"));
  EXPECT_THAT(Journal(), ::testing::Not(::testing::Contains("Receiver.Ping outside")));
}

}  // namespace

/*
 * Turns template files into scene objects in two ways: as instances written inside a scene or
 * another template, and by calling Instantiate from code. AddPrefab registers text under a key;
 * Build then expands the instances that name it, applying their own placement, name and overrides
 * over the template's values. References resolve by the paths of the file that wrote them, and
 * hooks run after that. Most failures are logged with file and object path while the rest is still
 * built, so the tests check the log and the surviving objects together; Prefab::Parse instead
 * hands its error text back to the caller.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "engine/scene/Instantiate.h"

using scenetest::Gadget;
using scenetest::Journal;
using scenetest::Reader;
using scenetest::Receiver;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Tolerance for world positions, which are computed through a parent's transform. Values stored as
// given, such as local positions, are compared exactly.
constexpr float kEps = 1e-4f;

// Compares each axis by itself, so a failure shows which one is off. The failure is reported at
// the lines in here, not at the caller's.
void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.z, expected.z, kEps);
}

class PrefabTest : public SceneFixture {
 protected:
  PrefabTest() {
    // The position, scale, count and labels differ from what an object would have by default, so a
    // test can tell a value taken from the template from one that was never set. The references
    // cover an object, a component and the object itself.
    AddPrefab("Friend/IdleFriend.prefab", PrefabText(R"(
      {"name": "IdleFriend", "tag": "Friend", "position": [1, 2, 3], "scale": [2, 2, 2],
       "components": [
         {"type": "Gadget", "fields": {"label": "idle", "count": 1,
           "target": {"ref": "IdleFriend/Hand"},
           "receiver": {"ref": "IdleFriend/Hand", "component": "Receiver"}}},
         {"type": "Reader", "fields": {"peer": {"ref": "IdleFriend/Hand"}, "other": {"ref": "."}}}
       ],
       "children": [{"name": "Hand", "components": [{"type": "Receiver", "fields": {"label": "hand"}}]}]}
    )"));
  }
};

TEST_F(PrefabTest, InstancesTakeTheTemplateWithTheirOwnPlacementNameAndOverrides) {
  // The first instance overrides plain values and leaves the references alone, the second
  // overrides a reference, and the third overrides nothing but adds a child. The third also leaves
  // out its name, so it is found under the template's.
  ASSERT_TRUE(Build(SceneText(R"(
    {"prefab": "Friend/IdleFriend.prefab", "name": "Friend1", "position": [5, 0, 0],
     "overrides": {"Gadget": {"count": 5, "label": "first"}}},
    {"prefab": "Friend/IdleFriend.prefab", "name": "Friend2", "active": false,
     "overrides": {"Gadget": {"target": {"ref": "Spot"}}}},
    {"prefab": "Friend/IdleFriend.prefab", "children": [{"name": "Hat"}]},
    {"name": "Spot"}
  )")));
  EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());

  engine::SceneObject* first = Find("Friend1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Tag(), "Friend");
  EXPECT_EQ(first->GetTransform().LocalPosition(), engine::Vec3(5, 0, 0));
  EXPECT_EQ(first->GetTransform().LocalScale(), engine::Vec3(2, 2, 2))
      << "what the instance leaves out stays";
  // The override lists count and label. The target and receiver are missing from it and must come
  // through from the template.
  const Gadget* firstGadget = first->GetComponent<Gadget>();
  EXPECT_EQ(firstGadget->count(), 5);
  EXPECT_EQ(firstGadget->label(), "first");
  // The template's own paths start at its root's name, whatever the instance is called.
  EXPECT_EQ(firstGadget->target().Get(), Find("Friend1/Hand"));
  EXPECT_EQ(firstGadget->receiver()->Label(), "hand");

  engine::SceneObject* second = Find("Friend2");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->ActiveSelf());
  // An override's reference resolves in the file that writes it.
  EXPECT_EQ(second->GetComponent<Gadget>()->target().Get(), Find("Spot"));
  // Overriding the target replaces that one field, so the label is still the template's.
  EXPECT_EQ(second->GetComponent<Gadget>()->label(), "idle");

  engine::SceneObject* third = Find("IdleFriend");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetTransform().LocalPosition(), engine::Vec3(1, 2, 3));
  EXPECT_NE(third->FindChild("Hand"), nullptr);
  EXPECT_NE(third->FindChild("Hat"), nullptr) << "an instance's children are added to the template's";

  // Hooks ran for the active instances only, after their references were set.
  EXPECT_THAT(
      Journal(),
      ElementsAre("Reader.Awake Friend1 peer=Hand:hand other=Friend1", "Reader.OnEnable Friend1",
                  "Reader.Awake IdleFriend peer=Hand:hand other=IdleFriend", "Reader.OnEnable IdleFriend"));
}

TEST_F(PrefabTest, InstancesNestInsideChildrenAndInsideOtherTemplates) {
  // The waypoints are written with paths that start at Squad, although the instance ends up below
  // Stage. One of them reaches Hand, which exists only once the nested template has been expanded,
  // so these references can't be resolved before the nested instances are in place.
  AddPrefab("Squad.prefab", PrefabText(R"(
    {"name": "Squad", "components": [{"type": "Gadget", "fields": {"waypoints": [
       {"ref": "Squad/Left"}, {"ref": "Squad/Right/Hand"}]}}],
     "children": [
       {"prefab": "Friend/IdleFriend.prefab", "name": "Left", "overrides": {"Gadget": {"count": 2}}},
       {"prefab": "Friend/IdleFriend.prefab", "name": "Right", "position": [-1, 0, 0]}
     ]}
  )"));
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "Stage", "children": [{"prefab": "Squad.prefab", "position": [0, 0, 10]}]}
  )")));
  EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
  engine::SceneObject* squad = Find("Stage/Squad");
  ASSERT_NE(squad, nullptr);
  EXPECT_EQ(squad->GetTransform().LocalPosition(), engine::Vec3(0, 0, 10));
  ASSERT_NE(Find("Stage/Squad/Left/Hand"), nullptr);
  // Both children come from the same template. The override on Left must not leak into Right,
  // which keeps the template's count of 1.
  EXPECT_EQ(Find("Stage/Squad/Left")->GetComponent<Gadget>()->count(), 2);
  EXPECT_EQ(Find("Stage/Squad/Right")->GetComponent<Gadget>()->count(), 1);
  EXPECT_EQ(Find("Stage/Squad/Right")->GetTransform().LocalPosition(), engine::Vec3(-1, 0, 0));
  const auto& waypoints = squad->GetComponent<Gadget>()->waypoints();
  ASSERT_EQ(waypoints.size(), 2u);
  EXPECT_EQ(waypoints[0].Get(), Find("Stage/Squad/Left"));
  EXPECT_EQ(waypoints[1].Get(), Find("Stage/Squad/Right/Hand"));
  // The two reads are Squad.prefab and Friend/IdleFriend.prefab; the second is instanced twice but
  // parsed once.
  EXPECT_EQ(prefabParses, 2) << "each template is read once however often it is used";
}

TEST_F(PrefabTest, CyclesAreErrorsAndTheRestStillBuilds) {
  // A leads to B and B back to A, so the repeat is found while B is being expanded. That is why
  // the error names B.prefab and the path B/A, counted from B's own root, and not the scene or the
  // path from A.
  AddPrefab("A.prefab", PrefabText(R"({"name": "A", "children": [{"prefab": "B.prefab"}]})"));
  AddPrefab("B.prefab",
            PrefabText(R"({"name": "B", "children": [{"prefab": "A.prefab"}, {"name": "Leaf"}]})"));
  AddPrefab("Self.prefab", PrefabText(R"({"name": "Self", "children": [{"prefab": "Self.prefab"}]})"));
  ASSERT_TRUE(Build(SceneText(R"(
    {"prefab": "A.prefab"}, {"prefab": "Self.prefab"}, {"name": "After"}
  )")));
  EXPECT_TRUE(Logged({"B.prefab", "\"B/A\"", "prefab cycle: A.prefab -> B.prefab -> A.prefab"}));
  EXPECT_TRUE(Logged({"Self.prefab", "\"Self/Self\"", "prefab cycle: Self.prefab -> Self.prefab"}));
  // One error for each cycle: expansion stops at the first repeat instead of reporting again at
  // deeper levels.
  EXPECT_EQ(Errors().size(), 2u);
  // Only the repeated instance is left out.
  ASSERT_NE(Find("A/B/Leaf"), nullptr);
  // B listed two children. The repeated A is gone and Leaf, which comes after it, remains.
  EXPECT_EQ(Find("A/B")->Children().size(), 1u);
  ASSERT_NE(Find("Self"), nullptr);
  EXPECT_TRUE(Find("Self")->Children().empty());
  EXPECT_NE(Find("After"), nullptr);
}

TEST_F(PrefabTest, MissingTemplatesAndBadOverridesAreErrorsNamingFileAndPath) {
  // Ghost names a template that does not exist. Buddy's template exists, but one override names a
  // component it lacks and another gives text for a number.
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "Stage", "children": [
      {"prefab": "Friend/Gone.prefab", "name": "Ghost"},
      {"prefab": "Friend/IdleFriend.prefab", "name": "Buddy",
       "overrides": {"Toggle": {"isOn": true}, "Gadget": {"count": "many", "speed": 3}}}
    ]}
  )"),
                    "Stage.scene"));
  EXPECT_TRUE(Logged({"Stage.scene", "\"Stage/Ghost\"", "missing prefab \"Friend/Gone.prefab\""}));
  EXPECT_TRUE(Logged({"Stage.scene", "\"Stage/Buddy\"", "no component \"Toggle\""}));
  EXPECT_TRUE(
      Logged({"Stage.scene", "\"Stage/Buddy\"", "field \"count\"", "expected a whole number, got a string"}));
  // Ghost is dropped as a whole, with no empty object in its place, so Buddy is the one child.
  EXPECT_EQ(Find("Stage")->Children().size(), 1u);
  // Fields of an override are judged one by one: speed is applied although count, in the same
  // block, was refused. The refused count falls back to the template's 1, not to the component's
  // default.
  EXPECT_FLOAT_EQ(Find("Stage/Buddy")->GetComponent<Gadget>()->speed(), 3.0f);
  EXPECT_EQ(Find("Stage/Buddy")->GetComponent<Gadget>()->count(), 1);
}

TEST_F(PrefabTest, PrefabFieldsAreLoadedBeforeHooksAndMayNameTheirOwnTemplate) {
  // A field that names its own template is no cycle, because it only refers to the template and
  // creates no object during the build. The same key used as a child instance would be refused.
  AddPrefab("Spawner.prefab", PrefabText(R"(
    {"name": "Spawner", "components": [{"type": "Reader", "fields": {"spawn": {"prefab": "Spawner.prefab"}}}]}
  )"));
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "Gun", "components": [
      {"type": "Gadget", "fields": {"spawn": {"prefab": "Friend/IdleFriend.prefab"}}},
      {"type": "Reader", "fields": {"spawn": {"prefab": "Friend/IdleFriend.prefab"}}}]},
    {"name": "Nothing", "components": [{"type": "Gadget", "fields": {"spawn": {"prefab": null}}}]},
    {"name": "Broken", "components": [{"type": "Gadget", "fields": {"spawn": {"prefab": "Nope.prefab"}, "count": 4}}]},
    {"prefab": "Spawner.prefab"}
  )")));
  const Gadget* gun = FindComponent<Gadget>("Gun");
  // Checked with ASSERT because the lines below use the template behind the field.
  ASSERT_TRUE(gun->spawn().IsSet());
  EXPECT_EQ(gun->spawn().key, "Friend/IdleFriend.prefab");
  // The pointers are compared, not the contents: the field must share the cached template and not
  // hold a parse of its own.
  EXPECT_EQ(gun->spawn().Get(), Template("Friend/IdleFriend.prefab").get()) << "the loader's cached template";
  EXPECT_FALSE(FindComponent<Gadget>("Nothing")->spawn().IsSet());
  EXPECT_TRUE(Logged({"\"Broken\"", "field \"spawn\"", "missing prefab \"Nope.prefab\""}));
  // The missing template costs the field that named it. The count written after it is still set.
  EXPECT_EQ(FindComponent<Gadget>("Broken")->count(), 4);
  EXPECT_THAT(Journal(),
              ::testing::Contains("Reader.Awake Gun peer=none other=none spawn=Friend/IdleFriend.prefab"));
  EXPECT_THAT(Journal(),
              ::testing::Contains("Reader.Awake Spawner peer=none other=none spawn=Spawner.prefab"));

  // The template in the field instantiates like any other.
  engine::SceneObject* spawned = engine::Instantiate(gun->spawn());
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->Name(), "IdleFriend");
}

TEST_F(PrefabTest, InstantiateKeepsTheTemplatesLocalPlacementUnderTheParent) {
  engine::SceneObject& parent = engine::Runtime::Current().CreateObject("Parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  std::shared_ptr<const engine::Prefab> friendTemplate = Template("Friend/IdleFriend.prefab");

  // No position is passed, so the template's (1, 2, 3) is used as the local position. Under a
  // parent at (10, 0, 0) that gives the world position (11, 2, 3).
  engine::SceneObject* copy = engine::Instantiate(*friendTemplate, &parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), &parent);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), engine::Vec3(1, 2, 3));
  ExpectNear(copy->GetTransform().Position(), {11, 2, 3});
  // Creation hooks ran before Instantiate returned, with the copy's own references.
  EXPECT_THAT(Journal(), ElementsAre("Reader.Awake IdleFriend peer=Hand:hand other=IdleFriend",
                                     "Reader.OnEnable IdleFriend"));
  EXPECT_EQ(copy->GetComponent<Gadget>()->target().Get(), copy->FindChild("Hand"));

  // Without a parent the copy goes to the root of the active scene.
  engine::SceneObject* rootCopy = engine::Instantiate(*friendTemplate);
  ASSERT_NE(rootCopy, nullptr);
  EXPECT_EQ(rootCopy->Parent(), nullptr);
  EXPECT_EQ(rootCopy->GetScene(), runtime.ActiveScene());
  EXPECT_EQ(rootCopy->GetTransform().Position(), engine::Vec3(1, 2, 3));
}

TEST_F(PrefabTest, InstantiateAtAWorldPlacement) {
  engine::SceneObject& parent = engine::Runtime::Current().CreateObject("Parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  // The turned parent makes local and world placement differ in rotation as well as position. A
  // version that stored the wanted values as local ones would fail both checks below.
  parent.GetTransform().SetLocalRotation(engine::QuatFromEuler({0, 90, 0}));
  const engine::Quat wanted = engine::QuatFromEuler({0, 0, 45});

  // The temporary shared pointer from Template lives until the end of this full expression, so the
  // template stays valid for the whole call.
  engine::SceneObject* copy =
      engine::Instantiate(*Template("Friend/IdleFriend.prefab"), {3, 4, 5}, wanted, &parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), &parent);
  ExpectNear(copy->GetTransform().Position(), {3, 4, 5});
  // Going through the parent's rotation adds rounding, so the result is compared by the angle
  // between the two rotations and not component by component.
  EXPECT_LT(engine::AngleBetween(copy->GetTransform().Rotation(), wanted), 1e-2f);
  // The two entries are the Reader's Awake and OnEnable, which this way of calling must run once
  // each as well.
  EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(PrefabTest, AnInactiveTemplateIsCopiedInactiveAndWakesWhenActivated) {
  AddPrefab("Effect.prefab", PrefabText(R"(
    {"name": "Effect", "active": false, "components": [{"type": "Reader", "fields": {"other": {"ref": "."}}}]}
  )"));
  engine::SceneObject* copy = engine::Instantiate(*Template("Effect.prefab"));
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->ActiveSelf());
  // An inactive copy runs no hooks on creation. Its reference is already set by then, as the Awake
  // line shows after activation.
  EXPECT_TRUE(Journal().empty());
  copy->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("Reader.Awake Effect peer=none other=Effect", "Reader.OnEnable Effect"));
}

TEST_F(PrefabTest, InstantiatingAnEmptyPrefabFieldIsAnError) {
  // The field carries a key but a null template, as opposed to a field that was never filled. The
  // call returns null, and the key goes into the error so that the log tells which template was
  // wanted.
  EXPECT_EQ(engine::Instantiate(engine::PrefabRef{"Item/money.prefab", nullptr}), nullptr);
  EXPECT_TRUE(Logged({"Item/money.prefab", "no loaded template"}));
}

TEST_F(PrefabTest, ATemplateFileMustHoldOneRootAndThePrefabFormat) {
  struct Case {
    std::string text;
    std::string fragment;
  };
  // The first two cases fail on the number of roots. A lone 7 is a single entry, so it is refused
  // for not being a usable object instead. The last one holds a valid root but carries the scene
  // format's name.
  const Case cases[] = {
      {PrefabText(""), "exactly one root object, this one has 0"},
      {PrefabText(R"({"name": "A"}, {"name": "B"})"), "exactly one root object, this one has 2"},
      {PrefabText("7"), "root is unusable"},
      {SceneText(R"({"name": "A"})"), "the format is \"squadsurge-scene\", expected \"squadsurge-prefab\""},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so a message left by an earlier case can't satisfy the checks of a
    // later one. The case text is added to each failure to show which one broke.
    std::string error;
    EXPECT_EQ(engine::Prefab::Parse(c.text, "Bad.prefab", registry, error), nullptr) << c.text;
    EXPECT_THAT(error, HasSubstr("Bad.prefab")) << c.text;
    EXPECT_THAT(error, HasSubstr(c.fragment)) << c.text;
  }
}

}  // namespace

namespace {

TEST_F(PrefabTest, AnInstanceMayActivateATemplateSavedInactive) {
  AddPrefab("Effect.prefab", PrefabText(R"(
    {"name": "Effect", "active": false, "components": [{"type": "Reader", "fields": {"other": {"ref": "."}}}],
     "children": [{"name": "Spark", "components": [{"type": "Reader"}]}]}
  )"));
  // Shown sets the active flag over the template's false, while Kept leaves it out and inherits
  // false.
  ASSERT_TRUE(Build(SceneText(R"({"prefab": "Effect.prefab", "name": "Shown", "active": true},
                                 {"prefab": "Effect.prefab", "name": "Kept"})")));
  EXPECT_TRUE(Find("Shown")->ActiveSelf());
  EXPECT_FALSE(Find("Kept")->ActiveSelf());
  // Spark is active in its own right and was held back by its inactive root, so activating the
  // root through the instance wakes it too. The parent's hooks come before the child's, and Kept
  // adds nothing.
  EXPECT_THAT(Journal(), ElementsAre("Reader.Awake Shown peer=none other=Shown", "Reader.OnEnable Shown",
                                     "Reader.Awake Spark peer=none other=none", "Reader.OnEnable Spark"));
}

}  // namespace

namespace {

TEST_F(PrefabTest, TemplatesThatMultiplyEachOtherStopAtTheObjectCap) {
  // Level k holds ten instances of level k+1: a million objects if nothing stopped it.
  constexpr int kLevels = 6;
  // Levels 0 to 5 would expand to 1 + 10 + 100 + 1000 + 10000 + 100000 = 111111 objects, just
  // above the cap of 100000. With one level fewer the total would be 11111 and the cap would never
  // be reached.
  for (int level = 0; level < kLevels; ++level) {
    std::string children;
    // The last level gets no children. Without that condition it would name Grow/6.prefab, which
    // is not registered, and missing template errors would join the one expected below.
    for (int i = 0; level + 1 < kLevels && i < 10; ++i) {
      children +=
          std::string(i ? ", " : "") + R"({"prefab": "Grow/)" + std::to_string(level + 1) + R"(.prefab"})";
    }
    AddPrefab("Grow/" + std::to_string(level) + ".prefab",
              PrefabText(R"({"name": "L)" + std::to_string(level) + R"(", "children": [)" + children + "]}"));
  }
  ASSERT_TRUE(Build(SceneText(R"({"prefab": "Grow/0.prefab"}, {"name": "After"})")));
  EXPECT_TRUE(Logged({"more than 100000 objects; the rest are skipped"}));
  // Reaching the cap is reported once, not once for each object skipped after it.
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_NE(Find("L0"), nullptr);
  EXPECT_EQ(Find("After"), nullptr) << "the cap holds for the whole file";
}

TEST_F(PrefabTest, AnInstanceKeyThatLeavesTheContentFoldersIsRefusedWhenRead) {
  // The key is rejected for its form while the scene is read, so the message is about a bad key
  // and not a missing prefab. The object after it is still built.
  ASSERT_TRUE(Build(SceneText(R"({"prefab": "../../etc/passwd"}, {"name": "After"})")));
  EXPECT_TRUE(Logged({"Test.scene", "bad prefab key \"../../etc/passwd\""}));
  EXPECT_NE(Find("After"), nullptr);
}

}  // namespace

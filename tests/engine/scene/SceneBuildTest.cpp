/*
 * Builds scenes from text and checks the resulting tree, component fields, references and event
 * bindings. The tests tell the stages apart: mistakes visible in the text are refused while it is
 * read, references resolve once the tree exists, and creation hooks run after that, so they see
 * filled fields. A bad entry is logged with its place and dropped while its neighbours are kept,
 * which is why Build is still expected to return true in the tests with errors. The journal
 * written by the test components shows which hooks and operations ran, and in what order.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "engine/core/Math.h"

using scenetest::Gadget;
using scenetest::Journal;
using scenetest::Mood;
using scenetest::Reader;
using scenetest::Receiver;
using ::testing::ElementsAre;

namespace {

// Tolerance for positions that pass through a parent's scale and rotation, where the sine and
// cosine of 90° are not exact in floating point.
constexpr float kEps = 1e-5f;

class SceneBuildTest : public SceneFixture {};

TEST_F(SceneBuildTest, BuildsTheTreeWithPlacementTagsAndActiveFlags) {
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "World", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "children": [
       {"name": "Player", "tag": "Player", "position": [0, 0, 5]},
       {"name": "Hidden", "active": false, "children": [{"name": "Deep"}]}
     ]},
    {"name": "Lights"},
    {}
  )")));
  EXPECT_TRUE(Errors().empty());
  // The three roots are World, Lights and the empty object. An entry with nothing in it is valid
  // and still creates an object.
  ASSERT_EQ(RootCount(), 3u);
  engine::SceneObject* world = Find("World");
  ASSERT_NE(world, nullptr);
  // World gives no tag in the text, so this is the default one.
  EXPECT_EQ(world->Tag(), "Untagged");
  EXPECT_TRUE(world->ActiveSelf());
  EXPECT_EQ(world->Children().size(), 2u);
  EXPECT_EQ(world->GetTransform().LocalPosition(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(world->GetTransform().LocalScale(), engine::Vec3(2, 2, 2));
  EXPECT_LT(engine::AngleBetween(world->GetTransform().LocalRotation(), engine::QuatFromEuler({0, 90, 0})),
            1e-3f);

  // Placement is local to the parent: (0, 0, 5) scaled by 2 and turned 90° about y, then moved.
  engine::SceneObject* player = Find("World/Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Tag(), "Player");
  EXPECT_EQ(player->GetTransform().LocalPosition(), engine::Vec3(0, 0, 5));
  const engine::Vec3 world_position = player->GetTransform().Position();
  // Scaling (0, 0, 5) by 2 gives (0, 0, 10), the turn about y carries that to (10, 0, 0), and
  // adding the parent's (1, 2, 3) gives (11, 2, 3). Applying the steps in another order would give
  // a different point.
  EXPECT_NEAR(world_position.x, 11.0f, kEps);
  EXPECT_NEAR(world_position.y, 2.0f, kEps);
  EXPECT_NEAR(world_position.z, 3.0f, kEps);

  engine::SceneObject* hidden = Find("World/Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->ActiveSelf());
  ASSERT_NE(Find("World/Hidden/Deep"), nullptr);
  // Deep keeps its own flag as true; it is the inactive parent that makes it inactive in the
  // hierarchy. The two must stay separate, or showing Hidden again could not tell which children
  // had been switched off themselves.
  EXPECT_TRUE(Find("World/Hidden/Deep")->ActiveSelf());
  EXPECT_FALSE(Find("World/Hidden/Deep")->ActiveInHierarchy());

  // Defaults: an object without a name is a "GameObject" at the origin.
  engine::SceneObject* unnamed = Find("GameObject");
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->GetTransform().LocalPosition(), engine::Vec3(0.0f));
  EXPECT_EQ(unnamed->GetTransform().LocalScale(), engine::Vec3(1.0f));
  EXPECT_EQ(unnamed->GetTransform().LocalRotation(), engine::kIdentityRotation);
}

TEST_F(SceneBuildTest, SetsFieldsOfEveryKind) {
  // The values differ from what an unset field would plausibly hold, and the colours appear both
  // as number lists and as hex text. The unknown field comes last in a block whose other fields
  // are valid.
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "Box", "components": [{"type": "Gadget", "fields": {
      "flag": true, "count": -42, "speed": 0.25, "precise": 0.1234567890123, "label": "crate",
      "size": [1.5, 2], "offset": [1, -2, 3], "bounds": [1, 2, 3, 4], "turn": [0, 0, 90],
      "tint": [1, 0.5, 0, 0.25], "mood": "Angry", "weights": [0.5, 1, 2],
      "moods": ["Sleepy", "Calm"], "palette": ["#FF0000", [0, 1, 0, 1], "#0000FF80"],
      "names": ["a", "b"], "path": [[0, 0, 0], [1, 2, 3]], "count_note_is_not_here": 1
    }}]}
  )")));
  const Gadget* gadget = FindComponent<Gadget>("Box");
  ASSERT_NE(gadget, nullptr);
  EXPECT_TRUE(gadget->flag());
  EXPECT_EQ(gadget->count(), -42);
  EXPECT_FLOAT_EQ(gadget->speed(), 0.25f);
  // Compared as a double because this many digits would not survive a trip through float.
  EXPECT_DOUBLE_EQ(gadget->precise(), 0.1234567890123);
  EXPECT_EQ(gadget->label(), "crate");
  EXPECT_EQ(gadget->size(), engine::Vec2(1.5f, 2.0f));
  EXPECT_EQ(gadget->offset(), engine::Vec3(1, -2, 3));
  EXPECT_EQ(gadget->bounds(), engine::Vec4(1, 2, 3, 4));
  // The text gives three Euler angles in degrees while the field holds a quaternion, so the check
  // measures the angle between the two rotations.
  EXPECT_LT(engine::AngleBetween(gadget->turn(), engine::QuatFromEuler({0, 0, 90})), 1e-3f);
  EXPECT_EQ(gadget->tint(), engine::Color(1.0f, 0.5f, 0.0f, 0.25f));
  EXPECT_EQ(gadget->mood(), Mood::Angry);
  EXPECT_THAT(gadget->weights(), ElementsAre(0.5f, 1.0f, 2.0f));
  EXPECT_THAT(gadget->moods(), ElementsAre(Mood::Sleepy, Mood::Calm));
  ASSERT_EQ(gadget->palette().size(), 3u);
  // Six hex digits leave out alpha, which then becomes 1.
  EXPECT_EQ(gadget->palette()[0], engine::Color(1, 0, 0, 1));
  EXPECT_EQ(gadget->palette()[1], engine::Color(0, 1, 0, 1));
  EXPECT_EQ(gadget->palette()[2].b, 1.0f);
  // The last two of the eight hex digits are alpha: 80 in hex is 128, and 128 / 255 is about
  // 0.502.
  EXPECT_NEAR(gadget->palette()[2].a, 128.0f / 255.0f, 1e-6f);
  EXPECT_THAT(gadget->names(), ElementsAre("a", "b"));
  EXPECT_THAT(gadget->path(), ElementsAre(engine::Vec3(0.0f), engine::Vec3(1, 2, 3)));
  // The one unknown field is reported; the others are all set.
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Logged({"Test.scene", "\"Box\"", "Gadget", "unknown field \"count_note_is_not_here\""}));
}

TEST_F(SceneBuildTest, FieldsLeftOutKeepTheComponentsDefaults) {
  // The component has no fields block at all. That is not an error, and the values its class
  // starts with are left as they are.
  ASSERT_TRUE(Build(SceneText(R"({"name": "Box", "components": [{"type": "Gadget"}]})")));
  const Gadget* gadget = FindComponent<Gadget>("Box");
  ASSERT_NE(gadget, nullptr);
  EXPECT_EQ(gadget->label(), "default");
  EXPECT_EQ(gadget->tint(), engine::Color::White());
  EXPECT_FALSE(gadget->target());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SceneBuildTest, ResolvesObjectComponentSelfAndNullReferences) {
  // Gun comes before Level in the text, so its references point at objects that do not exist yet
  // when Gun is read. The list mixes the object itself, an explicit null and a path.
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "Gun", "components": [{"type": "Gadget", "fields": {
      "target": {"ref": "Level/Enemies/Boss"},
      "receiver": {"ref": "Level/Enemies/Boss", "component": "Receiver"},
      "waypoints": [{"ref": "."}, {"ref": null}, {"ref": "Level"}]
    }}]},
    {"name": "Level", "children": [{"name": "Enemies", "children": [
      {"name": "Boss", "components": [{"type": "Receiver", "fields": {"label": "boss"}}]}
    ]}]},
    {"name": "Empty", "components": [{"type": "Gadget", "fields": {"target": {"ref": null}}}]}
  )")));
  EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
  const Gadget* gun = FindComponent<Gadget>("Gun");
  ASSERT_NE(gun, nullptr);
  // References may point forward in the file: they resolve once the whole tree exists.
  EXPECT_EQ(gun->target().Get(), Find("Level/Enemies/Boss"));
  ASSERT_TRUE(gun->receiver());
  EXPECT_EQ(gun->receiver()->Label(), "boss");
  // A null entry still takes up a slot. Dropping it would make the size 2 and move Level to index
  // 1.
  ASSERT_EQ(gun->waypoints().size(), 3u);
  EXPECT_EQ(gun->waypoints()[0].Get(), Find("Gun"));
  EXPECT_FALSE(gun->waypoints()[1]);
  EXPECT_EQ(gun->waypoints()[2].Get(), Find("Level"));
  // An explicit null is a valid way to leave a reference empty, which is why no error was expected
  // above.
  EXPECT_FALSE(FindComponent<Gadget>("Empty")->target());
}

TEST_F(SceneBuildTest, AComponentReferenceWithoutATypeTakesTheFirstComponentOfTheFieldsType) {
  // B carries a Gadget before its two Receivers. The field's type makes the lookup pass over the
  // Gadget, and the order in the file decides between the Receivers.
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "A", "components": [{"type": "Gadget", "fields": {"receiver": {"ref": "B"}}}]},
    {"name": "B", "components": [{"type": "Gadget"}, {"type": "Receiver", "fields": {"label": "first"}},
                                 {"type": "Receiver", "fields": {"label": "second"}}]}
  )")));
  ASSERT_TRUE(FindComponent<Gadget>("A")->receiver());
  EXPECT_EQ(FindComponent<Gadget>("A")->receiver()->Label(), "first");
}

TEST_F(SceneBuildTest, UnresolvedReferencesAreErrorsNamingFileObjectAndPath) {
  // The two references fail for different reasons: the path of target leads nowhere, while
  // receiver finds the object Level but no Receiver on it. The file name is passed in so that the
  // messages can be checked for it.
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "Gun", "components": [{"type": "Gadget", "fields": {
      "target": {"ref": "Level/Nowhere"}, "label": "still set",
      "receiver": {"ref": "Level", "component": "Receiver"}
    }}]},
    {"name": "Level"}
  )"),
                    "Maps/Range.scene"));
  EXPECT_TRUE(Logged(
      {"Maps/Range.scene", "\"Gun\"", "Gadget", "\"target\"", "unresolved reference \"Level/Nowhere\""}));
  // The object was found this time, so the message has to name the missing component type as well
  // as the field.
  EXPECT_TRUE(Logged({"Maps/Range.scene", "\"Gun\"", "\"receiver\"", "Receiver"}));
  const Gadget* gun = FindComponent<Gadget>("Gun");
  // Failed references are left empty and do not point at some partial match, such as the object
  // Level.
  EXPECT_FALSE(gun->target());
  EXPECT_FALSE(gun->receiver());
  EXPECT_EQ(gun->label(), "still set");
}

TEST_F(SceneBuildTest, CreationHooksSeeResolvedReferencesAndFields) {
  // The reader comes first in the file, so its Awake would see nothing if hooks ran as objects
  // were created.
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "Reader", "components": [{"type": "Reader", "fields": {
      "peer": {"ref": "Peer"}, "other": {"ref": "Peer/Child"}}}]},
    {"name": "Peer", "components": [{"type": "Receiver", "fields": {"label": "ready"}}],
     "children": [{"name": "Child"}]},
    {"name": "Asleep", "active": false, "components": [{"type": "Reader"}]}
  )")));
  EXPECT_THAT(Journal(),
              ElementsAre("Reader.Awake Reader peer=Peer:ready other=Child", "Reader.OnEnable Reader"));
  // The inactive object's reader wakes at its first activation.
  Journal().clear();
  Find("Asleep")->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("Reader.Awake Asleep peer=none other=none", "Reader.OnEnable Asleep"));
}

TEST_F(SceneBuildTest, EventsBoundInDataCallOperationsWithAndWithoutArguments) {
  // The fixed arguments cover an int, a float, a string and a bool, one for each kind of
  // operation. In onToggle, which passes a bool of its own, SetFlag appears once without and once
  // with a fixed value, followed by an operation on the Gadget itself.
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "Canvas", "children": [
      {"name": "Restart", "components": [{"type": "Gadget", "fields": {
        "onFire": [
          {"target": "Canvas/Panel", "component": "Receiver", "call": "Ping"},
          {"target": "Canvas/Panel", "component": "Receiver", "call": "SetCount", "arg": 7},
          {"target": "Canvas/Panel", "component": "Receiver", "call": "SetSpeed", "arg": 0.5},
          {"target": "Canvas/Panel", "component": "Receiver", "call": "SetLabel", "arg": "go"},
          {"target": "Canvas/Panel", "component": "Receiver", "call": "SetFlag", "arg": false}
        ],
        "onToggle": [
          {"target": "Canvas/Panel", "component": "Receiver", "call": "SetFlag"},
          {"target": "Canvas/Panel", "component": "Receiver", "call": "SetFlag", "arg": true},
          {"target": ".", "component": "Gadget", "call": "Fire"}
        ]
      }}]},
      {"name": "Panel", "components": [{"type": "Receiver", "fields": {"label": "panel"}}]}
    ]}
  )")));
  EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
  Gadget* restart = FindComponent<Gadget>("Canvas/Restart");
  ASSERT_NE(restart, nullptr);
  EXPECT_TRUE(restart->onFire().IsSet());

  restart->onFire().Invoke();
  // The expected speed is formatted with std::to_string on a float, because the text it yields
  // need not be the 0.5 written in the scene.
  EXPECT_THAT(Journal(), ElementsAre("Receiver.Ping panel", "Receiver.SetCount 7",
                                     "Receiver.SetSpeed " + std::to_string(0.5f), "Receiver.SetLabel go",
                                     "Receiver.SetFlag false"));
  // Without "arg" the event's own argument is passed; with one, the fixed value wins.
  Journal().clear();
  restart->onToggle().Invoke(false);
  // Two entries come from the SetFlag calls and five from onFire, which Fire invokes in turn. Fire
  // adds no entry of its own.
  EXPECT_EQ(Journal().size(), 7u);
  // The event passes false. The first call has no argument and takes it, and the second has true
  // fixed in the data.
  EXPECT_EQ(Journal()[0], "Receiver.SetFlag false");
  EXPECT_EQ(Journal()[1], "Receiver.SetFlag true");
  EXPECT_EQ(Journal()[2], "Receiver.Ping panel");  // Fire re-invokes onFire
}

TEST_F(SceneBuildTest, BadEventCallsAreRejectedOneByOne) {
  // Button, Other and Third each carry a different mistake. Third puts its bad call before a good
  // one, to show that the good one survives.
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "Button", "components": [{"type": "Gadget", "fields": {
      "onFire": [{"target": "Panel", "component": "Receiver", "call": "SetCount"}]}}]},
    {"name": "Other", "components": [{"type": "Gadget", "fields": {
      "onFire": [{"target": "Panel", "component": "Receiver", "call": "Explode"}]}}]},
    {"name": "Third", "components": [{"type": "Gadget", "fields": {
      "onFire": [{"target": "Nowhere", "component": "Receiver", "call": "Ping"},
                 {"target": "Panel", "component": "Receiver", "call": "Ping"}]}}]},
    {"name": "Panel", "components": [{"type": "Receiver"}]}
  )")));
  // SetCount needs an int that onFire cannot pass, and Explode is not registered: both are
  // refused when the file is read.
  EXPECT_TRUE(Logged({"\"Button\"", "\"onFire\"", "SetCount", "takes an argument (int)"}));
  EXPECT_TRUE(Logged({"\"Other\"", "has no operation \"Explode\""}));
  // Its one call was refused, so nothing is bound and the event counts as unset.
  EXPECT_FALSE(FindComponent<Gadget>("Button")->onFire().IsSet());
  // An unresolved target drops that call only.
  EXPECT_TRUE(Logged({"\"Third\"", "unresolved reference \"Nowhere\""}));
  Gadget* third = FindComponent<Gadget>("Third");
  // The size is checked before invoking: the call to Nowhere must be removed from the list and not
  // kept with an empty target.
  ASSERT_EQ(third->onFire().BoundCalls().size(), 1u);
  third->onFire().Invoke();
  EXPECT_THAT(Journal(), ElementsAre("Receiver.Ping "));
}

TEST_F(SceneBuildTest, SharedBaseFieldsAndOperationsWorkOnEverySubclass) {
  // Alpha, interactable and Hide are used on both or either of two component types, whose events
  // are bound to each other's object. One of the two bindings therefore points forward in the file
  // and the other back.
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "Ok", "components": [{"type": "Button", "fields": {"alpha": 0.5, "interactable": false,
      "onClick": [{"target": "Sound", "component": "Toggle", "call": "Hide"}]}}]},
    {"name": "Sound", "components": [{"type": "Toggle", "fields": {"alpha": 0.25, "isOn": true,
      "onValueChanged": [{"target": "Ok", "component": "Button", "call": "Hide"}]}}]}
  )")));
  EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
  auto* ok = FindComponent<scenetest::Button>("Ok");
  auto* sound = FindComponent<scenetest::Toggle>("Sound");
  EXPECT_FLOAT_EQ(ok->alpha(), 0.5f);
  EXPECT_FALSE(ok->interactable());
  EXPECT_FLOAT_EQ(sound->alpha(), 0.25f);
  EXPECT_TRUE(sound->isOn());
  // Click runs the binding on Ok, which hides the Toggle. Set(false) then changes a value that
  // started as true and runs the binding on Sound, which hides the Button. Each entry names the
  // concrete type, although the operation is shared.
  ok->Click();
  sound->Set(false);
  EXPECT_THAT(Journal(), ElementsAre("Toggle.Hide", "Button.Hide"));
}

TEST_F(SceneBuildTest, ABuilderRunThroughLoadSceneAsyncCompletesInALaterFrame) {
  // The builder ignores the scene it is handed, and Build is given no scene either. The objects
  // must therefore land in the right place because of which scene the runtime is building at that
  // moment. Returning Build's result tells the runtime whether the load worked.
  runtime.RegisterScene("Arena", [this](engine::Scene&) {
    return Build(SceneText(R"(
      {"name": "Reader", "components": [{"type": "Reader", "fields": {"peer": {"ref": "Peer"}}}]},
      {"name": "Peer", "components": [{"type": "Receiver", "fields": {"label": "here"}}]}
    )"),
                 "Arena.scene");
  });
  engine::SceneHandle arena = runtime.LoadSceneAsync("Arena");
  ASSERT_TRUE(arena);
  // The handle is valid straight away, but the builder has not run yet: there are no objects and
  // no hook entries until the next frame.
  EXPECT_TRUE(arena->RootObjects().empty());
  EXPECT_TRUE(Journal().empty());
  runtime.RunFrame(0.02);
  // One frame is enough to finish the load. This is an ASSERT because the lines below read the
  // scene's root objects.
  ASSERT_TRUE(arena->IsLoaded());
  ASSERT_EQ(arena->RootObjects().size(), 2u);
  // The objects went into the scene being built, not into the active one.
  EXPECT_EQ(RootCount(), 0u);
  EXPECT_EQ(arena->RootObjects().front()->GetScene(), arena.Get());
  EXPECT_THAT(Journal(),
              ElementsAre("Reader.Awake Reader peer=Peer:here other=none", "Reader.OnEnable Reader"));
}

}  // namespace

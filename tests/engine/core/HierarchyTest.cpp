/*
 * Tests the tree of scene objects: activity passed down from ancestors, lookups by name, path and
 * type, and placement in local and world space. Most tests build a small chain of objects, change
 * something above or beside the last one and check what it reports. Probe components from the base
 * fixture serve as search targets and show which hooks a change of parent triggers. The last test
 * adds component types with two bases to check that lookups by type return correctly adjusted
 * pointers.
 */
#include <gmock/gmock.h>

#include <glm/gtc/epsilon.hpp>

#include "CoreFixture.h"

namespace {

class HierarchyTest : public CoreFixture {};

// Compares each axis with a tolerance of 0.0001, since placements pass through rotations and
// rarely come out exact. A failure is reported at this line, so the printed vector is the clue to
// which check it was.
void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(HierarchyTest, ActiveInHierarchyNeedsEveryAncestor) {
  auto& root = Make("Root");
  auto& middle = Make("Middle", &root);
  auto& leaf = Make("Leaf", &middle);
  middle.SetActive(false);
  EXPECT_TRUE(root.ActiveInHierarchy());
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  // The leaf's own flag is untouched by its parent, which is why switching the middle back on is
  // enough to make it active again.
  EXPECT_TRUE(leaf.ActiveSelf());
  middle.SetActive(true);
  EXPECT_TRUE(leaf.ActiveInHierarchy());
}

TEST_F(HierarchyTest, ChildLookupByNameAndPath) {
  auto& root = Make("Root");
  auto& a = Make("A", &root);
  auto& b = Make("B", &a);
  a.SetActive(false);
  EXPECT_EQ(root.FindChild("A"), &a) << "inactive children are found by name";
  EXPECT_EQ(root.FindChild("A/B"), &b);
  EXPECT_EQ(root.FindChild("B"), nullptr) << "a plain name matches direct children only";
  EXPECT_EQ(root.FindChild("A/C"), nullptr);
  EXPECT_EQ(root.GetTransform().Find("A/B"), &b.GetTransform());
  EXPECT_EQ(b.Path(), "Root/A/B");
}

TEST_F(HierarchyTest, ReparentKeepsWorldOrLocalPlacement) {
  auto& parent = Make("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  parent.GetTransform().SetEulerAngles({0, 90, 0});

  auto& kept = Make("Kept");
  kept.GetTransform().SetPosition({1, 2, 3});
  // With true the world placement is kept, so the local one must be recomputed against the
  // parent's offset, rotation and scale.
  kept.SetParent(&parent, true);
  ExpectNear(kept.GetTransform().Position(), {1, 2, 3});

  auto& local = Make("Local");
  local.GetTransform().SetPosition({1, 0, 0});
  // With false the local numbers are kept and the object moves in the world.
  local.SetParent(&parent, false);
  ExpectNear(local.GetTransform().LocalPosition(), {1, 0, 0});
  // Rotated 90° about y and scaled by 2: local +x lands on world -z, two units away.
  ExpectNear(local.GetTransform().Position(), {10, 0, -2});

  local.SetParent(nullptr, true);
  ExpectNear(local.GetTransform().Position(), {10, 0, -2});
  EXPECT_EQ(local.Parent(), nullptr);
}

TEST_F(HierarchyTest, WorldPlacementFollowsEveryChangeUpTheChain) {
  // World placement is cached; each kind of change above a leaf must reach it.
  auto& top = Make("Top");
  auto& middle = Make("Middle", &top);
  auto& leaf = Make("Leaf", &middle);
  auto& other = Make("Other");
  leaf.GetTransform().SetLocalPosition({1, 0, 0});
  // Reading the position between changes matters: it fills the cache, so the next check would see
  // a stale value if a change did not reach the leaf.
  ExpectNear(leaf.GetTransform().Position(), {1, 0, 0});

  top.GetTransform().SetLocalPosition({0, 0, 5});
  ExpectNear(leaf.GetTransform().Position(), {1, 0, 5});
  middle.GetTransform().SetLocalRotation(engine::QuatFromEuler({0, 90, 0}));
  // A turn of 90 degrees about y takes the leaf's local (1, 0, 0) to (0, 0, -1); adding the top's
  // z of 5 gives 4.
  ExpectNear(leaf.GetTransform().Position(), {0, 0, 4});
  top.GetTransform().SetLocalScale({2, 2, 2});
  // The top's scale doubles the offset to -2 but not the top's own position, so z is 5 - 2 = 3.
  ExpectNear(leaf.GetTransform().Position(), {0, 0, 3});
  ExpectNear(leaf.GetTransform().LossyScale(), {2, 2, 2});

  other.GetTransform().SetLocalPosition({10, 0, 0});
  leaf.SetParent(&other, false);  // keeps its local placement: a new world one
  // The leaf leaves the rotation and scale of its old chain behind: 10 from the new parent plus
  // its own local 1.
  ExpectNear(leaf.GetTransform().Position(), {11, 0, 0});
  middle.SetParent(&other, false);  // a sibling moving does not disturb the leaf
  ExpectNear(leaf.GetTransform().Position(), {11, 0, 0});
  // The point is one unit up in the leaf's own space. It comes out unscaled and unturned, which
  // shows that nothing of the old chain is left in the cached placement.
  ExpectNear(leaf.GetTransform().TransformPoint({0, 1, 0}), {11, 1, 0});
}

TEST_F(HierarchyTest, ReparentUnderInactiveParentDisables) {
  auto& hidden = Make("Hidden");
  hidden.SetActive(false);
  auto& object = Make("Object");
  AddProbe(object, "o");
  // Removes the creation hooks, so that only the effect of the new parent is compared.
  log.Clear();
  object.SetParent(&hidden);
  EXPECT_THAT(log.events, ::testing::ElementsAre("o.OnDisable"));
  EXPECT_FALSE(object.ActiveInHierarchy());
}

TEST_F(HierarchyTest, CannotParentUnderOwnDescendant) {
  auto& root = Make("Root");
  auto& child = Make("Child", &root);
  // The request would make a cycle. It is ignored and both parent links stay as they were.
  root.SetParent(&child);
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &root);
}

TEST_F(HierarchyTest, EulerAnglesRoundTrip) {
  // Angles come back in the range from 0 up to 360, so 270 and 350 must not return as -90 and -10.
  // The x angles stay below 90 degrees, away from the pole where several angle sets describe the
  // same rotation.
  const engine::Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 0, 350}};
  for (const auto& angles : cases) {
    auto& object = Make("E");
    object.GetTransform().SetEulerAngles(angles);
    ExpectNear(object.GetTransform().EulerAngles(), angles);
  }
}

TEST_F(HierarchyTest, FindByTypeAndNameRespectActivity) {
  auto& visible = Make("Visible");
  auto& hidden = Make("Hidden");
  hidden.SetActive(false);
  auto& hiddenProbe = AddProbe(hidden, "h");
  // The only probe so far sits on an inactive object, so the plain search finds nothing; passing
  // true includes inactive objects. The visible probe is added only after this check for that
  // reason.
  EXPECT_EQ(engine::FindObjectOfType<testsupport::Probe>(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<testsupport::Probe>(true), &hiddenProbe);
  auto& visibleProbe = AddProbe(visible, "v");
  EXPECT_EQ(engine::FindObjectOfType<testsupport::Probe>(), &visibleProbe);
  EXPECT_EQ(engine::FindObject("Visible"), &visible);
  EXPECT_EQ(engine::FindObject("Hidden"), nullptr);
  EXPECT_EQ(engine::FindObjectsOfType<testsupport::Probe>(true).size(), 2u);
}

TEST_F(HierarchyTest, ComponentLookupsInChildrenAndParent) {
  auto& root = Make("Root");
  auto& child = Make("Child", &root);
  auto& grandchild = Make("Grandchild", &child);
  auto& probe = AddProbe(grandchild, "g");
  EXPECT_EQ(root.GetComponentInChildren<testsupport::Probe>(), &probe);
  // The upward search passes through Child, which has no probe, and shows that it starts at the
  // object itself.
  EXPECT_EQ(grandchild.GetComponentInParent<testsupport::Probe>(), &probe);
  EXPECT_EQ(root.GetComponent<testsupport::Probe>(), nullptr);
  child.SetActive(false);
  // The grandchild's own flag is still on, but its inactive parent hides it from the plain search.
  EXPECT_EQ(root.GetComponentInChildren<testsupport::Probe>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<testsupport::Probe>(true), &probe);
}

// A component whose Component part is not its first base, so that a pointer to it and to its
// Component part differ; and a type derived from it.
class Listener {
 public:
  // Being virtual, this also makes Listener a polymorphic type, which a dynamic cast from or to it
  // needs.
  virtual ~Listener() = default;
  int heard = 0;
};
// Listener comes first in the base list, so the Component part lies at an offset inside the
// object. Swapping the bases would take away what the lookup test is there to check.
class Speaker : public Listener, public engine::Component {};
class LoudSpeaker : public Speaker {};

TEST_F(HierarchyTest, ComponentLookupsByExactBaseAndSideTypeGiveTheSameObject) {
  auto& object = Make("Box");
  // The derived type is added first, so a lookup by the base type must return it and not the plain
  // Speaker that follows.
  auto* loud = object.AddComponent<LoudSpeaker>();
  auto* plain = object.AddComponent<Speaker>();
  auto& other = Make("Other");
  auto* otherPlain = other.AddComponent<Speaker>();
  // Casts are remembered per type after the first: the second round must give the same.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(object.GetComponent<LoudSpeaker>(), loud);
    EXPECT_EQ(object.GetComponent<Speaker>(), static_cast<Speaker*>(loud));  // the first, through its base
    // Listener is not related to Component, so the lookup has to cross from one base of the object
    // to the other. Reusing the Component address unchanged would give a wrong pointer.
    EXPECT_EQ(object.GetComponent<Listener>(), static_cast<Listener*>(loud));
    EXPECT_THAT(object.GetComponents<Speaker>(), ::testing::ElementsAre(loud, plain));
    EXPECT_THAT(object.GetComponents<Listener>(),
                ::testing::ElementsAre(static_cast<Listener*>(loud), static_cast<Listener*>(plain)));
    EXPECT_EQ(object.GetComponent<testsupport::Probe>(), nullptr);
    EXPECT_EQ(other.GetComponent<LoudSpeaker>(), nullptr) << "a base is not its derived type";
    EXPECT_EQ(other.GetComponent<Listener>(), static_cast<Listener*>(otherPlain));
  }
}

}  // namespace

// Stage 0's map as the stage manager places it: the layout rules the squad's code depends on and
// the numbers the stage is tuned with (see docs/level-design.md).
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <map>

#include "ContentFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/DistanceFog.h"
#include "framework/decor/AddFloating.h"
#include "framework/decor/AddRotation.h"
#include "game/core/SerializeGameDef.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/FireRate.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/LevelupGate.h"
#include "game/gameplay/Money.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Prism.h"

using contenttest::AuthoredFields;
using contenttest::BoundsOf;
using contenttest::ReadJson;
using contenttest::WorldBox;
using ::testing::IsEmpty;

namespace {

// Seconds simulated per physics step. The stage time test also divides by it to turn moveSpeed, a
// distance per step, into units per second: a moveSpeed of 0.1 would give 0.1 / 0.02 = 5 units a
// second.
constexpr float kFixedStep = 0.02f;

float WorldX(const engine::Component& component) { return component.GetTransform().Position().x; }
float WorldZ(const engine::Component& component) { return component.GetTransform().Position().z; }

// A missing collider is recorded as a failure without stopping the test, and a default box is
// returned so the caller's loop can go on to the remaining objects. Further failures on the same
// object may follow from that default box.
WorldBox BoxOf(const engine::Component& component) {
  const auto* collider = component.Owner().GetComponent<engine::BoxCollider>();
  EXPECT_NE(collider, nullptr) << component.Owner().Path() << " has no box collider";
  return collider ? BoundsOf(*collider) : WorldBox{};
}

// The world box of a member's collider for its current level.
WorldBox MemberBox(const Friend& member) {
  // Each level has its own collider under a child named after it, so a level 2 member is measured
  // by "Lv2/Collider". The level must be settled before this is called, or the wrong box is
  // measured.
  engine::SceneObject* collider = member.Owner().FindChild("Lv" + std::to_string(member.Level()) + "/Collider");
  EXPECT_NE(collider, nullptr) << member.Owner().Path();
  return collider ? BoundsOf(*collider->GetComponent<engine::BoxCollider>()) : WorldBox{};
}

// The fixture loads the main game with one map and reads the positions and limits that the tests
// compare against. Tests derived from it choose another map by overriding MapKey, and everything
// else in SetUp stays the same.
class MapTest : public contenttest::ContentFixture {
 protected:
  void SetUp() override {
    // MapKey is virtual and SetUp runs after construction, so an override in a derived fixture is
    // the one called here. A failed ASSERT in SetUp keeps the test body from running, which is why
    // the tests use these pointers without checking them again.
    map = LoadMainGameWithMap(MapKey());
    ASSERT_NE(map, nullptr);
    ASSERT_THAT(Mistakes(), IsEmpty());
    leader = Find("Player")->GetComponent<Player>();
    mergeArea = map->FindChild("MergeStartArea");
    ASSERT_NE(mergeArea, nullptr) << "no MergeStartArea in the map";
    ASSERT_NE(engine::FindObject("ShootingStartArea"), nullptr);
    shootingStart = engine::FindObject("ShootingStartArea")->GetTransform().Position();
    mergeZ = mergeArea->GetTransform().Position().z;
    left = SerializeGameDef::LeftSlideLimit();
    right = SerializeGameDef::RightSlideLimit();
    // Read from the scene's JSON, not from the live component. A missing field falls back to 0 and
    // fails the check below, which also keeps the time calculations from dividing by zero.
    moveSpeed = AuthoredFields(ReadJson("Scenes/MainGame.scene"), "Player", "Player").value("moveSpeed", 0.0f);
    ASSERT_GT(moveSpeed, 0.0f);
  }

  // The map under test: stage 0's here, every shipped map in ShippedMapTest.
  virtual std::string MapKey() const { return "Map/Map_0.prefab"; }

  // The idle members the map places for the squad to collect.
  std::vector<Friend*> IdleMembers() const {
    std::vector<Friend*> idle;
    for (Friend* member : All<Friend>()) {
      // The squad's first entry is the member it starts with, and every other member in the scene
      // counts as idle. The choice goes by identity and not by state, so a test can still use this
      // list to check that each one's state is Idle.
      if (&member->Owner() != leader->FriendList().front().Get()) idle.push_back(member);
    }
    return idle;
  }

  // Where the merged row can stand: the leader within the slide limits, the row at leader x + 1,
  // -1, -3 ... (the member on the right is always there).
  float RowRight() const { return right + 1.0f; }

  engine::SceneObject* map = nullptr;
  Player* leader = nullptr;
  engine::SceneObject* mergeArea = nullptr;
  // Blocks must lie beyond this point's z. Together with mergeZ it splits the track into the run,
  // the merge stretch and the shooting stretch.
  engine::Vec3 shootingStart{0.0f};
  float mergeZ = 0.0f;
  float left = 0.0f;
  float right = 0.0f;
  float moveSpeed = 0.0f;
};

TEST_F(MapTest, TheRunOffersEightToTwelveMembersWithinTheSlideLimits) {
  const std::vector<Friend*> idle = IdleMembers();
  EXPECT_GE(idle.size(), 8u);
  EXPECT_LE(idle.size(), 12u);
  for (Friend* member : idle) {
    SCOPED_TRACE(member->Owner().Path());
    EXPECT_GE(WorldX(*member), left);
    EXPECT_LE(WorldX(*member), right);
    EXPECT_GT(WorldZ(*member), leader->GetPosition().z + 5.0f) << "too close to the start";
    // The merge walks the member list; a member joining during it would change the list under it.
    EXPECT_LT(WorldZ(*member), mergeZ - 20.0f) << "within reach of the merge";
  }
}

// The rules every map must keep, whatever its numbers: checked for each map the game ships.
class ShippedMapTest : public MapTest, public ::testing::WithParamInterface<std::string> {
 protected:
  // Supplies the suite's current parameter to the inherited SetUp, so each test written with
  // TEST_P loads a different map on each run.
  std::string MapKey() const override { return GetParam(); }
};

// Every TEST_P of this fixture runs once for each path listed, so a map is covered by these rules
// only once it is added here.
INSTANTIATE_TEST_SUITE_P(Maps, ShippedMapTest,
                         ::testing::Values("Map/Map_0.prefab", "Map/Map_1.prefab", "Map/Map_2.prefab"));

// Looser than the stage 0 test: four members are enough, there is no upper count, and the distance
// from the start is not checked.
TEST_P(ShippedMapTest, MembersStandWithinTheSlideLimitsAndClearOfTheMerge) {
  const std::vector<Friend*> idle = IdleMembers();
  EXPECT_GE(idle.size(), 4u);
  for (Friend* member : idle) {
    SCOPED_TRACE(member->Owner().Path());
    EXPECT_GE(WorldX(*member), left);
    EXPECT_LE(WorldX(*member), right);
    EXPECT_LT(WorldZ(*member), mergeZ - 20.0f) << "within reach of the merge";
  }
}

TEST_P(ShippedMapTest, BlocksStandWhereTheRowCanShootThemAndTheGoalComesLast) {
  // The two infinities are starting values for a running maximum and minimum. The nearest goal
  // block must lie beyond the farthest ordinary one: with blocks at 80 and 100 and goals at 120
  // and 125, the check is 120 > 100.
  float lastBlockZ = -std::numeric_limits<float>::infinity();
  float goalZ = std::numeric_limits<float>::infinity();
  for (Enemy* block : All<Enemy>()) {
    SCOPED_TRACE(block->Owner().Path());
    if (block->IsGoalBlock()) {
      goalZ = std::min(goalZ, WorldZ(*block));
      continue;
    }
    EXPECT_GT(WorldZ(*block), shootingStart.z);
    const WorldBox box = BoxOf(*block);
    EXPECT_LT(box.min.x, RowRight());
    // Only the block's left edge is tested, against both sides. With slide limits of -4 and 4 it
    // must lie between -6 and 5, where 5 is the farthest right a member of the row can stand.
    EXPECT_GT(box.min.x, left - 2.0f) << "a lone member could graze it and never shoot it";
    lastBlockZ = std::max(lastBlockZ, WorldZ(*block));
  }
  EXPECT_GT(goalZ, lastBlockZ);
}

TEST_P(ShippedMapTest, NothingTouchesAMemberBeforeTheRun) {
  runtime.RunFrame(kFixedStep);  // members pick their guns
  std::vector<WorldBox> members;
  for (Friend* member : All<Friend>()) members.push_back(MemberBox(*member));
  for (std::size_t a = 0; a < members.size(); ++a) {
    // Starting at a + 1 tests each pair once and never compares a box with itself, which would
    // count as an overlap.
    for (std::size_t b = a + 1; b < members.size(); ++b) {
      EXPECT_FALSE(members[a].Overlaps(members[b])) << "two members touch: they would join on their own";
    }
  }
  // The path is kept beside each box so that a failure can name the object that touches a member.
  std::vector<std::pair<std::string, WorldBox>> things;
  for (Money* money : All<Money>()) things.emplace_back(money->Owner().Path(), BoxOf(*money));
  for (FireRate* gate : All<FireRate>()) things.emplace_back(gate->Owner().Path(), BoxOf(*gate));
  for (LevelupGate* gate : All<LevelupGate>()) things.emplace_back(gate->Owner().Path(), BoxOf(*gate));
  for (const WorldBox& member : members) {
    for (const auto& [path, box] : things) EXPECT_FALSE(member.Overlaps(box)) << path << " touches a member";
  }
  // One physics step later nobody has joined or collected anything.
  runtime.RunFrame(kFixedStep);
  // The one entry is the starting member. A larger list would mean that a member joined without
  // the player doing anything.
  EXPECT_EQ(leader->FriendList().size(), 1u);
  for (Friend* member : IdleMembers()) EXPECT_EQ(member->GetState(), Friend::State::Idle);
  EXPECT_EQ(StageStats::Current().moneyCollected, 0);
}

TEST_F(MapTest, TheMergeAreaSpansTheTrackBeforeTheMergeRowAndTheShootingStart) {
  const auto* volume = mergeArea->GetComponent<engine::BoxCollider>();
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->IsTrigger());
  const WorldBox across = BoundsOf(*volume);
  // No member can run past it: it covers the slide range and a member's width either side.
  EXPECT_LT(across.min.x, left - 1.0f);
  EXPECT_GT(across.max.x, right + 1.0f);
  // The volume must cover at least the heights from 0.5 to 1.2, so its bottom lies below the one
  // and its top above the other.
  EXPECT_LT(across.min.y, 0.5f);
  EXPECT_GT(across.max.y, 1.2f);

  const nlohmann::json player = AuthoredFields(ReadJson("Scenes/MainGame.scene"), "Player", "Player");
  // The authored entry is a reference to a marker object. Its text is looked up in the loaded
  // scene, so the row's position is taken from the placed marker.
  const std::string base = player["gunLocationListForMerge"][2]["ref"];
  engine::SceneObject* marker = Find(base);
  ASSERT_NE(marker, nullptr);
  const engine::Vec3 row = marker->GetTransform().Position();
  EXPECT_GT(row.z, across.max.z + 2.0f) << "the merge row must lie past the stopped column";
  EXPECT_LT(row.z, shootingStart.z);
  EXPECT_GE(row.x, left);
  EXPECT_LE(row.x, right);
  EXPECT_GT(shootingStart.z, row.z + 4.0f);
  EXPECT_GE(shootingStart.x, left);
  EXPECT_LE(shootingStart.x, right);
}

TEST_F(MapTest, BlockHitPointsRiseFromFiveToAboutOneHundredFiftyWithTheGoalLast) {
  // The map is ordered by z, so the loop below walks the rows from nearest to farthest, and the
  // comparison of hit points between rows depends on that order. Blocks share a row only when
  // their z values are exactly equal.
  std::map<float, std::vector<Enemy*>> rows;
  std::vector<Enemy*> goals;
  for (Enemy* block : All<Enemy>()) {
    EXPECT_EQ(block->Owner().Tag(), "Enemy") << block->Owner().Path();
    EXPECT_NE(block->Owner().GetComponent<engine::Collider>(), nullptr) << block->Owner().Path();
    (block->IsGoalBlock() ? goals : rows[WorldZ(*block)]).push_back(block);
  }
  ASSERT_GE(rows.size(), 5u);
  ASSERT_FALSE(goals.empty());
  float lastBlockZ = -std::numeric_limits<float>::infinity();
  int previousTop = 0;
  int lowest = std::numeric_limits<int>::max();
  int highest = 0;
  for (const auto& [z, blocks] : rows) {
    SCOPED_TRACE(z);
    EXPECT_GT(z, shootingStart.z) << "blocks belong to the shooting stretch";
    int top = 0;
    for (Enemy* block : blocks) {
      top = std::max(top, block->Hp());
      lowest = std::min(lowest, block->Hp());
      // Every block stands where the merged row's bullets can reach it.
      const WorldBox box = BoxOf(*block);
      EXPECT_LT(box.min.x, RowRight());
      EXPECT_GT(box.max.x, left - 5.0f);
    }
    // Only the strongest block of each row counts, and equal rows are allowed: tops of 5, 20, 20
    // pass, while 5, 20, 15 fail at the third row.
    EXPECT_GE(top, previousTop) << "hit points fall back";
    previousTop = top;
    highest = std::max(highest, top);
    // No maximum is needed, since the rows come in rising z and the last one visited is the
    // farthest.
    lastBlockZ = z;
  }
  EXPECT_EQ(lowest, 5);
  EXPECT_EQ(rows.begin()->second.front()->Hp(), 5);
  EXPECT_GE(highest, 140);
  EXPECT_LE(highest, 160);
  for (Enemy* goal : goals) {
    SCOPED_TRACE(goal->Owner().Path());
    EXPECT_GT(WorldZ(*goal), lastBlockZ);
    // With a strongest ordinary block of 150, every goal block needs more than 1500 hit points.
    EXPECT_GT(goal->Hp(), 10 * highest) << "the goal must outlast the bullets it soaks up";
    // Whichever lane the squad takes, its right-hand member meets the goal.
    const WorldBox box = BoxOf(*goal);
    // The right-hand member stands at leader x + 1, and half a unit is added on each side. With
    // slide limits of -4 and 4, the goal must reach from below -3.5 to above 5.5.
    EXPECT_LT(box.min.x, left + 1.0f - 0.5f);
    EXPECT_GT(box.max.x, RowRight() + 0.5f);
  }
}

TEST_F(MapTest, GatesOfBothSignsOnTheRunAndInTheBulletsPath) {
  int runPlus = 0, runMinus = 0, shooting = 0;
  for (FireRate* gate : All<FireRate>()) {
    SCOPED_TRACE(gate->Owner().Path());
    // Bullets know a gate by this name.
    EXPECT_EQ(gate->Owner().Name(), "FireRateArea");
    ASSERT_NE(gate->Owner().GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(gate->Owner().GetComponent<engine::BoxCollider>()->IsTrigger());
    // A gate is sorted by position: before the merge area it belongs to the run, beyond the
    // shooting start to the bullets' path, and in between it is counted in neither. A fire rate of
    // zero counts as a plus gate.
    if (WorldZ(*gate) < mergeZ) {
      (gate->GetFireRate() >= 0 ? runPlus : runMinus) += 1;
    } else if (WorldZ(*gate) > shootingStart.z) {
      ++shooting;
      const WorldBox box = BoxOf(*gate);
      EXPECT_LT(box.min.x, RowRight());
      EXPECT_GT(box.max.x, left - 5.0f);
    }
  }
  EXPECT_GE(runPlus, 1);
  EXPECT_GE(runMinus, 1);
  EXPECT_GE(shooting, 1);
  int levelUps = 0;
  for (LevelupGate* gate : All<LevelupGate>()) {
    if (WorldZ(*gate) < mergeZ) ++levelUps;
    ASSERT_NE(gate->Owner().GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(gate->Owner().GetComponent<engine::BoxCollider>()->IsTrigger());
  }
  EXPECT_GE(levelUps, 2);
}

TEST_F(MapTest, MoneyAndPropsAreInPlace) {
  std::vector<engine::SceneObject*> tagged = engine::FindObjectsWithTag("Money");
  std::vector<Money*> money = All<Money>();
  EXPECT_GE(money.size(), 5u);
  // The loop below checks that each note carries the tag, and the equal counts catch the reverse
  // case, a tagged object without the component.
  EXPECT_EQ(tagged.size(), money.size()) << "collecting goes by tag and component together";
  for (Money* note : money) {
    EXPECT_EQ(note->Owner().Tag(), "Money");
    EXPECT_NE(note->Owner().GetComponent<engine::Collider>(), nullptr);
  }
  std::vector<Prism*> prisms = All<Prism>();
  EXPECT_GE(prisms.size(), 3u);
  for (Prism* prism : prisms) EXPECT_GE(prism->n, 3) << prism->Owner().Path();
  EXPECT_FALSE(All<Orvane::AddRotation>().empty());
  EXPECT_FALSE(All<Orvane::AddFloating>().empty());
}

TEST_F(MapTest, TheRunAndTheWholeStageTakeAboutAMinuteAtTheLeadersSpeed) {
  const float unitsPerSecond = moveSpeed / kFixedStep;
  const float run = (mergeZ - leader->GetPosition().z) / unitsPerSecond;
  EXPECT_GE(run, 15.0f);
  EXPECT_LE(run, 30.0f);
  // With no goal block this stays infinite, so the travel time fails its upper limit.
  float goalZ = std::numeric_limits<float>::infinity();
  for (Enemy* block : All<Enemy>()) {
    if (block->IsGoalBlock()) goalZ = std::min(goalZ, WorldZ(*block));
  }
  // Travel alone; the merge and the shooting add some 10 to 20 seconds.
  const float travel = (mergeZ - leader->GetPosition().z + goalZ - shootingStart.z) / unitsPerSecond;
  EXPECT_GE(travel, 25.0f);
  EXPECT_LE(travel, 45.0f);
}

}  // namespace

namespace {

// The world box of a renderer's unit cube through its object's placement.
WorldBox CubeBox(const engine::SceneObject& object) {
  const engine::Vec3 centre = object.GetTransform().Position();
  // A unit cube reaches half its scale from the centre. The absolute value keeps min below max for
  // a mirrored object: an x scale of -4 gives a half width of 2. Rotation is not taken into
  // account.
  const engine::Vec3 half = glm::abs(object.GetTransform().LossyScale()) * 0.5f;
  return {centre - half, centre + half};
}

}  // namespace

TEST_P(ShippedMapTest, TheScenerySurroundsEveryCameraViewOutToWhereTheFogHidesIt) {
  engine::SceneObject* cameraObject = Find("Main Camera");
  ASSERT_NE(cameraObject, nullptr);
  const auto* fog = cameraObject->GetComponent<engine::DistanceFog>();
  const auto* camera = cameraObject->GetComponent<engine::Camera>();
  ASSERT_TRUE(fog && camera) << "the camera carries the scene's fog";
  // The fog must be complete at a shorter distance than the far clip, otherwise the cut edge of
  // the ground would show.
  EXPECT_LT(fog->end, camera->FarClip()) << "the ground is fogged out before the far clip cuts it";
  engine::SceneObject* fieldObject = map->FindChild("Field");
  ASSERT_NE(fieldObject, nullptr) << MapKey() << " has no Field";
  const WorldBox field = CubeBox(*fieldObject);
  // The views of the stage: the start, the merge, the shooting run and the goal.
  const engine::SceneObject* goal = engine::FindObject("GoalBlock");
  ASSERT_NE(goal, nullptr);
  const float goalZ = goal->GetTransform().Position().z;
  // Each value is a camera z some way behind the point it looks at. With a shooting start at 120
  // and fog ending at 60, the camera is at 110.5 and the field must reach at least z 170.5.
  for (const float cameraZ : {-9.5f, mergeZ - 6.3f, shootingStart.z - 9.5f, goalZ - 9.5f}) {
    SCOPED_TRACE("camera at z " + std::to_string(cameraZ));
    // The width is measured from x = 0, so the field must extend by the full fog distance to both
    // sides of the track's middle.
    EXPECT_LE(field.min.x, -fog->end);
    EXPECT_GE(field.max.x, fog->end);
    EXPECT_LE(field.min.z, cameraZ);
    EXPECT_GE(field.max.z, cameraZ + fog->end);
  }
  // The track, its rails and the trees beside it run on past the goal: no edge in the end display's view.
  for (const char* group : {"Tiles", "Rails", "Trees"}) {
    SCOPED_TRACE(group);
    engine::SceneObject* parts = map->FindChild(group);
    ASSERT_NE(parts, nullptr) << MapKey() << " has no " << group;
    // An empty group keeps this value and fails the check below, so a group that exists but has no
    // parts is caught too.
    float end = -std::numeric_limits<float>::infinity();
    // Takes the far edge of the farthest direct child, not its centre, so a long part counts up to
    // where it really ends.
    for (const auto& part : parts->Children()) end = std::max(end, CubeBox(*part).max.z);
    EXPECT_GE(end, goalZ + 100.0f);
  }
}

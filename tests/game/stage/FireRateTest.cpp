// Fire-rate gates: the value's text and colour, bullets raising it, and members passing through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "game/gameplay/FireRate.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/Gun.h"

namespace stagetest {
namespace {

using engine::Color;
using engine::Vec3;

// These two must match plusColor and minusColor in GateJson, or the colour checks compare against
// the wrong values.
const Color kPlus(0.0f, 0.5f, 1.0f, 1.0f);
const Color kMinus(1.0f, 0.2f, 0.0f, 1.0f);

// A gate "<name>" at `position`: the whole-gate object with its text and the panel
// "FireRateArea", a trigger volume 4 wide with a renderer.
std::string GateJson(const std::string& name, const std::string& position, int rate) {
  // The FireRate component sits on the panel, while parentObject names the outer object. That is
  // why the tests look for the whole gate to vanish, with its text, and not just the panel. Both
  // references are paths built from the gate's name, so names must be unique in a scene.
  return R"({"name": ")" + name + R"(", "position": )" + position + R"(, "children": [
    {"name": "Text", "components": [{"type": "WorldText"}]},
    {"name": "FireRateArea", "components": [
      {"type": "FireRate", "fields": {"fireRate": )" +
         std::to_string(rate) + R"(, "plusColor": [0, 0.5, 1, 1], "minusColor": [1, 0.2, 0, 1],
        "rateText": {"ref": ")" +
         name + R"(/Text", "component": "WorldText"},
        "parentObject": {"ref": ")" +
         name + R"("}}},
      {"type": "MeshRenderer", "fields": {"mesh": "Cube"}},
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 2, 0.5]}}]}]})";
}

class FireRateTest : public StageFixture {
 protected:
  std::string RateText(const std::string& gate) { return Get<engine::WorldText>(gate + "/Text").Text(); }
  // Reads the gradient colour from the panel's material, which is where the sign of the value
  // shows.
  Color PanelColor(const std::string& gate) {
    return Get<engine::MeshRenderer>(gate + "/FireRateArea")
        .GetMaterial()
        .GetColor(engine::Material::kGradientColor);
  }
  FireRate& Gate(const std::string& gate) { return Get<FireRate>(gate + "/FireRateArea"); }
  // Puts a member's whole body at world `position` (moved by code between steps).
  void MoveTo(const std::string& member, const Vec3& position) {
    // Sets the position of the member's root, so the colliders below it move along. The contact is
    // noticed in the next step, so a Step() must follow.
    Object(member).GetTransform().SetPosition(position);
  }
  // Seconds between shots, so a smaller number means faster fire. The level 1 members used here
  // start at 1.0.
  float Interval(const std::string& member) { return Get<Friend>(member).ShootSpeed(); }
};

// Zero belongs to the plus side: it reads "+0" and has the plus colour.
TEST_F(FireRateTest, ValueShowsSignedAndColoursThePanelBySign) {
  struct Case {
    int rate;
    std::string text;
    Color color;
  };
  const std::vector<Case> cases = {
      {-2, "-2", kMinus}, {-1, "-1", kMinus}, {0, "+0", kPlus}, {5, "+5", kPlus}};
  std::string scene;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    scene += (i ? "," : "") +
             GateJson("G" + std::to_string(i), "[" + std::to_string(10 * i) + ", 0, 0]", cases[i].rate);
  }
  Build(scene);
  Step();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string gate = "G" + std::to_string(i);
    EXPECT_EQ(RateText(gate), cases[i].text);
    EXPECT_EQ(PanelColor(gate), cases[i].color) << cases[i].text;
    // A material shared between panels would show the colour of whichever gate wrote last, so each
    // panel needs its own.
    EXPECT_TRUE(Get<engine::MeshRenderer>(gate + "/FireRateArea").OwnsMaterial());
  }
}

// Raises the value from -2 to +1 without a step in between, so AddRate must refresh text and
// colour itself. The colour changes on reaching 0, not at -1.
TEST_F(FireRateTest, RaisingTurnsThePanelToThePlusColourAtZero) {
  Build(GateJson("Gate", "[0, 0, 0]", -2));
  Step();
  Gate("Gate").AddRate();
  EXPECT_EQ(RateText("Gate"), "-1");
  EXPECT_EQ(PanelColor("Gate"), kMinus);
  Gate("Gate").AddRate();
  EXPECT_EQ(Gate("Gate").GetFireRate(), 0);
  EXPECT_EQ(RateText("Gate"), "+0");
  EXPECT_EQ(PanelColor("Gate"), kPlus);
  Gate("Gate").AddRate();
  EXPECT_EQ(RateText("Gate"), "+1");
}

TEST_F(FireRateTest, MemberPassingChangesItsIntervalAndTheGateGoes) {
  struct Case {
    int rate;
    float interval;
  };
  // Each point is 0.05 s; the interval never drops below 0.1 s and grows without limit.
  const std::vector<Case> cases = {{4, 0.8f}, {30, 0.1f}, {-2, 1.1f}, {0, 1.0f}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("gate " + std::to_string(cases[i].rate));
    const std::string gate = "Gate" + std::to_string(i);
    const std::string member = "Member" + std::to_string(i);
    // The rounds share one scene, so each pair gets a lane 20 away from the last, well clear of
    // gates that are 4 wide.
    const float x = 20.0f * static_cast<float>(i);
    Build(GateJson(gate, "[" + std::to_string(x) + ", 0, 10]", cases[i].rate) + "," +
          MemberJson(member, "[" + std::to_string(x) + ", 0, 0]", 1, false));
    Step();
    MoveTo(member, Vec3(x, 0, 10));
    Step();
    EXPECT_FLOAT_EQ(Interval(member), cases[i].interval);
    EXPECT_EQ(StageStats::Current().gatesApplied, static_cast<int>(i) + 1);
    // The value is applied in the step of the contact; the gate's removal is checked only after
    // one more.
    Step();
    EXPECT_EQ(Find(gate), nullptr) << "the whole gate goes";
  }
}

// The gate spans x from -2 to 2, so members at -1 and 1 enter it together. It must not stop
// working at the first contact, or the second member would miss the value. Each member counts as
// one application.
TEST_F(FireRateTest, EveryMemberEnteringInTheSameStepGetsTheValueButNoLaterOne) {
  Build(GateJson("Gate", "[0, 0, 10]", 4) + "," + MemberJson("Left", "[-3, 0, 0]", 1, false) + "," +
        MemberJson("Right", "[3, 0, 0]", 1, false) + "," + MemberJson("Late", "[0, 0, 0]", 1, false));
  Step();
  MoveTo("Left", Vec3(-1, 0, 10));
  MoveTo("Right", Vec3(1, 0, 10));
  Step();
  EXPECT_FLOAT_EQ(Interval("Left"), 0.8f);
  EXPECT_FLOAT_EQ(Interval("Right"), 0.8f);
  EXPECT_EQ(StageStats::Current().gatesApplied, 2);
  Step();
  EXPECT_EQ(Find("Gate"), nullptr);
  // The gate has gone by now, so standing in its place must change neither the interval nor the
  // count.
  MoveTo("Late", Vec3(0, 0, 10));
  Step(2);
  EXPECT_FLOAT_EQ(Interval("Late"), 1.0f);
  EXPECT_EQ(StageStats::Current().gatesApplied, 2);
}

TEST_F(FireRateTest, OnlyMemberCollidersApplyTheGate) {
  Build(
      GateJson("Gate", "[0, 0, 10]", 4) +
      R"(, {"name": "Crate", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]},
             {"name": "Stray", "tag": "Friend", "position": [2, 0, 0], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]})");
  Step();
  // Both bodies end up inside the gate's volume. The crate has no "Friend" tag; the stray has the
  // tag but no FriendCollider that leads to a member.
  Object("Crate").GetTransform().SetPosition(Vec3(0, 0, 10));
  Object("Stray").GetTransform().SetPosition(Vec3(1, 0, 10));
  Step(3);
  EXPECT_NE(Find("Gate"), nullptr) << "an untagged body or a Friend volume without a member leaves it";
  EXPECT_EQ(StageStats::Current().gatesApplied, 0);
}

// Bullets fly at height 1, so the gate is placed there, and the member waits at x 6, out of their
// lane.
TEST_F(FireRateTest, GateRaisedToZeroByBulletsLeavesTheIntervalAlone) {
  Build(
      GateJson("Gate", "[0, 1, 10]", -2) + "," + MemberJson("Member", "[6, 0, 0]", 1, false) +
      R"(, {"name": "Gun", "components": [{"type": "Gun", "fields": {"bulletShotLocate": {"ref": "Gun/Muzzle"},
              "bullet": {"prefab": "Bullet/Bullet.prefab"}}}], "children": [{"name": "Muzzle", "position": [0, 1, 0]}]})");
  Step();
  EXPECT_EQ(RateText("Gate"), "-2");
  EXPECT_EQ(PanelColor("Gate"), kMinus);
  Get<Gun>("Gun").Shoot(1.8f);
  Step(2);
  Get<Gun>("Gun").Shoot(1.8f);
  // The second bullet starts two steps after the first and meets the panel's face at 9.75 in its
  // tenth step, so twelve steps cover both hits.
  Step(12);
  EXPECT_EQ(RateText("Gate"), "+0");
  EXPECT_EQ(PanelColor("Gate"), kPlus);
  MoveTo("Member", Vec3(0, 0, 10));
  Step(2);
  // At -2 the gate would have made this 1.1. The member must get the value as the bullets left it,
  // not the one the scene began with.
  EXPECT_FLOAT_EQ(Interval("Member"), 1.0f);
  EXPECT_EQ(Find("Gate"), nullptr);
}

}  // namespace
}  // namespace stagetest

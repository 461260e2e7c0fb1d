// The game's own content read through the real loader and the app's registry: the main game
// scene, stage 0's map and every template load without a reported mistake, and they carry the
// names, tags, wiring and layout the gameplay code relies on.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <set>

#include "ContentFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/decor/AddFloating.h"
#include "framework/decor/AddRotation.h"
#include "framework/decor/PointerEventTrigger.h"
#include "framework/decor/StartEventTrigger.h"
#include "framework/effect/EffectManager.h"
#include "game/core/SerializeGameDef.h"
#include "game/data/StageTableJson.h"
#include "game/effects/PowerText.h"
#include "game/effects/PowerTextFor3d.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/BulletCollision.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/FireRate.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/FriendCollider.h"
#include "game/gameplay/Gun.h"
#include "game/gameplay/LevelupGate.h"
#include "game/gameplay/MainCamera.h"
#include "game/gameplay/Money.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Prism.h"
#include "game/gameplay/StartTapSwipeGuide.h"
#include "game/gameplay/TouchAction.h"
#include "game/maingame/MainGameSceneController.h"
#include "game/maingame/StageManager.h"
#include "game/ui/SettingWindow.h"

using contenttest::AuthoredFields;
using contenttest::ReadJson;
using ::testing::IsEmpty;

namespace {

// Length in seconds of the single frame that lets the members start in the gun test.
constexpr float kFixedStep = 0.02f;
// Members carry one gun child per level, named "Lv1" to "Lv10"; the loops below count from 1 for
// that reason.
constexpr int kGunLevels = 10;

// Whether `event` calls operation `method` of a component of type T on `target`.
template <class T, class EventT>
bool Calls(const EventT& event, const engine::SceneObject& target, const std::string& method) {
  // A call counts only when its target component still exists, sits on this very object (compared
  // by address, not by name), is a T, and the bound method has the given name. A button wired to
  // the same method on another object does not match.
  for (const engine::BoundCall& call : event.BoundCalls()) {
    const engine::Component* component = call.Target().Get();
    if (component && &component->Owner() == &target && dynamic_cast<const T*>(component) &&
        call.Method().name == method) {
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Loading

class ContentTest : public contenttest::ContentFixture {};

TEST_F(ContentTest, MainGameAndItsMapLoadWithoutAMistake) {
  // Loading and running are checked separately, so a failure tells whether the files or the
  // components' first frames caused it.
  ASSERT_TRUE(LoadMainGameWithMap());
  EXPECT_THAT(Mistakes(), IsEmpty());
  // A few frames start every component (blocks write their numbers, gates colour their panels,
  // prisms build their meshes, members pick their guns) with nothing to complain about.
  for (int i = 0; i < 5; ++i) runtime.RunFrame(1.0 / 60.0);
  EXPECT_THAT(Mistakes(), IsEmpty());
}

TEST_F(ContentTest, EveryTemplateBuildsAndStartsWithoutAMistake) {
  // The main scene and the resident settings come first, so that the templates start in
  // surroundings like those of the game.
  ASSERT_TRUE(LoadMainGame());
  BuildResidentSettingsAndEffects();
  std::vector<std::string> keys;
  for (const auto& entry : contenttest::fs::recursive_directory_iterator(contenttest::AssetsFolder())) {
    if (entry.path().extension() != ".prefab") continue;
    keys.push_back(contenttest::fs::relative(entry.path(), contenttest::AssetsFolder()).generic_string());
  }
  // Directory order is unspecified. Sorting gives each template the same place and the same turn
  // on every machine.
  std::sort(keys.begin(), keys.end());
  // A lower bound, so that a wrong or empty assets folder cannot let the test pass with nothing to
  // build.
  ASSERT_GE(keys.size(), 7u);
  engine::SceneObject& yard = engine::CreateObject("TemplateYard");
  yard.GetTransform().SetPosition(engine::Vec3(0.0f, -500.0f, 0.0f));  // away from the scene's own objects
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    // Clearing here ties a message to the template being built. Earlier copies stay in the yard
    // and keep running, however, so something they log late would show up under the current key.
    recorder.Clear();
    engine::SceneObject* copy = Place(keys[i], &yard);
    ASSERT_NE(copy, nullptr);
    // Copies stand 400 units apart along x: the third, with i = 2, is at x = 800. This replaces
    // the local placement the template brought along, so neighbours do not touch each other.
    copy->GetTransform().SetLocalPosition(engine::Vec3(400.0f * static_cast<float>(i), 0.0f, 0.0f));
    for (int frame = 0; frame < 3; ++frame) runtime.RunFrame(1.0 / 60.0);
    EXPECT_THAT(Mistakes(), IsEmpty());
  }
}

TEST_F(ContentTest, EveryRowOfTheStageTableNamesAShippedMap) {
  std::ifstream in(contenttest::AssetsFolder() / "GameData/stage_data.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const std::optional<std::vector<StageDataInfo>> rows = StageTableJson::Read(text.str(), error);
  ASSERT_TRUE(rows) << error;
  // An empty table would make the loop below pass without checking a single map.
  ASSERT_FALSE(rows->empty());
  for (const StageDataInfo& row : *rows) {
    // The address is a format pattern that takes the row's map id; fmt::runtime has it parsed when
    // the test runs instead of at compile time.
    const std::string key = fmt::format(fmt::runtime(StageManager::MapPrefabAddress), row.mapId);
    SCOPED_TRACE("stage " + std::to_string(row.stageId) + ": " + key);
    // The map is only loaded, not instantiated, which is enough to show that the key exists and
    // its contents are accepted.
    engine::AssetRequest<engine::Prefab> map = runtime.Assets().LoadNow<engine::Prefab>(key);
    EXPECT_TRUE(map.Result()) << map.Error();
  }
  EXPECT_THAT(Mistakes(), IsEmpty());
}

TEST_F(ContentTest, ResidentSceneRegistersTheConfettiEffect) {
  ASSERT_TRUE(LoadMainGame());
  BuildResidentSettingsAndEffects();
  // Checked before anything is played, so a complaint here belongs to building the resident
  // objects.
  EXPECT_THAT(Mistakes(), IsEmpty());
  Orvane::EffectManager* effects = Orvane::EffectManager::Instance();
  ASSERT_NE(effects, nullptr);
  ASSERT_TRUE(effects->IsExistResource("Confetti2D"));
  engine::SceneObject* copy = effects->Play("Confetti2D", engine::Vec3(1.0f, 2.0f, 3.0f));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->ActiveInHierarchy());
  auto* particles = copy->GetComponentInChildren<engine::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  EXPECT_TRUE(particles->IsPlaying());
  // The template itself stays put away, and played copies go again.
  EXPECT_FALSE(Find("EffectManager/Confetti2D")->ActiveSelf());
  // The raw pointer cannot tell when its object is gone, whereas the Ref turns false once the copy
  // is destroyed. RunUntil gives that at most 10 s of game time, or 600 frames.
  engine::Ref<engine::SceneObject> played(copy);
  ASSERT_TRUE(RunUntil([&] { return !played; }, 10.0)) << "a played confetti is never removed";
}

// ---------------------------------------------------------------------------------------------
// The main game scene's wiring

class MainGameSceneTest : public contenttest::ContentFixture {
 protected:
  // The scene is read twice: once into live objects, and once as plain JSON for authored fields
  // that components do not expose. A fatal failure here makes GoogleTest skip the test body, so
  // tests may use controllerObject unchecked.
  void SetUp() override {
    ASSERT_TRUE(LoadMainGame());
    scene = ReadJson("Scenes/MainGame.scene");
    // ReadJson does not throw; a missing or malformed file shows up as a discarded value, which
    // has to be caught before fields are looked up in it.
    ASSERT_FALSE(scene.is_discarded());
    controllerObject = Find("SceneController");
    ASSERT_NE(controllerObject, nullptr);
    ASSERT_NE(controllerObject->GetComponent<MainGameSceneController>(), nullptr);
  }

  nlohmann::json scene;
  // Not owned: the object belongs to the scene loaded by the fixture's runtime.
  engine::SceneObject* controllerObject = nullptr;
};

TEST_F(MainGameSceneTest, TheControllerIsGivenEverythingItDrives) {
  const nlohmann::json fields = AuthoredFields(scene, "SceneController", "MainGameSceneController");
  // Loading reported no mistake, so every reference written here resolved.
  for (const char* field : {"_ParentStage", "_TouchAction", "_Player", "_MainCamera"}) {
    SCOPED_TRACE(field);
    // The fields are const, and nlohmann's const operator[] requires the key to exist, so its
    // presence is asserted before it is read.
    ASSERT_TRUE(fields.contains(field));
    EXPECT_FALSE(fields[field]["ref"].is_null());
  }
  EXPECT_EQ(fields["_ParentStage"]["ref"], "Stage");
  EXPECT_NE(Find("Stage"), nullptr);
  EXPECT_THAT(Mistakes(), IsEmpty());
}

TEST_F(MainGameSceneTest, ThePlayerStartsWithItsFirstMemberBesideIt) {
  engine::SceneObject* leader = Find("Player");
  ASSERT_NE(leader, nullptr);
  Player* player = leader->GetComponent<Player>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetState(), Player::State::Idle);
  // The size is asserted because front() on an empty list is undefined.
  ASSERT_EQ(player->FriendList().size(), 1u);
  engine::SceneObject* first = player->FriendList().front().Get();
  ASSERT_NE(first, nullptr);
  // A child of the leader would be moved twice each step: by the leader and by its own chase.
  EXPECT_EQ(first->Parent(), nullptr);
  Friend* member = first->GetComponent<Friend>();
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->Level(), 1);
  // Only the ground position is compared; the height may differ between the leader and the member.
  EXPECT_NEAR(first->GetTransform().Position().x, leader->GetTransform().Position().x, 1e-4f);
  EXPECT_NEAR(first->GetTransform().Position().z, leader->GetTransform().Position().z, 1e-4f);

  const nlohmann::json fields = AuthoredFields(scene, "Player", "Player");
  // A missing field reads as 0 and so fails the lower bound, which means the speed has to be
  // written in the scene and cannot be left to a default.
  const float moveSpeed = fields.value("moveSpeed", 0.0f);
  EXPECT_GE(moveSpeed, 0.12f);
  EXPECT_LE(moveSpeed, 0.2f);
  ASSERT_TRUE(fields.contains("gunLocationListForMerge"));
  // Markers are counted from zero, so marker 2 is the third entry and a shorter list would leave
  // the merge row without a start.
  EXPECT_GE(fields["gunLocationListForMerge"].size(), 3u) << "the merge row starts at marker 2";
  for (const auto& marker : fields["gunLocationListForMerge"]) {
    // References are written as paths from a root object, the form Find() takes, so each marker
    // can be looked up as it stands.
    EXPECT_NE(Find(marker["ref"].get<std::string>()), nullptr) << marker.dump();
  }
  EXPECT_NE(Find("Player/Hand"), nullptr);
  EXPECT_TRUE(Find("Player/Hand")->ActiveSelf());
}

TEST_F(MainGameSceneTest, PowerTextsWaitSwitchedOff) {
  // Find() also reaches inactive objects, which these are until a text is shown. The screen text
  // draws through the canvas Text component and the one at the player through WorldText, so each
  // needs its own companion.
  engine::SceneObject* screen = Find("UICanvas/PowerText");
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->ActiveSelf());
  EXPECT_NE(screen->GetComponent<PowerText>(), nullptr);
  EXPECT_NE(screen->GetComponent<engine::Text>(), nullptr);
  engine::SceneObject* world = Find("Player/PowerTextFor3d");
  ASSERT_NE(world, nullptr);
  EXPECT_FALSE(world->ActiveSelf());
  EXPECT_NE(world->GetComponent<PowerTextFor3d>(), nullptr);
  EXPECT_NE(world->GetComponent<engine::WorldText>(), nullptr);
}

TEST_F(MainGameSceneTest, TheEndDisplayOffersARestartThatTheControllerHandles) {
  const nlohmann::json fields = AuthoredFields(scene, "Player", "Player");
  EXPECT_EQ(fields["gameOver"]["ref"], "UICanvas/GameOver");
  engine::SceneObject* gameOver = Find("UICanvas/GameOver");
  ASSERT_NE(gameOver, nullptr);
  EXPECT_FALSE(gameOver->ActiveSelf());
  std::vector<engine::Button*> restarts;
  // The argument is needed because the GameOver object is switched off, and its buttons with it.
  for (engine::Button* button : gameOver->GetComponentsInChildren<engine::Button>(true)) {
    if (Calls<MainGameSceneController>(button->onClick, *controllerObject, "OnRestart")) restarts.push_back(button);
  }
  // Exactly one, so that a lookup by name leads to the control that is really wired to the
  // controller.
  ASSERT_EQ(restarts.size(), 1u);
  // The bot and the scenario scripts look the control up by this name.
  EXPECT_NE(restarts.front()->Owner().Name().find("Restart"), std::string::npos);
}

TEST_F(MainGameSceneTest, TheSettingsButtonOpensTheSceneSettingsWindow) {
  int settingButtons = 0;
  // All buttons are searched, inactive ones included, and exactly one may open the settings. Where
  // it sits in the canvas is left free.
  for (engine::Button* button : All<engine::Button>()) {
    if (Calls<MainGameSceneController>(button->onClick, *controllerObject, "OnSettingButton")) ++settingButtons;
  }
  EXPECT_EQ(settingButtons, 1);
  EXPECT_NE(engine::FindObjectOfType<SettingWindow>(/*includeInactive=*/true), nullptr);
}

TEST_F(MainGameSceneTest, TheCameraLooksDownTheRunFromBehindAndAbove) {
  std::vector<engine::SceneObject*> tagged;
  for (MainCamera* camera : All<MainCamera>()) tagged.push_back(&camera->Owner());
  // With a second MainCamera it would be open which one the game looks through, so the count comes
  // before the checks on the camera itself.
  ASSERT_EQ(tagged.size(), 1u);
  engine::SceneObject& camera = *tagged.front();
  EXPECT_EQ(camera.Tag(), "MainCamera");
  ASSERT_NE(camera.GetComponent<engine::Camera>(), nullptr);
  EXPECT_EQ(engine::Camera::Main(), camera.GetComponent<engine::Camera>());
  const engine::Vec3 leader = Find("Player")->GetTransform().Position();
  const engine::Vec3 at = camera.GetTransform().Position();
  // The bounds are relative to the leader: with the leader at the origin, the camera must be below
  // z = -4, above y = 5 and within half a unit of x = 0.
  EXPECT_LT(at.z, leader.z - 4.0f);
  EXPECT_GT(at.y, leader.y + 5.0f);
  EXPECT_NEAR(at.x, leader.x, 0.5f);
  const engine::Vec3 forward = camera.GetTransform().Forward();
  // Forward is a unit vector, so the two bounds frame the tilt. Looking down at 45 degrees gives
  // about (0, -0.71, 0.71) and passes; looking level fails on y, and looking straight down fails
  // on z.
  EXPECT_GT(forward.z, 0.5f);
  EXPECT_LT(forward.y, -0.3f);
  // The squad stands in the lower half of the portrait picture, the road runs up the screen.
  const engine::Vec3 onScreen = camera.GetComponent<engine::Camera>()->WorldToScreenPoint(leader);
  // Screen y grows downwards, so the lower half has the larger values: the leader must appear
  // between y = 960 and y = 1728, and between x = 520 and x = 560.
  EXPECT_GT(onScreen.y, 1920.0f * 0.5f);
  EXPECT_LT(onScreen.y, 1920.0f * 0.9f);
  EXPECT_NEAR(onScreen.x, 540.0f, 20.0f);
  EXPECT_NE(engine::FindObjectOfType<engine::Light>(), nullptr);
}

TEST_F(MainGameSceneTest, TouchIsReadWithAPhoneSizedThresholdAndTheGuideGoesAtTheFirstTouch) {
  ASSERT_EQ(All<TouchAction>().size(), 1u);
  // The default of 0 lies outside the allowed range, so a scene that leaves the threshold out
  // fails as well.
  const float threshold = AuthoredFields(scene, "TouchAction", "TouchAction").value("swipeThreshold", 0.0f);
  EXPECT_GE(threshold, 10.0f);
  EXPECT_LE(threshold, 40.0f);

  std::vector<StartTapSwipeGuide*> guides = All<StartTapSwipeGuide>();
  ASSERT_EQ(guides.size(), 1u);
  engine::SceneObject& guide = guides.front()->Owner();
  engine::SceneObject* bar = Find("UICanvas/SwipeGuide/GuideBar");
  engine::SceneObject* finger = Find("UICanvas/SwipeGuide/GuideFinger");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(finger, nullptr);
  // Both parts must be visible first, or finding them inactive at the end would not show that the
  // touch hid them.
  EXPECT_TRUE(bar->ActiveInHierarchy());
  EXPECT_TRUE(finger->ActiveInHierarchy());
  // The guide's animation is started by the scene itself when it starts.
  std::vector<Orvane::StartEventTrigger*> starters = guide.GetComponents<Orvane::StartEventTrigger>();
  ASSERT_EQ(starters.size(), 1u);
  EXPECT_TRUE(Calls<StartTapSwipeGuide>(starters.front()->_OnStartEvent, guide, "Show"));
  // Hiding the guide also takes away the touch catcher under the bar.
  std::vector<Orvane::PointerEventTrigger*> catchers = bar->GetComponentsInChildren<Orvane::PointerEventTrigger>();
  ASSERT_EQ(catchers.size(), 1u);
  EXPECT_TRUE(Calls<StartTapSwipeGuide>(catchers.front()->_OnPointerDownEvent, guide, "Hide"));
  // Raising the event by hand takes the same wired path as a finger on the catcher, so this checks
  // what Hide does and not just that it is connected.
  catchers.front()->_OnPointerDownEvent.Invoke();
  EXPECT_FALSE(bar->ActiveInHierarchy());
  EXPECT_FALSE(finger->ActiveInHierarchy());
}

// ---------------------------------------------------------------------------------------------
// Members and their guns

// The members of the scene: the first member, the idle ones of the map, and a fresh template copy.
class MemberTest : public contenttest::ContentFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadMainGameWithMap());
    // The copy has no parent and gets a name of its own, so that a later Find("TemplateMember")
    // reaches it from the roots. It must be placed before the members are collected, or the list
    // would lack it.
    Place("Friend/Member.prefab")->SetName("TemplateMember");
    members = All<Friend>();
    // The loops over members prove nothing on a short list, so a map that lost its idle members
    // has to fail here.
    ASSERT_GE(members.size(), 10u);
  }
  std::vector<Friend*> members;
};

TEST_F(MemberTest, EveryMemberCarriesTenGunsEachWithItsCollider) {
  for (Friend* member : members) {
    SCOPED_TRACE(member->Owner().Path());
    // Direct children are compared as a set of names, so their order is free, but a missing one
    // and an unexpected one both fail. Eleven names are expected: the buff and ten guns.
    std::set<std::string> names;
    for (const auto& child : member->Owner().Children()) names.insert(child->Name());
    std::set<std::string> expected{"MagicBuffBlue"};
    for (int level = 1; level <= kGunLevels; ++level) expected.insert("Lv" + std::to_string(level));
    // Any other direct child would be switched off with the guns it is not.
    EXPECT_EQ(names, expected);
    engine::SceneObject* buff = member->Owner().FindChild("MagicBuffBlue");
    ASSERT_NE(buff, nullptr);
    EXPECT_NE(buff->GetComponent<engine::ParticleSystem>(), nullptr);
    for (int level = 1; level <= kGunLevels; ++level) {
      SCOPED_TRACE(level);
      engine::SceneObject* gun = member->Owner().FindChild("Lv" + std::to_string(level));
      ASSERT_NE(gun, nullptr);
      EXPECT_NE(gun->GetComponent<Gun>(), nullptr);
      // Fire-rate gates reach the member from the collider through exactly two parents.
      engine::SceneObject* collider = gun->FindChild("Collider");
      ASSERT_NE(collider, nullptr);
      EXPECT_EQ(collider->Tag(), "Friend");
      EXPECT_NE(collider->GetComponent<FriendCollider>(), nullptr);
      auto* box = collider->GetComponent<engine::BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->IsTrigger());
      // Recoil turns the gun about its own axes; a turned gun child would turn the model away.
      EXPECT_EQ(gun->GetTransform().LocalRotation(), engine::kIdentityRotation);
    }
  }
}

TEST_F(MemberTest, TheGunInHandMatchesTheLevelOnceStarted) {
  // A member switches to the gun of its level when it starts, so one frame has to pass before the
  // guns can be compared with the levels.
  runtime.RunFrame(kFixedStep);
  for (Friend* member : members) {
    SCOPED_TRACE(member->Owner().Path());
    ASSERT_NE(member->ActiveGun(), nullptr);
    EXPECT_EQ(member->ActiveGun()->Name(), "Lv" + std::to_string(member->Level()));
    int activeGuns = 0;
    for (const auto& child : member->Owner().Children()) {
      // rfind with position 0 can match only at the start, which makes it a prefix test. The buff
      // child is thereby left out of the count, whether it is active or not.
      if (child->Name().rfind("Lv", 0) == 0 && child->ActiveSelf()) ++activeGuns;
    }
    EXPECT_EQ(activeGuns, 1);
  }
}

TEST_F(MemberTest, TenGunLevelsShowTenClearlyDifferentColours) {
  engine::SceneObject* member = Find("TemplateMember");
  ASSERT_NE(member, nullptr);
  std::vector<engine::Color> colors;
  for (int level = 1; level <= kGunLevels; ++level) {
    // The vest is where the levels are told apart, so its path "Model/Vest" has to be the same
    // under each gun.
    engine::SceneObject* vest = member->FindChild("Lv" + std::to_string(level) + "/Model/Vest");
    ASSERT_NE(vest, nullptr) << level;
    colors.push_back(vest->GetComponent<engine::MeshRenderer>()->GetMaterial().GetColor());
  }
  for (std::size_t a = 0; a < colors.size(); ++a) {
    // Starting at a + 1 compares each pair once and never a colour with itself: 45 pairs for ten
    // levels.
    for (std::size_t b = a + 1; b < colors.size(); ++b) {
      // Straight-line distance between the red, green and blue values; alpha is left out. Colours
      // that differ by 0.1 in all three are about 0.17 apart and fail, while a difference of 0.3
      // in one channel is enough.
      const float distance = std::sqrt(std::pow(colors[a].r - colors[b].r, 2.0f) +
                                       std::pow(colors[a].g - colors[b].g, 2.0f) +
                                       std::pow(colors[a].b - colors[b].b, 2.0f));
      EXPECT_GT(distance, 0.2f) << "levels " << a + 1 << " and " << b + 1 << " look alike";
    }
  }
}

TEST_F(MemberTest, GunsFireTheBulletAndShellCaseTemplates) {
  // Which templates a gun fires is read from the file, since the wiring is checked by its authored
  // keys and not through the live component.
  const nlohmann::json member = ReadJson("Friend/Member.prefab");
  ASSERT_FALSE(member.is_discarded());
  int guns = 0;
  // The first object is the template's root, and only its direct children are searched. A gun
  // nested deeper would not be counted.
  for (const auto& child : member["objects"][0]["children"]) {
    for (const auto& component : child.value("components", nlohmann::json::array())) {
      if (component["type"] != "Gun") continue;
      ++guns;
      EXPECT_EQ(component["fields"]["bullet"]["prefab"], "Gun/Bullet.prefab");
      EXPECT_EQ(component["fields"]["shellCasePrefab"]["prefab"], "Gun/ShellCase.prefab");
      EXPECT_TRUE(component["fields"].contains("bulletShotLocate"));
    }
  }
  // Confirms that the loop met all ten guns; without it, a changed file layout could skip every
  // check above.
  EXPECT_EQ(guns, kGunLevels);

  // Both templates are also built, because a correct key alone does not show that they carry the
  // components that firing relies on.
  engine::SceneObject* bullet = Place("Gun/Bullet.prefab");
  ASSERT_NE(bullet, nullptr);
  EXPECT_NE(bullet->GetComponent<Bullet>(), nullptr);
  EXPECT_NE(bullet->GetComponent<BulletCollision>(), nullptr);
  // A bullet finds what it hits by ray; a collider of its own would only get in the way.
  EXPECT_EQ(bullet->GetComponent<engine::Collider>(), nullptr);
  engine::SceneObject* shell = Place("Gun/ShellCase.prefab");
  ASSERT_NE(shell, nullptr);
  ASSERT_NE(shell->GetComponent<engine::Rigidbody>(), nullptr);
  // Unlike the bullet, the shell case is moved by physics, so it needs both a body and a collider.
  EXPECT_NE(shell->GetComponent<engine::Collider>(), nullptr);
}

}  // namespace

/*
 * Registers inactive template objects with an effect manager, plays copies of them by name and
 * checks where the copies appear and when they vanish. The lifetime set on a template carries over
 * to its copies: positive values are seconds, zero means the next frame and negative means no end.
 * Copies whose removal matters are held through Ref, which turns false once the object is
 * destroyed, so a test can still ask about them afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/CoreFixture.h"
#include "engine/core/Ref.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/effect/EffectComponents.h"
#include "framework/effect/EffectManager.h"
#include "framework/effect/EffectResource.h"

using Orvane::EffectManager;
using Orvane::EffectResource;

namespace {

class EffectManagerTest : public CoreFixture {
 protected:
  EffectManagerTest() {
    // Copies take only registered components along.
    Orvane::RegisterEffectComponents(engine::ComponentRegistry::Shared());
    manager = Make("EffectManager").AddComponent<EffectManager>();
  }

  // An inactive effect template named `name` living `lifeTime` seconds once played.
  EffectResource* Template(const std::string& name, float lifeTime) {
    // The object's name is the key used for playing, since AddResource is given nothing but the
    // component.
    engine::SceneObject& object = Make(name);
    object.SetActive(false);
    auto* resource = object.AddComponent<EffectResource>();
    resource->SetLifeTime(lifeTime);
    return resource;
  }

  void RunSeconds(double seconds, double step = 0.25) {
    // The small margin guards against rounding in the sum: ten steps of 0.1 add up to slightly
    // less than 1 and would otherwise run an eleventh frame.
    for (double t = 0; t < seconds - 1e-9; t += step) Frame(step);
  }

  EffectManager* manager = nullptr;
};

TEST_F(EffectManagerTest, APlayedCopyAppearsAtThePositionAndGoesWhenItsLifetimeEnds) {
  EffectResource* spark = Template("Spark", 2.0f);
  manager->AddResource(spark);
  ASSERT_TRUE(manager->IsExistResource("Spark"));

  engine::Ref<engine::SceneObject> copy(manager->Play("Spark", engine::Vec3(1, 2, 3)));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.Get(), &spark->Owner());
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_FALSE(spark->Owner().ActiveSelf()) << "the template stays inactive";
  EXPECT_EQ(copy->GetTransform().Position(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(copy->Parent(), nullptr) << "without a root effect the copy is at the top level";
  ASSERT_NE(copy->GetComponent<EffectResource>(), nullptr);

  // 7 frames of 0.25 s stay below the lifetime of 2 s; two more bring the copy to 2.25 s, past its
  // end.
  RunSeconds(1.75);
  EXPECT_TRUE(copy);
  RunSeconds(0.5);
  EXPECT_FALSE(copy);
  EXPECT_TRUE(spark->IsLive()) << "only the copy is removed";
}

TEST_F(EffectManagerTest, ANegativeLifetimeKeepsTheCopyAndTheOneArgumentFormPlaysAtTheOrigin) {
  manager->AddResource(Template("Aura", -1.0f));
  engine::Ref<engine::SceneObject> copy(manager->Play("Aura"));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetTransform().Position(), engine::Vec3(0.0f));
  RunSeconds(60, 1.0);
  EXPECT_TRUE(copy);
}

TEST_F(EffectManagerTest, ZeroLifetimeRemovesTheCopyOnTheNextFrame) {
  manager->AddResource(Template("Flash", 0.0f));
  engine::Ref<engine::SceneObject> copy(manager->Play("Flash", engine::Vec3(0, 1, 0)));
  ASSERT_TRUE(copy);
  Frame();
  EXPECT_FALSE(copy);
}

TEST_F(EffectManagerTest, CopiesGoUnderTheRootEffectKeepingTheirWorldPosition) {
  engine::SceneObject& root = Make("Effects");
  root.GetTransform().SetPosition(engine::Vec3(10, 0, 0));
  manager->SetRootEffect(&root);
  manager->AddResource(Template("Spark", -1.0f));

  engine::SceneObject* copy = manager->Play("Spark", engine::Vec3(1, 2, 3));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), &root);
  EXPECT_EQ(copy->GetTransform().Position(), engine::Vec3(1, 2, 3));
  // The root sits at x = 10, so world x = 1 becomes 1 - 10 = -9 locally.
  EXPECT_EQ(copy->GetTransform().LocalPosition(), engine::Vec3(-9, 2, 3));
}

TEST_F(EffectManagerTest, ADuplicateNameIsRefusedWithAWarningAndTheFirstStays) {
  manager->AddResource(Template("Spark", -1.0f));
  engine::LogRecorder recorder;
  // The two templates differ in lifetime, so the frame run later shows which one was played: a
  // copy of the second would vanish.
  manager->AddResource(Template("Spark", 0.0f));
  EXPECT_EQ(recorder.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{"[EffectManager] 同名のリソースがEffectManagerに登録されています name:Spark"});
  EXPECT_EQ(manager->Resources().size(), 1u);

  engine::Ref<engine::SceneObject> copy(manager->Play("Spark"));
  Frame();
  EXPECT_TRUE(copy) << "the first registration's lifetime (never) applies";
}

TEST_F(EffectManagerTest, UnknownAndDeletedNamesPlayNothingSilently) {
  manager->AddResource(Template("Spark", -1.0f));
  manager->AddResource(Template("Smoke", -1.0f));
  engine::LogRecorder recorder;
  EXPECT_EQ(manager->Play("spark"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(manager->Play("Missing", engine::Vec3(1)), nullptr);

  manager->DeleteResource("Spark");
  manager->DeleteResource("NeverThere");
  EXPECT_FALSE(manager->IsExistResource("Spark"));
  EXPECT_EQ(manager->Play("Spark"), nullptr);
  EXPECT_TRUE(manager->IsExistResource("Smoke"));
  EXPECT_NE(manager->Play("Smoke"), nullptr);
  // No level is filtered here, so even an info line would fail the test.
  EXPECT_TRUE(recorder.Lines().empty());
}

TEST_F(EffectManagerTest, ADestroyedTemplateIsNoLongerPlayed) {
  EffectResource* spark = Template("Spark", -1.0f);
  manager->AddResource(spark);
  // DeleteResource is not called; the manager has to notice that the template is gone, with no
  // frame in between.
  engine::Destroy(spark->Owner());
  EXPECT_FALSE(manager->IsExistResource("Spark"));
  EXPECT_EQ(manager->Play("Spark"), nullptr);
}

TEST_F(EffectManagerTest, ACopyIsStillRemovedWhenTheManagerGoesInactive) {
  manager->AddResource(Template("Spark", 1.0f));
  engine::Ref<engine::SceneObject> copy(manager->Play("Spark"));
  manager->Owner().SetActive(false);
  // Five frames make 1.25 s, past the lifetime of 1 s, so the countdown must not depend on the
  // manager being active.
  RunSeconds(1.25);
  EXPECT_FALSE(copy);
}

}  // namespace

/*
 * Checks that EffectUtility::PlayConfetti() finds the effect named "Confetti2D" through the
 * scene's EffectManager and returns an active copy at the origin. AddTemplate() registers inactive
 * objects as effect resources, and the tests call PlayConfetti() with no manager, with the wrong
 * effect and with the right one.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreFixture.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/effect/EffectComponents.h"
#include "framework/effect/EffectManager.h"
#include "game/effects/EffectUtility.h"

namespace {

class EffectUtilityTest : public CoreFixture {
 protected:
  EffectUtilityTest() { Orvane::RegisterEffectComponents(engine::ComponentRegistry::Shared()); }

  void AddTemplate(Orvane::EffectManager& manager, const std::string& name) {
    engine::SceneObject& object = Make(name);
    // The template is inactive, so the later check that the copy is active shows that playing
    // switched it on.
    object.SetActive(false);
    manager.AddResource(object.AddComponent<Orvane::EffectResource>());
  }
};

TEST_F(EffectUtilityTest, PlayConfettiPlaysTheConfetti2DEffectOnly) {
  auto* manager = Make("EffectManager").AddComponent<Orvane::EffectManager>();
  // A similar name registered first shows that the lookup wants the full name, not a prefix.
  AddTemplate(*manager, "Confetti");
  EXPECT_EQ(EffectUtility::PlayConfetti(), nullptr) << "no \"Confetti2D\" registered yet";

  AddTemplate(*manager, "Confetti2D");
  engine::SceneObject* copy = EffectUtility::PlayConfetti();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Confetti2D");
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_EQ(copy->GetTransform().Position(), engine::Vec3(0.0f));
}

// Without a manager in the scene the call returns null, which callers have to expect.
TEST_F(EffectUtilityTest, PlayConfettiWithoutAManagerPlaysNothing) { EXPECT_EQ(EffectUtility::PlayConfetti(), nullptr); }

}  // namespace

/*
 * Fills an empty registry with the engine's SDK components and the game's service components, then
 * looks them up the way scene data does, by type name. The field lists are compared as well, since
 * scene files refer to fields by these exact names.
 */
#include <gmock/gmock.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/sdk/AttributionSettings.h"
#include "engine/sdk/SdkRegistration.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"
#include "game/services/FirebaseController.h"
#include "game/services/ServiceRegistration.h"

namespace {

// Keeps the order of registration, which matters because ElementsAre compares order and number as
// well as the names.
std::vector<std::string> FieldNames(const engine::ComponentTypeInfo& type) {
  std::vector<std::string> names;
  for (const auto& field : type.Fields()) names.push_back(field->name);
  return names;
}

TEST(ServiceRegistration, SceneDataCanNameTheAdaptersAndTheAttributionSettings) {
  engine::ComponentRegistry registry;
  engine::RegisterSdkComponents(registry);
  RegisterServiceComponents(registry);
  ASSERT_TRUE(registry.Find("AppLovinMaxController"));
  ASSERT_TRUE(registry.Find("FirebaseController"));
  // The lookup by name and the lookup by C++ type must lead to the same entry.
  EXPECT_EQ(registry.Find("AppLovinMaxController"), registry.Find<AppLovinMaxController>());
  EXPECT_EQ(registry.Find("FirebaseController"), registry.Find<FirebaseController>());
  ASSERT_TRUE(registry.Find("AdjustController"));
  EXPECT_THAT(FieldNames(*registry.Find("AdjustController")), ::testing::ElementsAre("_Adjust"));
  ASSERT_TRUE(registry.Find("AttributionSettings"));
  EXPECT_THAT(FieldNames(*registry.Find("AttributionSettings")),
              ::testing::ElementsAre("appToken", "logLevel", "environment"));
  EXPECT_TRUE(registry.FindEnum(typeid(engine::AttributionLogLevel)));
}

}  // namespace

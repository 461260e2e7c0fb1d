/*
 * Makes the attribution settings usable by name: Describe ties field names to members, and
 * RegisterSdkComponents gives the registry the two enums and then the component itself.
 */
#include "engine/sdk/SdkRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/sdk/AttributionSettings.h"

namespace engine {

void AttributionSettings::Describe(ComponentType<AttributionSettings>& type) {
  // The quoted names are separate from the member names, so a member can be renamed here without
  // changing the name its field is registered under.
  type.Field("appToken", &AttributionSettings::m_appToken)
      .Field("logLevel", &AttributionSettings::m_logLevel)
      .Field("environment", &AttributionSettings::m_environment);
}

void RegisterSdkComponents(ComponentRegistry& registry) {
  // Names are paired with enumerators one by one, not by position, so reordering the enum does no
  // harm, but a new level needs its own entry here.
  registry.Enum<AttributionLogLevel>("AttributionLogLevel", {{"Verbose", AttributionLogLevel::Verbose},
                                                             {"Debug", AttributionLogLevel::Debug},
                                                             {"Info", AttributionLogLevel::Info},
                                                             {"Warn", AttributionLogLevel::Warn},
                                                             {"Error", AttributionLogLevel::Error},
                                                             {"Assert", AttributionLogLevel::Assert},
                                                             {"Suppress", AttributionLogLevel::Suppress}});
  registry.Enum<AttributionEnvironment>(
      "AttributionEnvironment",
      {{"Sandbox", AttributionEnvironment::Sandbox}, {"Production", AttributionEnvironment::Production}});
  registry.Register<AttributionSettings>("AttributionSettings");
}

}  // namespace engine

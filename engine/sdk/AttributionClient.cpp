/*
 * Gives the lowercase name of an attribution environment; anything but Production reads as
 * "sandbox".
 */
#include "engine/sdk/AttributionClient.h"

namespace engine {

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
  return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

}  // namespace engine

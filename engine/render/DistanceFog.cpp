/*
 * Overlays the component's fog on a copy of the settings, keeping the other fields.
 */
#include "engine/render/DistanceFog.h"

namespace engine {

RenderSettings DistanceFog::AppliedTo(RenderSettings settings) const {
  settings.fogEnabled = true;
  settings.fogColor = color;
  settings.fogStart = start;
  settings.fogEnd = end;
  return settings;
}

}  // namespace engine

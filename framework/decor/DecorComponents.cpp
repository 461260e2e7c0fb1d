/*
 * Ties the decorative component types to the name strings by which scene data refers to them.
 */
#include "framework/decor/DecorComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/decor/AddFloating.h"
#include "framework/decor/AddRotation.h"
#include "framework/decor/Billboard.h"
#include "framework/decor/CollisionEventTrigger.h"
#include "framework/decor/MaterialUVScroll.h"
#include "framework/decor/PointerEventTrigger.h"
#include "framework/decor/StartEventTrigger.h"
#include "framework/decor/TouchPointerLink.h"

namespace Orvane {

void RegisterDecorComponents(engine::ComponentRegistry& registry) {
  // Each string matches its class name but is written out by hand, so renaming a class leaves it
  // unchanged, while editing a string breaks scene data that still uses the old one.
  registry.Register<AddFloating>("AddFloating");
  registry.Register<AddRotation>("AddRotation");
  registry.Register<Billboard>("Billboard");
  registry.Register<MaterialUVScroll>("MaterialUVScroll");
  registry.Register<TouchPointerLink>("TouchPointerLink");
  registry.Register<PointerEventTrigger>("PointerEventTrigger");
  registry.Register<CollisionEventTrigger>("CollisionEventTrigger");
  registry.Register<StartEventTrigger>("StartEventTrigger");
}

}  // namespace Orvane

/*
 * Collects the transforms of an object's direct children, without descending further.
 */
#include "framework/core/ChildLookup.h"

namespace Orvane {

std::vector<engine::Transform*> SceneObjectExtension::GetChildren(const engine::SceneObject& self,
                                                                  bool isIncludeInactive) {
  std::vector<engine::Transform*> children;
  for (const auto& child : self.Children()) {
    // Children that are no longer live are skipped even when inactive ones are wanted.
    if (!child->IsLive() || (!isIncludeInactive && !child->ActiveSelf())) continue;
    children.push_back(&child->GetTransform());
  }
  return children;
}

}  // namespace Orvane

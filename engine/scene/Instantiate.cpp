/*
 * Creates live copies of prefabs and of existing objects in one shared order: suspend the
 * lifecycle, build the tree, place its root if asked, fill the fields, then let the hooks run.
 * Prefabs go through DocumentBuilder and live objects through ObjectCopier. The overloads taking a
 * prefab field first fetch its loaded template and then call the plain prefab ones. Standard
 * exceptions are logged here and do not reach the caller.
 */
#include "engine/scene/Instantiate.h"

#include <exception>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/DocumentBuilder.h"
#include "engine/scene/LifecycleSuspension.h"
#include "engine/scene/ObjectCopier.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/PrefabRef.h"

namespace engine {
namespace {

// Builds a template with its hooks held back; `place` runs on the root before the hooks.
template <class Place>
SceneObject* BuildFromTemplate(const Prefab& prefab, SceneObject* parent, Place&& place) {
  SceneObject* root = nullptr;
  try {
    // Declared before the builder and inside the try block, so it ends after the builder is gone,
    // and hooks released by it have run before the liveness check at the end.
    LifecycleSuspension suspension(Runtime::Current().GetLifecycle());
    DocumentBuilder builder;
    root = builder.BuildPrefab(prefab, parent);
    if (!root) {
      Log::Error("[Instantiate] the prefab \"{0}\" could not be built", prefab.Key());
      return nullptr;
    }
    place(*root);
    builder.ApplyFields();
  } catch (const std::exception& failure) {
    Log::Error("[Instantiate] the prefab \"{0}\" could not be built: {1}", prefab.Key(), failure.what());
  }
  // A creation hook may have destroyed the copy.
  return root && root->IsLive() ? root : nullptr;
}

const Prefab* TemplateOf(const PrefabRef& prefab) {
  if (!prefab.IsSet()) {
    Log::Error("[Instantiate] the prefab field \"{0}\" holds no loaded template", prefab.key);
  }
  return prefab.Get();
}

}  // namespace

SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent) {
  return BuildFromTemplate(prefab, parent, [](SceneObject&) {});
}

SceneObject* Instantiate(const Prefab& prefab, Vec3 worldPosition, Quat worldRotation, SceneObject* parent) {
  // The callable runs before BuildFromTemplate returns, so capturing by reference is enough. It
  // leaves the scale to the template.
  return BuildFromTemplate(prefab, parent, [&](SceneObject& root) {
    root.GetTransform().SetPosition(worldPosition);
    root.GetTransform().SetRotation(worldRotation);
  });
}

SceneObject* Instantiate(const PrefabRef& prefab, SceneObject* parent) {
  const Prefab* loaded = TemplateOf(prefab);
  return loaded ? Instantiate(*loaded, parent) : nullptr;
}

SceneObject* Instantiate(const PrefabRef& prefab, Vec3 worldPosition, Quat worldRotation,
                         SceneObject* parent) {
  const Prefab* loaded = TemplateOf(prefab);
  return loaded ? Instantiate(*loaded, worldPosition, worldRotation, parent) : nullptr;
}

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent, bool keepWorldPlacement) {
  if (!original.IsLive()) {
    Log::Error("[Instantiate] cannot copy \"{0}\": it has been destroyed", original.Name());
    return nullptr;
  }
  SceneObject* copy = nullptr;
  try {
    LifecycleSuspension suspension(Runtime::Current().GetLifecycle());
    ObjectCopier copier(SceneAssets::Registry());
    copy = copier.CopyTree(original, parent);
    // CopyTree has already given the copy the original's local placement; this replaces it with
    // one worked out from the original's world values.
    if (keepWorldPlacement) {
      const Transform& from = original.GetTransform();
      Transform& to = copy->GetTransform();
      to.SetPosition(from.Position());
      to.SetRotation(from.Rotation());
      const Vec3 parentScale = parent ? parent->GetTransform().LossyScale() : Vec3(1.0f);
      const Vec3 worldScale = from.LossyScale();
      // Local scale is world scale divided by the parent's, axis by axis: 6 under a parent of 2
      // gives 3. Where the parent's is 0 the world value is kept, as dividing would give infinity
      // or NaN.
      auto part = [](float value, float by) { return by == 0.0f ? value : value / by; };
      to.SetLocalScale(Vec3(part(worldScale.x, parentScale.x), part(worldScale.y, parentScale.y),
                            part(worldScale.z, parentScale.z)));
    }
    copier.CopyFields();
  } catch (const std::exception& failure) {
    Log::Error("[Instantiate] \"{0}\" could not be copied: {1}", original.Path(), failure.what());
  }
  return copy && copy->IsLive() ? copy : nullptr;
}

}  // namespace engine

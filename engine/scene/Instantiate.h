#pragma once

#include "engine/core/Math.h"

namespace engine {

class Prefab;
struct PrefabRef;
class SceneObject;

// Copies of templates and of live objects. A copy goes under `parent`, or at the root of the
// active scene (of the scene being built, inside a scene builder). All fields and references are
// set before any creation hook runs; an active copy's Awake/OnEnable have run when these return
// (unless an outer loader has suspended the lifecycle: then they run when it resumes).

// A copy of a template keeping the template root's local placement under `parent`; nullptr
// (after logging) when it cannot be built.
SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
// A copy of a template placed at a world position and rotation.
SceneObject* Instantiate(const Prefab& prefab, Vec3 worldPosition, Quat worldRotation,
                         SceneObject* parent = nullptr);
// The same through a prefab field; nullptr (after logging) when the field holds no template.
SceneObject* Instantiate(const PrefabRef& prefab, SceneObject* parent = nullptr);
SceneObject* Instantiate(const PrefabRef& prefab, Vec3 worldPosition, Quat worldRotation,
                         SceneObject* parent = nullptr);

// A copy of a live object and its subtree: name, tag, active flags, placement and every
// registered component with its registered fields. References to objects and components inside
// the copied subtree go to their copies; references outside stay. Components of unregistered
// types are left out with a warning. With keepWorldPlacement the copy keeps the original's world
// placement, else its local one under the new parent.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                         bool keepWorldPlacement = false);

}  // namespace engine

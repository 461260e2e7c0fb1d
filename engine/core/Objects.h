#pragma once

#include <string>

namespace engine {

class Component;
class SceneObject;

// A new, active, empty object at the root of the active scene, or under `parent`.
SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
// Makes the object and its subtree inert now (hooks stop, handles test false); freed at the end
// of the frame. Destroying what is already destroyed does nothing.
void Destroy(SceneObject& object);
void Destroy(Component& component);
// Null-tolerant forms.
void Destroy(SceneObject* object);
void Destroy(Component* component);

}  // namespace engine

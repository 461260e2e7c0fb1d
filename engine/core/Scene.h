#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/RootList.h"

namespace engine {

class SceneObject;

// A loaded (or loading, or unloading) scene: a name and its root objects, in the order they
// became roots (object searches and listings follow it). Scenes load additively beside each
// other; one of them is the active scene, where new objects go.
class Scene : public Object {
 public:
  enum class State { Loading, Loaded, Unloading };

  explicit Scene(std::string name);
  ~Scene() override;

  const std::string& Name() const { return m_name; }
  State GetState() const { return m_state; }
  bool IsLoaded() const { return m_state == State::Loaded && IsLive(); }
  const RootList& RootObjects() const { return m_roots; }

  // Internal: used by the runtime.
  void SetState(State state) { m_state = state; }
  // Adds a root after the others.
  void AttachRoot(std::unique_ptr<SceneObject> root);
  // Takes a root out in constant time; the others keep their order.
  std::unique_ptr<SceneObject> DetachRoot(SceneObject& root);
  void MarkUnloaded() { MarkDead(); }

 private:
  std::string m_name;
  State m_state = State::Loading;
  RootList m_roots;
};

// What code holds to refer to a scene: tests false once the scene has been unloaded.
using SceneHandle = Ref<Scene>;

}  // namespace engine

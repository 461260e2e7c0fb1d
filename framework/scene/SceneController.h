#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "framework/scene/SceneChangeEffector.h"

namespace Orvane {

// Base of the one controller component of each scene. The scene manager registers it at creation
// and takes it through initialise, build, activate, then terminate or reset at scene changes.
class SceneController : public engine::Component {
 public:
  SceneChangeEffector* ChangeEffectorIn() const { return m_changeEffectorIn.get(); }
  SceneChangeEffector* ChangeEffectorOut() const { return m_changeEffectorOut.get(); }

  bool IsInitialized() const { return isInitialized; }
  bool IsBuildComplete() const { return isBuildComplete; }
  virtual bool IsBuilding() const { return isBuilding; }

  // Calls OnInitialize, then clears the build flags.
  void Initialize();
  // Starts the build unless built or building.
  void Build();
  // Called by the subclass when its build is finished.
  void EndBuild() { isBuilding = false; }
  // Marks the build complete, then calls OnActive.
  void Active();
  // The scene is about to be unloaded.
  void Terminate() { OnTerminate(); }
  // The scene stays loaded across a scene change.
  void Reset() { OnReset(); }

  void SetChangeEffectorIn(std::optional<engine::Task> effect);
  void SetChangeEffectorOut(std::optional<engine::Task> effect);
  void BeginChangeEffectorIn();
  void BeginChangeEffectorOut();
  bool IsEndChangeEffectorIn() const;
  bool IsEndChangeEffectorOut() const;
  // The name of the scene that holds this controller.
  std::string GetSceneName() const;

  // Engine hooks: registration then OnAwake at creation; OnUpdate every frame from creation on.
  void Awake() override;
  void Update() override { OnUpdate(); }

 protected:
  virtual void OnAwake() {}
  virtual void OnInitialize() {}
  virtual void OnBuild() {}
  virtual void OnActive() {}
  virtual void OnUpdate() {}
  virtual void OnTerminate() {}
  virtual void OnReset() {}

 private:
  std::unique_ptr<SceneChangeEffector> m_changeEffectorIn;
  std::unique_ptr<SceneChangeEffector> m_changeEffectorOut;
  bool isInitialized = false;
  bool isBuildComplete = false;
  bool isBuilding = false;
};

}  // namespace Orvane

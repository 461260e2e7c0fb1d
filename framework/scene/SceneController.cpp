/*
 * Carries one scene's controller from creation to activation by setting flags around the subclass
 * hooks. Awake hands the controller to the scene manager, and the calls after that must come as
 * Initialize, Build, Active, because Initialize clears the flags that Build and Active set. The
 * two change effectors are optional, and a missing one counts as finished.
 */
#include "framework/scene/SceneController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/scene/SceneManager.h"

namespace Orvane {

void SceneController::Initialize() {
  OnInitialize();
  isInitialized = true;
  isBuildComplete = false;
  isBuilding = false;
}

void SceneController::Build() {
  // Unless a subclass overrides IsBuilding, OnBuild has to lead to EndBuild: isBuilding stays true
  // until then, and the scene change waits on it.
  if (isBuildComplete || IsBuilding()) return;
  isBuilding = true;
  OnBuild();
}

void SceneController::Active() {
  isBuildComplete = true;
  OnActive();
}

void SceneController::SetChangeEffectorIn(std::optional<engine::Task> effect) {
  m_changeEffectorIn = std::make_unique<SceneChangeEffector>();
  m_changeEffectorIn->Initialize(std::move(effect));
}

void SceneController::SetChangeEffectorOut(std::optional<engine::Task> effect) {
  m_changeEffectorOut = std::make_unique<SceneChangeEffector>();
  m_changeEffectorOut->Initialize(std::move(effect));
}

void SceneController::BeginChangeEffectorIn() {
  if (m_changeEffectorIn) m_changeEffectorIn->Begin();
}

void SceneController::BeginChangeEffectorOut() {
  if (m_changeEffectorOut) m_changeEffectorOut->Begin();
}

bool SceneController::IsEndChangeEffectorIn() const { return !m_changeEffectorIn || m_changeEffectorIn->IsComplate(); }

bool SceneController::IsEndChangeEffectorOut() const {
  return !m_changeEffectorOut || m_changeEffectorOut->IsComplate();
}

std::string SceneController::GetSceneName() const {
  const engine::Scene* scene = Owner().GetScene();
  return scene ? scene->Name() : std::string();
}

void SceneController::Awake() {
  if (SceneManager* manager = SceneManager::Instance()) manager->RegistSceneController(this);
  OnAwake();
}

}  // namespace Orvane

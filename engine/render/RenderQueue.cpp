#include "engine/render/RenderQueue.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/render/Camera.h"
#include "engine/render/DistanceFog.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"

namespace engine {
namespace {

void Gather(RenderQueue& queue, Camera*& firstCamera, Component& component) {
  // Cheapest tests first: most components are renderers.
  if (auto* renderer = dynamic_cast<MeshRenderer*>(&component)) {
    if (!renderer->GetMesh()) return;
    const auto& material = renderer->SharedMaterial();
    (material->IsTransparent() ? queue.transparent : queue.opaque).push_back(renderer);
    if (renderer->CastBlobShadow()) queue.shadowCasters.push_back(renderer);
  } else if (auto* text = dynamic_cast<WorldText*>(&component)) {
    if (!text->Text().empty()) queue.texts.push_back(text);
  } else if (auto* particles = dynamic_cast<ParticleSystem*>(&component)) {
    if (particles->ParticleCount() > 0) queue.particles.push_back(particles);
  } else if (auto* camera = dynamic_cast<Camera*>(&component)) {
    if (!firstCamera) firstCamera = camera;
    if (!queue.camera && camera->Owner().CompareTag("MainCamera")) queue.camera = camera;
  } else if (auto* light = dynamic_cast<Light*>(&component)) {
    if (!queue.light) queue.light = light;
  } else if (auto* fog = dynamic_cast<DistanceFog*>(&component)) {
    if (!queue.fog) queue.fog = fog;
  }
}

}  // namespace

RenderQueue RenderQueue::Collect() {
  RenderQueue queue;
  if (!Runtime::HasCurrent()) return queue;
  Camera* firstCamera = nullptr;
  // VisitObjects only enters active subtrees, so every object seen is active in the hierarchy.
  VisitObjects(
      [&](SceneObject& object) {
        for (const auto& component : object.Components()) {
          if (component->IsLive() && component->IsEnabled()) Gather(queue, firstCamera, *component);
        }
        return true;
      },
      false);
  if (!queue.camera) queue.camera = firstCamera;
  return queue;
}

namespace {

// Orders renderers by the distance of their bounds' centre from the eye; stable for equal ones.
void SortByDistance(std::vector<MeshRenderer*>& renderers, const Vec3& eye, bool farthestFirst) {
  std::vector<std::pair<float, MeshRenderer*>> keyed;
  keyed.reserve(renderers.size());
  for (MeshRenderer* renderer : renderers) {
    const Vec3 offset = renderer->WorldBounds().center - eye;
    keyed.emplace_back(glm::dot(offset, offset), renderer);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [farthestFirst](const auto& a, const auto& b) {
    return farthestFirst ? a.first > b.first : a.first < b.first;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) renderers[i] = keyed[i].second;
}

}  // namespace

void RenderQueue::SortTransparent(const Vec3& eye) { SortByDistance(transparent, eye, true); }

void RenderQueue::SortOpaque(const Vec3& eye) { SortByDistance(opaque, eye, false); }

}  // namespace engine

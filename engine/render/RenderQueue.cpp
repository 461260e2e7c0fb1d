#include "engine/render/RenderQueue.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/render/Bounds.h"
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

// Orders renderers by a distance from the eye; stable for equal ones.
template <typename DistanceOf>
void SortBy(std::vector<MeshRenderer*>& renderers, DistanceOf distanceOf, bool farthestFirst) {
  std::vector<std::pair<float, MeshRenderer*>> keyed;
  keyed.reserve(renderers.size());
  for (MeshRenderer* renderer : renderers) keyed.emplace_back(distanceOf(renderer->WorldBounds()), renderer);
  std::stable_sort(keyed.begin(), keyed.end(), [farthestFirst](const auto& a, const auto& b) {
    return farthestFirst ? a.first > b.first : a.first < b.first;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) renderers[i] = keyed[i].second;
}

}  // namespace

void RenderQueue::SortTransparent(const Vec3& eye) {
  const auto toCentre = [&eye](const Bounds& bounds) { return glm::distance(bounds.center, eye); };
  SortBy(transparent, toCentre, true);
}

void RenderQueue::SortOpaque(const Vec3& eye) {
  // By the far side of the bounds: a ground plane whose centre is near the eye still lies behind
  // what stands on it, and drawn last its hidden pixels fail the depth test unshaded.
  const auto toFarSide = [&eye](const Bounds& bounds) {
    return glm::distance(bounds.center, eye) + glm::length(bounds.extents);
  };
  SortBy(opaque, toFarSide, false);
}

}  // namespace engine

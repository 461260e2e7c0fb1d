#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class ComponentType;
class Mesh;
}  // namespace engine

// A decorative prism whose mesh is built in code: an n-sided prism of circumradius 1 around the
// local z axis, depth 1, every face with vertices of its own so that it is shaded flat. The mesh
// is drawn by the object's renderer and collided with through its mesh collider.
class Prism : public engine::Component {
 public:
  // Number of sides; 3 or more gives a closed solid, 2 only the side faces.
  std::int32_t n = 6;

  // Builds the mesh of an n-sided prism: 6n vertices, 12n − 12 triangle indices; nullptr when n
  // is below 2 or beyond kMaxSides.
  static std::shared_ptr<engine::Mesh> BuildMesh(int sides);

  // At creation: builds the mesh and hands it to the renderer and the collider. Done at creation
  // rather than before the first frame because the collider joins the physics world as soon as
  // it is created, and must not join it without a shape.
  void Awake() override;

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<Prism>& type);

  // More sides than this is taken for a data mistake rather than a rounder prism.
  static constexpr int kMaxSides = 4096;
};

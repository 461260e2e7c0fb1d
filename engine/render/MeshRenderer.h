#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

template <class T>
class ComponentType;

// Draws a mesh with a material at its object's world placement, while enabled on an active
// object. Each renderer starts with a material instance of its own, so changing one renderer's
// colour never changes another's; SetSharedMaterial shares one material on purpose.
//
// Scene data sets the authored values (mesh name, colours, texture, flags); they are applied
// to the mesh and material the first time either is used, so code that changes the material
// later always wins over them.
class MeshRenderer : public Component {
 public:
  MeshRenderer();

  // The mesh drawn (shared: the game may keep changing a code-built mesh). Null draws nothing.
  const std::shared_ptr<const Mesh>& GetMesh() const;
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  // Uses a built-in shape ("Cube", "Plane", "Sphere", "Cylinder", "Capsule", "Quad"); an unknown
  // name is refused with an error naming the object and the name. Returns whether it was taken.
  bool SetMeshName(std::string_view name);
  // The built-in shape's name, or the code-built mesh's name.
  std::string MeshName() const;

  // This renderer's own material. When the material is currently shared, a private copy is made
  // first (so the change stays on this renderer).
  Material& GetMaterial();
  // The material as it is, shared or not; changes through it reach every renderer sharing it.
  const std::shared_ptr<Material>& SharedMaterial() const;
  // Shares `material` (null is ignored).
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Whether SharedMaterial() is this renderer's own instance.
  bool OwnsMaterial() const { return m_ownsMaterial; }

  // A soft dark quad on the ground plane under the object.
  bool CastBlobShadow() const { return m_castBlobShadow; }
  void SetCastBlobShadow(bool cast) { m_castBlobShadow = cast; }

  // World placement matrix and world-space bounds of the mesh (cached until the object or an
  // ancestor moves, or the mesh changes).
  const Mat4& WorldMatrix() const;
  Bounds WorldBounds() const;

  // At creation: applies the authored values (if nothing used the renderer before).
  void Awake() override;

  // The fields scene data may set ("mesh", "color", "color2", "texture", "offset",
  // "textureScale", "transparent", "unlit", "castBlobShadow").
  static void Describe(ComponentType<MeshRenderer>& type);

 private:
  void ApplyAuthored() const;
  void RefreshPlacement() const;

  // What scene data wrote (direct members, so that the registry can name them); an authored
  // "color2" with negative alpha means "not set".
  std::string m_authoredMesh;
  Color m_authoredColor = Color::White();
  Color m_authoredColor2{1.0f, 1.0f, 1.0f, -1.0f};
  std::string m_authoredTexture;
  Vec2 m_authoredOffset{0.0f};
  Vec2 m_authoredTextureScale{1.0f};
  bool m_authoredTransparent = false;
  bool m_authoredUnlit = false;
  mutable bool m_authoredPending = true;
  mutable std::shared_ptr<const Mesh> m_mesh;
  mutable std::string m_builtinName;
  std::shared_ptr<Material> m_material;
  bool m_ownsMaterial = true;
  bool m_castBlobShadow = false;
  mutable Mat4 m_worldMatrix{1.0f};
  mutable Bounds m_worldBounds;
  mutable std::uint64_t m_placementStamp = ~0ull;
  mutable std::uint64_t m_meshId = 0;
  mutable std::uint64_t m_meshVersion = 0;
};

}  // namespace engine

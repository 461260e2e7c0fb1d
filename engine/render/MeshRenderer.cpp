/*
 * Connects an object to its mesh and material and caches its world placement. Authored values wait
 * until the first access, where ApplyAuthored writes them once; the mesh and material accessors
 * call it first, so later changes by code are not overwritten. The material is either the
 * renderer's own or shared, as m_ownsMaterial records, and GetMaterial copies a shared one before
 * handing it out for changes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/BuiltinMeshes.h"

namespace engine {

MeshRenderer::MeshRenderer() : m_material(std::make_shared<Material>()) {}

void MeshRenderer::ApplyAuthored() const {
  if (!m_authoredPending) return;
  // Cleared before the work, so an unknown mesh name is logged once and not on each later access.
  m_authoredPending = false;
  if (!m_authoredMesh.empty()) {
    if (std::shared_ptr<const Mesh> mesh = BuiltinMesh(m_authoredMesh)) {
      m_mesh = std::move(mesh);
      m_builtinName = m_authoredMesh;
    } else {
      Log::Error("MeshRenderer on '{0}': unknown mesh '{1}' (built-in meshes: Cube, Plane, Sphere, Cylinder, "
                 "Capsule, Quad)",
                 Owner().Path(), m_authoredMesh);
    }
  }
  // The material is this renderer's own until SetSharedMaterial, which applies nothing.
  Material& material = *m_material;
  material.SetColor(m_authoredColor);
  if (m_authoredColor2.a >= 0.0f) material.SetColor(Material::kGradientColor, m_authoredColor2);
  material.SetMainTexture(m_authoredTexture);
  material.SetMainTextureOffset(m_authoredOffset);
  material.SetMainTextureScale(m_authoredTextureScale);
  material.SetTransparent(m_authoredTransparent);
  material.SetUnlit(m_authoredUnlit);
}

void MeshRenderer::Awake() { ApplyAuthored(); }

const std::shared_ptr<const Mesh>& MeshRenderer::GetMesh() const {
  ApplyAuthored();
  return m_mesh;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  // Authored values go in first; left pending, they could replace this mesh on the next access.
  ApplyAuthored();
  m_mesh = std::move(mesh);
  m_builtinName.clear();
}

bool MeshRenderer::SetMeshName(std::string_view name) {
  ApplyAuthored();
  std::shared_ptr<const Mesh> mesh = BuiltinMesh(name);
  if (!mesh) {
    Log::Error("MeshRenderer on '{0}': unknown mesh '{1}' (built-in meshes: Cube, Plane, Sphere, Cylinder, "
               "Capsule, Quad)",
               Owner().Path(), name);
    return false;
  }
  m_mesh = std::move(mesh);
  m_builtinName = std::string(name);
  return true;
}

std::string MeshRenderer::MeshName() const {
  ApplyAuthored();
  if (!m_builtinName.empty()) return m_builtinName;
  return m_mesh ? m_mesh->Name() : std::string();
}

Material& MeshRenderer::GetMaterial() {
  ApplyAuthored();
  // Only the first call after sharing copies; later calls return that same copy. Code that only
  // reads should use SharedMaterial, which keeps the sharing.
  if (!m_ownsMaterial) {
    m_material = std::make_shared<Material>(*m_material);
    m_ownsMaterial = true;
  }
  return *m_material;
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
  ApplyAuthored();
  return m_material;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (!material) return;
  // This must run before the swap, or the pending authored values would later be written into the
  // shared material and reach its other users.
  ApplyAuthored();
  m_material = std::move(material);
  m_ownsMaterial = false;
}

void MeshRenderer::RefreshPlacement() const {
  const Transform& transform = GetTransform();
  const std::uint64_t stamp = transform.HierarchyStamp();
  const std::shared_ptr<const Mesh>& mesh = GetMesh();
  // Mesh ids start at 1, so 0 can stand for no mesh.
  const std::uint64_t meshId = mesh ? mesh->Id() : 0;
  const std::uint64_t meshVersion = mesh ? mesh->Version() : 0;
  // The id is compared as well as the version, since two different meshes can both be at version
  // 2.
  if (stamp == m_placementStamp && meshId == m_meshId && meshVersion == m_meshVersion) return;
  m_worldMatrix = transform.LocalToWorldMatrix();
  // Without a mesh the bounds shrink to zero size at the object's position.
  m_worldBounds = mesh ? mesh->GetBounds().Transformed(m_worldMatrix) : Bounds{transform.Position(), Vec3(0.0f)};
  m_placementStamp = stamp;
  m_meshId = meshId;
  m_meshVersion = meshVersion;
}

const Mat4& MeshRenderer::WorldMatrix() const {
  RefreshPlacement();
  return m_worldMatrix;
}

Bounds MeshRenderer::WorldBounds() const {
  RefreshPlacement();
  return m_worldBounds;
}

}  // namespace engine

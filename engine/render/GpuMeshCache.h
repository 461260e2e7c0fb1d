#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

// Vertex and index buffers of the meshes drawn, uploaded on first use and again whenever a
// mesh's version changes; buffers of meshes nobody holds any more are released by Sweep().
// Needs a current GL context.
class GpuMeshCache {
 public:
  struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const Mesh> source;
  };

  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The buffers of a mesh, up to date; null for an empty mesh or one with broken indices (the
  // latter logged once per version, naming the mesh).
  const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
  // Releases the buffers of meshes that no longer exist.
  void Sweep();
  std::size_t Size() const { return m_meshes.size(); }

 private:
  void Upload(GpuMesh& gpu, const Mesh& mesh);
  static void Release(GpuMesh& gpu);

  std::unordered_map<std::uint64_t, GpuMesh> m_meshes;  // by Mesh::Id()
  std::unordered_map<std::uint64_t, std::uint64_t> m_reportedBroken;  // id -> version logged
};

}  // namespace engine

/*
 * Keeps one set of GL buffers per mesh id and brings it up to date when the mesh is asked for.
 * Get() rejects meshes that cannot be drawn, compares versions and calls Upload() only when they
 * differ; Upload() interleaves the vertices through Pack(). The cache holds meshes weakly, so
 * Sweep() can tell which ones are gone and free their buffers.
 */
#include "engine/render/GpuMeshCache.h"

#include <vector>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Interleaved layout: position, normal, texture coordinate.
struct PackedVertex {
  // Eight floats make a 32-byte stride, with the fields at offsets 0, 12 and 24. Upload()
  // describes this layout to GL as attributes 0, 1 and 2, so a new field needs an attribute there
  // and in the shaders that read it.
  float position[3];
  float normal[3];
  float uv[2];
};

std::vector<PackedVertex> Pack(const Mesh& mesh) {
  const auto& positions = mesh.Vertices();
  std::vector<Vec3> normals = mesh.Normals();
  if (normals.size() != positions.size()) {
    // A mesh without normals still shades: derive them on a copy, never on the caller's mesh.
    Mesh copy = mesh;
    copy.RecalculateNormals();
    normals = copy.Normals();
  }
  const auto& uvs = mesh.Uvs();
  std::vector<PackedVertex> packed(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // Vertices beyond the end of the texture coordinates get (0, 0), so a mesh may have fewer of
    // them than positions, or none.
    const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2(0.0f);
    packed[i] = {{positions[i].x, positions[i].y, positions[i].z}, {normals[i].x, normals[i].y, normals[i].z},
                 {uv.x, uv.y}};
  }
  return packed;
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [id, gpu] : m_meshes) Release(gpu);
}

const GpuMeshCache::GpuMesh* GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->Triangles().empty()) return nullptr;
  if (!mesh->IsValid()) {
    // A first sighting inserts the version and logs. Later calls log only if the version has moved
    // on: a mesh broken at version 3 is logged once, and again if version 4 is broken too.
    auto [entry, added] = m_reportedBroken.try_emplace(mesh->Id(), mesh->Version());
    if (added || entry->second != mesh->Version()) {
      entry->second = mesh->Version();
      Log::Error("Mesh '{0}': triangle indices name missing vertices ({1} vertices); not drawn", mesh->Name(),
                 mesh->VertexCount());
    }
    return nullptr;
  }
  // An unknown id creates an empty entry, whose zero vertexArray forces the upload. Map entries
  // keep their address when others are added, so a returned pointer holds until Sweep() erases
  // that entry.
  GpuMesh& gpu = m_meshes[mesh->Id()];
  if (gpu.vertexArray == 0 || gpu.version != mesh->Version()) {
    Upload(gpu, *mesh);
    gpu.source = mesh;
  }
  return &gpu;
}

void GpuMeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
  if (gpu.vertexArray == 0) {
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
  } else {
    glBindVertexArray(gpu.vertexArray);
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only the
    // latter is bound again by hand.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  }
  const std::vector<PackedVertex> packed = Pack(mesh);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(),
               GL_STATIC_DRAW);
  const auto& indices = mesh.Triangles();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  // Unbound so that index buffers bound later by other code do not replace the one recorded in
  // this vertex array.
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(indices.size());
  gpu.version = mesh.Version();
}

void GpuMeshCache::Release(GpuMesh& gpu) {
  if (gpu.vertexArray == 0) return;
  glDeleteVertexArrays(1, &gpu.vertexArray);
  glDeleteBuffers(1, &gpu.vertexBuffer);
  glDeleteBuffers(1, &gpu.indexBuffer);
  // Back to the empty state, in which a second Release() does nothing.
  gpu = GpuMesh{};
}

void GpuMeshCache::Sweep() {
  for (auto it = m_meshes.begin(); it != m_meshes.end();) {
    // Expired means that the last owner of the mesh has let go, so no caller can ask for this
    // entry with that mesh again.
    if (it->second.source.expired()) {
      Release(it->second);
      m_reportedBroken.erase(it->first);
      it = m_meshes.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine

#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// The built-in shapes, sized like the editor primitives the content was made with:
// "Cube" (1 x 1 x 1), "Plane" (10 x 10 in x-z, facing +y), "Sphere" (diameter 1),
// "Cylinder" and "Capsule" (height 2 along y, diameter 1), "Quad" (1 x 1 in x-y, facing -z).
// All are centred on the origin, with outward normals and texture coordinates.

// The names above, in that order.
const std::vector<std::string_view>& BuiltinMeshNames();
// Whether a name is one of them (case-sensitive).
bool IsBuiltinMeshName(std::string_view name);
// The shared instance of a built-in shape (made on first use, main thread), or null for an
// unknown name.
std::shared_ptr<const Mesh> BuiltinMesh(std::string_view name);
// A fresh, modifiable copy of a built-in shape, or null for an unknown name.
std::shared_ptr<Mesh> MakeBuiltinMesh(std::string_view name);

// The round shapes ("Sphere", "Capsule", "Cylinder") are built with this many segments around.
inline constexpr int kRoundMeshSegments = 24;
// A round shape built with `segments` around (at least 3), or null for another name.
std::shared_ptr<Mesh> MakeRoundMesh(std::string_view name, int segments);
// The shared instance of a round shape with `segments` around; at kRoundMeshSegments the same
// instance BuiltinMesh gives. Main thread.
std::shared_ptr<const Mesh> SharedRoundMesh(std::string_view name, int segments);

}  // namespace engine

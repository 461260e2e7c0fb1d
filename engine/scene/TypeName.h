#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable C++ name of a type ("game::Player"), for warnings about unregistered types.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace engine

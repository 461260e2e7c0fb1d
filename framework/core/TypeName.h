/*
 * Derives a readable type name from run-time type information, keeping the mangled name if
 * demangling fails.
 */
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Orvane {

// The simple (unqualified) name of a type, as "StageManager" for ::StageManager.
template <class T>
std::string SimpleTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  const std::size_t template_start = name.find('<');
  // Searching back from the first '<' ignores scopes inside template arguments: a::B<c::D> gives
  // B<c::D>.
  const std::size_t scope = name.rfind("::", template_start);
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace Orvane

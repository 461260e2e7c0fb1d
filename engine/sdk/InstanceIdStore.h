#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The app-instance identifier of this installation: a random UUID (version 4) made on first use
// and kept in a file, so it stays the same across runs. A missing or damaged file gets a new one.
// Not thread-safe: one thread (the analytics library's) uses it.
class InstanceIdStore {
 public:
  // The file holds one UUID and a newline; anything much bigger is not ours and is not read.
  static constexpr std::size_t kMaxBytes = 1024;

  explicit InstanceIdStore(std::filesystem::path file);

  // The identifier, read or made on first use; kept in memory when the file cannot be written.
  const std::string& Get();

  // A new random version-4 UUID in lower-case text.
  static std::string NewUuid();
  // Whether text is a UUID in the 8-4-4-4-12 hexadecimal form.
  static bool IsUuid(std::string_view text);

 private:
  std::filesystem::path m_file;
  std::optional<std::string> m_id;
};

}  // namespace engine

/*
 * Supplies one lasting random identifier, taken from memory, else from the file, else newly made.
 * Only a new identifier is written to disk, and once Get has an answer, later calls do not touch
 * the file.
 */
#include "engine/sdk/InstanceIdStore.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdint>
#include <random>

#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"
#include "engine/sdk/SdkFiles.h"

namespace engine {

InstanceIdStore::InstanceIdStore(std::filesystem::path file) : m_file(std::move(file)) {}

const std::string& InstanceIdStore::Get() {
  if (m_id) return *m_id;
  FileReadResult stored = ReadRegularFile(m_file, kMaxBytes);
  if (stored.Ok()) {
    std::string& text = stored.bytes;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    // The reference returned is to the string inside m_id, not to the local buffer. Any version
    // and letter case is accepted and kept as stored.
    if (IsUuid(text)) return *(m_id = text);
    Log::Warning("[DesktopAnalytics] {0} does not hold an app-instance identifier; a new one is made",
                 m_file.string());
  } else if (stored.status != FileReadResult::Status::Missing) {
    Log::Warning("[DesktopAnalytics] cannot read the app-instance identifier, {0}; a new one is made",
                 stored.error);
  }
  m_id = NewUuid();
  std::string error;
  if (!sdkfiles::WriteWhole(m_file, *m_id + "\n", error)) {
    Log::Warning(
        "[DesktopAnalytics] cannot keep the app-instance identifier ({0}); it lasts for this run only",
        error);
  }
  return *m_id;
}

std::string InstanceIdStore::NewUuid() {
  std::random_device entropy;
  // Two draws fill the 64-bit seed, the first its upper half.
  std::mt19937_64 random((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
  std::uint64_t high = random();
  std::uint64_t low = random();
  // Replaces the first digit of the third group: a5c3 becomes 45c3.
  high = (high & ~0xF000ull) | 0x4000ull;                // version 4
  // Sets the top two bits to 10, so the fourth group begins with 8, 9, a or b: f123 becomes b123.
  low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);  // variant 10xx
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF, high & 0xFFFF,
                     low >> 48, low & 0xFFFFFFFFFFFFull);
}

bool InstanceIdStore::IsUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Dash positions follow from the group lengths: 8, then 8+1+4 = 13, 18 and 23.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace engine

#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The wall clock a desktop client library reads; tests give a fixed or stepped one.
using SdkClock = std::function<std::chrono::system_clock::time_point()>;

// The system wall clock.
std::chrono::system_clock::time_point SystemNow();

// A time as ISO 8601 UTC text with milliseconds ("2024-05-01T12:34:56.789Z").
std::string FormatUtcTime(std::chrono::system_clock::time_point time);

// Small file helpers of the desktop client libraries' local stores. None throws; each returns
// false (or nullopt) on failure and leaves the logging to the caller, which knows what failed.
namespace sdkfiles {

// Appends one line (a newline is added), creating the folders and the file as needed.
bool AppendLine(const std::filesystem::path& path, std::string_view line);
// Replaces a file's content through a temporary file, so a crash never leaves half a file
// (ReplaceFileAtomically), creating the folders as needed. False with `error` naming the file.
bool WriteWhole(const std::filesystem::path& path, std::string_view content, std::string& error);
// Removes a file; true when it is gone afterwards (also when it never existed).
bool Remove(const std::filesystem::path& path);

}  // namespace sdkfiles

}  // namespace engine

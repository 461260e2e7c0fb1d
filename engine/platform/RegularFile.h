#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// What reading an outside file gave.
struct FileReadResult {
  enum class Status {
    Read,      // `bytes` holds the whole file
    Missing,   // nothing at the path (or a folder on the way is missing)
    TooLarge,  // a regular file over the size limit
    Refused,   // there, but not a regular file, or unreadable
  };
  Status status = Status::Refused;
  std::string bytes;
  std::string error;  // names the file and what is wrong; empty when read

  bool Ok() const { return status == Status::Read; }
};

// Reads the whole of a file that comes from outside the program (the data folder, the assets, a
// path given on the command line). The file is opened without blocking and inspected before a
// byte is read, so a FIFO, device or folder in its place is refused at once instead of hanging
// or throwing, and a file over `maxBytes` is refused without being read. Never throws.
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine

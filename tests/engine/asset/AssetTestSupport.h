#pragma once

#include "support/TempFolder.h"

// Shared by the asset loader tests: a temporary content folder, a counting test asset type and a
// fixture holding a loader on its own worker pool.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/asset/AssetLoader.h"
#include "engine/platform/Log.h"
#include "engine/platform/ThreadPool.h"

namespace engine::assettest {

// A fresh temp folder removed with its content (shared by the test suites).
using TempFolder = testsupport::TempFolder;

// A test asset type: the bytes, refused when they begin with "bad".
struct Blob {
  std::string bytes;
};

// Owns the loader under test (packaged folder = a temp folder, Blob registered with a decoder
// that counts its calls) on a private pool, so jobs never mix with other tests' work.
class AssetLoaderTest : public ::testing::Test {
 protected:
  AssetLoaderTest() {
    Log::SetConsoleLevel(LogLevel::Off);
    m_loader.SetPackagedFolder(m_packaged.Path());
    m_loader.RegisterType<Blob>([this](const std::string& bytes, const std::string& key, std::string& error) {
      ++m_decodeCalls;
      if (bytes.rfind("bad", 0) == 0) {
        error = "blob of " + key + " is marked bad";
        return std::shared_ptr<const Blob>();
      }
      return std::make_shared<const Blob>(Blob{bytes});
    });
  }
  ~AssetLoaderTest() override {
    m_pool.WaitIdle();  // no job may outlive the counters and folders it touches
    Log::SetConsoleLevel(m_savedLevel);
  }

  LogLevel m_savedLevel = Log::ConsoleLevel();
  std::atomic<int> m_decodeCalls{0};
  ThreadPool m_pool{2};
  TempFolder m_packaged;
  AssetLoader m_loader{m_pool};
};

}  // namespace engine::assettest

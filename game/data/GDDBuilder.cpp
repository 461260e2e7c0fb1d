#include "game/data/GDDBuilder.h"

#include <exception>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/BackgroundJobs.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/RegularFile.h"
#include "framework/text/JsonText.h"
#include "framework/text/StringEncoder.h"
#include "game/data/DataFile.h"

namespace fs = std::filesystem;

GDDBuilder::GDDBuilder(JobRunner runner) : m_runner(std::move(runner)) {
  if (!m_runner) {
    m_runner = [](std::function<void()> job) { engine::BackgroundJobs::Submit(std::move(job)); };
  }
}

GDDBuilder::~GDDBuilder() { WaitForIdle(); }

void GDDBuilder::WaitForIdle() {
  std::unique_lock lock(m_stateMutex);
  m_idle.wait(lock, [this] { return !m_isRunning.load(std::memory_order_acquire); });
}

void GDDBuilder::Initialize() {
  m_LocalPath = fmt::format("Save/{0}.{1}", FileName(), GetFileExtension());
  m_fullPath = engine::Paths::PersistentDataDir().string() + "/" + m_LocalPath;
  m_dirName = fs::path(m_fullPath).parent_path().string();
  OnInitialize();
  OnResetData();
  m_isInitialized = true;

  std::error_code error;
  if (!fs::is_directory(m_dirName, error)) {
    fs::create_directories(m_dirName, error);
    if (error) {
      engine::Log::Error("[GDDBuilder] cannot create the folder {0}: {1}", m_dirName, error.message());
    }
  }
  if (!fs::exists(m_fullPath, error)) Save();
}

void GDDBuilder::ResetData() { OnResetData(); }

void GDDBuilder::Build() {
  if (!m_isInitialized) {
    engine::Log::Warning("[GDDBuilder] 未初期化状態でBuildが実行されました");
    return;
  }
  if (!TryStartRunning()) {
    engine::Log::Warning("[GDDBuilder] 別の処理が実行中にBuildが実行されました");
    return;
  }
  m_runner([this] { BuildAsync(); });
}

void GDDBuilder::Save() {
  if (!m_isInitialized) {
    engine::Log::Warning("[GDDBuilder] 未初期化状態でSaveが実行されました");
    return;
  }
  // Taken here, on the main thread, which is the only one that changes the data.
  std::string text = SnapshotText();
  if (!TryStartRunning(&text)) {
    engine::Log::Warning("[GDDBuilder] 別の処理が実行中にSaveが実行されました");
    return;
  }
  m_runner([this, text = std::move(text)]() mutable { SaveAsync(std::move(text)); });
}

bool GDDBuilder::TryStartRunning(std::string* saveText) {
  std::lock_guard lock(m_stateMutex);
  if (!m_isRunning.load(std::memory_order_acquire)) {
    m_isRunning.store(true, std::memory_order_release);
    return true;
  }
  // Dropping a refused save would leave the file behind memory until some later save; the last
  // request is kept and written once the running operation ends.
  if (saveText) m_pendingSave = std::move(*saveText);
  return false;
}

void GDDBuilder::DeleteDataFile() {
  std::error_code error;
  if (!fs::is_directory(m_dirName, error) || !fs::exists(m_fullPath, error)) return;
  if (!fs::remove(m_fullPath, error) && error) {
    engine::Log::Error("[GDDBuilder] cannot delete {0}: {1}", m_fullPath, error.message());
  }
}

bool GDDBuilder::OnEndLoadBuffer(const std::string&) { return true; }

// A kill or power cut in the middle of a save must never leave a truncated file that loses every
// setting: the bytes go to a file beside it that is renamed over it once it is on disk.
bool GDDBuilder::WriteDataFile(const fs::path& path, std::string_view text, std::string& error) {
  std::optional<std::vector<std::uint8_t>> bytes =
      Orvane::StringEncoder::ToByteBuffer(text, Orvane::StringEncode::UTF8);
  if (!bytes) {
    error = path.string() + ": the text is not valid UTF-8";
    return false;
  }
  const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return engine::ReplaceFileAtomically(path, view, error);
}

void GDDBuilder::BuildAsync() {
  // Nothing may escape the worker: a build that never ends would keep IsRunning true for good.
  try {
    ReadIntoData();
  } catch (const std::exception& failure) {
    engine::Log::Error("[GDDBuilder] {0} build failed: {1}", FileName(), failure.what());
  }
  FinishOperation(true);
}

void GDDBuilder::ReadIntoData() {
  engine::Log::Info("[GDDBuilder] {0} build start", FileName());
  bool takenIn = false;
  const engine::FileReadResult file = engine::ReadRegularFile(m_fullPath, Orvane::JsonText::kMaxBytes);
  if (file.Ok()) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
    std::optional<std::string> text =
        Orvane::StringEncoder::ToString({data, file.bytes.size()}, Orvane::StringEncode::UTF8);
    if (text) {
      takenIn = OnEndLoadBuffer(*text);
    } else {
      engine::Log::Error("[GDDBuilder] cannot read {0}: the file is not valid UTF-8", m_fullPath);
    }
  } else {
    engine::Log::Error("[GDDBuilder] cannot read {0}", file.error);
  }
  if (takenIn) {
    m_isLoadCompleted.store(true, std::memory_order_release);
    // Logged before the running flag drops, so whoever waits for the flag has the whole log.
    engine::Log::Info("[GDDBuilder] {0} build done", FileName());
  } else {
    ReplaceUnreadableFile();
  }
}

void GDDBuilder::ReplaceUnreadableFile() {
  // The data in memory stays as it was (the reset defaults at start-up). The bad file is kept,
  // never deleted, and a good one written, so the next start does not fail the same way.
  std::error_code existsError;
  if (fs::exists(fs::symlink_status(m_fullPath, existsError))) {
    std::string error;
    std::optional<fs::path> kept = DataFile::KeepAside(m_fullPath, error);
    if (!kept) {
      engine::Log::Error("[GDDBuilder] cannot keep the unreadable file aside, so it is left as it is: {0}",
                         error);
      return;
    }
    engine::Log::Warning("[GDDBuilder] the unreadable file was kept as {0}; {1} is written anew",
                         kept->string(), m_fullPath);
  }
  WriteSave(SnapshotText());
}

void GDDBuilder::SaveAsync(std::string text) {
  WriteSave(text);
  FinishOperation(false);
}

void GDDBuilder::WriteSave(const std::string& text) {
  engine::Log::Info("[GDDBuilder] {0} save start", FileName());
  std::string error;
  bool written = false;
  try {
    written = WriteDataFile(m_fullPath, text, error);
  } catch (const std::exception& failure) {
    error = m_fullPath + ": " + failure.what();  // nothing may escape the worker
  }
  if (!written) {
    engine::Log::Error("[GDDBuilder] cannot write {0}", error);
    return;
  }
  // Logged before the running flag drops, so whoever waits for the flag has the whole log.
  engine::Log::Info("[GDDBuilder] {0} save done", FileName());
}

void GDDBuilder::FinishOperation(bool afterBuild) {
  for (;;) {
    std::optional<std::string> text;
    {
      std::lock_guard lock(m_stateMutex);
      if (!m_pendingSave) {
        // The last write of the operation: whoever sees the flag drop sees all of the above.
        m_isRunning.store(false, std::memory_order_release);
        m_idle.notify_all();
        return;
      }
      text = std::move(m_pendingSave);
      m_pendingSave.reset();
    }
    // A build has just replaced the data the requested snapshot was taken from.
    if (afterBuild) text = SnapshotText();
    afterBuild = false;
    WriteSave(*text);
  }
}

std::string GDDBuilder::SnapshotText() const {
  if (std::optional<nlohmann::ordered_json> data = GDDData()) return Orvane::JsonText::Dump(*data);
  if (std::optional<nlohmann::ordered_json> list = GDDDataList()) return Orvane::JsonText::Dump(*list);
  return {};
}

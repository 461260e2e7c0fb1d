#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Loader and saver of one read-write JSON data file in persistent storage, at
// Save/<FileName>.json. Build and Save are called on the main thread and run their file work on a
// worker; callers poll IsRunning. One flag covers both, so they exclude each other.
//
// A concrete builder calls Initialize() at the end of its own constructor, where its overrides are
// in effect, and calls WaitForIdle() first thing in its destructor, since the worker calls its
// overrides. Its GDDData must be safe to call from the worker (guard the record with a lock).
class GDDBuilder {
 public:
  // Runs a job off the main thread; the default queues it on ThreadPool::Shared().
  using JobRunner = std::function<void(std::function<void()>)>;

  // Waits for a running build or save to end.
  virtual ~GDDBuilder();
  GDDBuilder(const GDDBuilder&) = delete;
  GDDBuilder& operator=(const GDDBuilder&) = delete;

  // Forms the paths, runs OnInitialize then OnResetData, marks the builder initialised, creates the
  // folder and, when the file does not exist, saves the defaults.
  void Initialize();
  // Runs OnResetData; the file is neither read nor written.
  void ResetData();
  // Starts reading the file on a worker and returns at once; refused with a warning before
  // Initialize or while a build or save runs.
  void Build();
  // Starts writing the data on a worker and returns at once; refused with a warning before
  // Initialize. While a build or save runs it is refused with a warning too, but remembered: one
  // more save runs as soon as that operation ends.
  void Save();
  // Deletes the file when the folder and the file exist; flags and data in memory are untouched.
  void DeleteDataFile();

  // The data files' extension, "json".
  std::string GetFileExtension() const { return "json"; }

  // Never filled by this loader: none.
  const std::optional<std::string>& Buffer() const { return m_buffer; }
  // "Save/<FileName>.json", relative to the persistent-data folder.
  const std::string& LocalPath() const { return m_LocalPath; }
  // The persistent-data folder, "/", then LocalPath.
  const std::string& FullPath() const { return m_fullPath; }
  // The folder part of FullPath.
  const std::string& DirName() const { return m_dirName; }
  // Whether Initialize has run.
  bool IsInitialized() const { return m_isInitialized; }
  // Whether a build has read and taken in the file; never goes back to false.
  bool IsLoadCompleted() const { return m_isLoadCompleted.load(std::memory_order_acquire); }
  // Whether a build or save is in progress. Once it reads false, everything the worker did is
  // visible to the caller.
  bool IsRunning() const { return m_isRunning.load(std::memory_order_acquire); }

  // The data file's name without extension; the base has none.
  virtual std::string FileName() const { return ""; }
  // The data to save as one JSON value; the base has none.
  virtual std::optional<nlohmann::ordered_json> GDDData() const { return std::nullopt; }
  // The data to save as a JSON list when GDDData has none; the base has none.
  virtual std::optional<nlohmann::ordered_json> GDDDataList() const { return std::nullopt; }

  // Writes `text` as the data file at `path` (UTF-8, crash-safe); the routine every save uses.
  // False with `error` set on failure. Blocking.
  static bool WriteDataFile(const std::filesystem::path& path, std::string_view text, std::string& error);

 protected:
  explicit GDDBuilder(JobRunner runner = {});

  // Runs inside Initialize, before OnResetData.
  virtual void OnInitialize() {}
  // Runs inside Initialize and ResetData: resets the data to its defaults.
  virtual void OnResetData() {}
  // Runs on the worker when a build has read the file's text; returns false (after logging why,
  // naming the file) when the text could not be taken in.
  virtual bool OnEndLoadBuffer(const std::string& _buffer);

  // Blocks until no build or save runs.
  void WaitForIdle();

 private:
  // Sets the running flag unless it is set; when it is, keeps `saveText` (if given) as the save to
  // run once the running operation ends.
  bool TryStartRunning(std::string* saveText = nullptr);
  // Worker body of a build.
  void BuildAsync();
  // Reads and takes in the file, or replaces it when it cannot be taken in.
  void ReadIntoData();
  // Worker body of a save of `text`, taken on the main thread.
  void SaveAsync(std::string text);
  // Writes one save with its log lines.
  void WriteSave(const std::string& text);
  // After a build that could not take the file in: keeps the file aside and writes the data.
  void ReplaceUnreadableFile();
  // Runs the save requested meanwhile, if any, then clears the running flag. `afterBuild`: the
  // requested snapshot predates what the build loaded, so a fresh one is taken.
  void FinishOperation(bool afterBuild);
  // GDDData, else GDDDataList, as indented JSON text; empty when both are none.
  std::string SnapshotText() const;

  std::optional<std::string> m_buffer;
  std::string m_LocalPath;
  std::string m_fullPath;
  std::string m_dirName;
  bool m_isInitialized = false;
  std::atomic<bool> m_isLoadCompleted = false;
  std::atomic<bool> m_isRunning = false;

  JobRunner m_runner;
  std::mutex m_stateMutex;                   // guards m_pendingSave and the running flag's drop
  std::condition_variable m_idle;            // signalled when the running flag drops
  std::optional<std::string> m_pendingSave;  // the snapshot of the last save requested while running
};

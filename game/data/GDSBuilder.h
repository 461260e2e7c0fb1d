#pragma once

#include <memory>
#include <string>

#include "engine/task/Task.h"

namespace engine {
class WebRequest;
class WebRequestClient;
}  // namespace engine

// Loader of one read-only JSON data file shipped with the packaged assets, at
// GameData/<FileName>.json. A build reads the file through the web-request client over several
// frames on the application-wide frame-task runner; callers poll IsRunning. Main thread only.
//
// A concrete builder calls Initialize() at the end of its own constructor, where its overrides are
// in effect, so nobody ever sees it half set up.
class GDSBuilder {
 public:
  virtual ~GDSBuilder();
  GDSBuilder(const GDSBuilder&) = delete;
  GDSBuilder& operator=(const GDSBuilder&) = delete;

  // Forms the paths, runs OnInitialize then OnResetData, and marks the builder initialised.
  void Initialize();
  // Runs OnResetData; the file is not read.
  void ResetData();
  // Starts reading the file on the application-wide frame-task runner and returns at once; refused
  // with a warning before Initialize or while a build runs.
  void Build();

  // The data files' extension, "json".
  std::string GetFileExtension() const { return "json"; }

  // The text read by the last build (empty while a read is in flight or after a failed read).
  const std::string& Buffer() const { return m_buffer; }
  // "GameData/<FileName>.json", relative to the packaged-assets folder.
  const std::string& LocalPath() const { return m_LocalPath; }
  // The packaged-assets folder, "/", then LocalPath.
  const std::string& FullPath() const { return m_fullPath; }
  // The folder part of FullPath.
  const std::string& DirName() const { return m_dirName; }
  // Whether Initialize has run.
  bool IsInitialized() const { return m_isInitialized; }
  // Whether a build has read and taken in the file; never goes back to false.
  bool IsLoadCompleted() const { return m_isLoadCompleted; }
  // Whether a build is in progress.
  bool IsRunning() const { return m_isRunning; }

  // The data file's name without extension; the base has none.
  virtual std::string FileName() const { return ""; }

 protected:
  GDSBuilder();

  // Runs inside Initialize, before OnResetData.
  virtual void OnInitialize() {}
  // Runs inside Initialize and ResetData: empties the loaded data.
  virtual void OnResetData() {}
  // Runs when a build has read the file's text; returns false (after logging why, naming the file)
  // when the text could not be taken in.
  virtual bool OnEndLoadBuffer(const std::string& _buffer);

 private:
  // The body of a build.
  engine::Task BuildCoroutine();
  // Reads the file at `_filePath` into m_buffer, polling the request once per frame.
  engine::Task LoadBuffer(std::string _filePath);

  std::string m_buffer;
  std::string m_LocalPath;
  std::string m_fullPath;
  std::string m_dirName;
  bool m_isInitialized = false;
  bool m_isLoadCompleted = false;
  bool m_isRunning = false;

  std::string m_loadError;  // why the last read failed; empty when it succeeded
  std::unique_ptr<engine::WebRequestClient> m_client;
  engine::TaskHandle m_buildTask;
};

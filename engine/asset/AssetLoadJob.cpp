/*
 * Finds, reads and decodes one asset, and lets several threads share that one load. A job goes
 * from Queued to Running to Done under its mutex; the thread that makes the first move runs the
 * load, and the others wait on the condition variable. The load runs with the mutex released, and
 * its outcome is stored in the same locked section that sets Done.
 */
#include "engine/asset/AssetLoadJob.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <optional>

#include "engine/asset/AssetFile.h"

namespace engine::detail {
namespace {

std::string Quoted(const std::string& key) { return "'" + key + "'"; }

// Runs the decoder, turning a throw or a silent null into an error.
std::shared_ptr<const void> Decode(const AssetLoadInput& input, const std::string& bytes,
                                   std::string& reason) {
  try {
    std::shared_ptr<const void> asset = input.decode(bytes, input.key, reason);
    // Without this, the message LoadAsset builds would end at its colon.
    if (!asset && reason.empty()) {
      reason = "the decoder gave no asset and no reason";
    }
    return asset;
  } catch (const std::exception& error) {
    reason = std::string("the decoder threw an exception: ") + error.what();
  } catch (...) {
    reason = "the decoder threw an exception that is not a std::exception";
  }
  return nullptr;
}

}  // namespace

std::string AssetTypeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  // The buffer comes from malloc; after a failure it is null, which free ignores.
  std::free(demangled);
  return name;
}

AssetOutcome LoadAsset(const AssetLoadInput& input) {
  AssetOutcome outcome;
  try {
    std::optional<std::filesystem::path> file = FindAssetFile(input.folders, input.key);
    if (!file) {
      outcome.error = "asset " + Quoted(input.key) + " was not found in any content folder";
      return outcome;
    }
    std::string bytes;
    std::string reason;
    if (!ReadAssetFile(*file, input.maxBytes, bytes, reason)) {
      outcome.error = "asset " + Quoted(input.key) + " could not be read: " + reason;
      return outcome;
    }
    outcome.asset = Decode(input, bytes, reason);
    if (!outcome.asset) {
      outcome.error =
          "asset " + Quoted(input.key) + " could not be decoded as " + input.typeName + ": " + reason;
    }
  } catch (const std::exception& error) {  // out of memory, mostly
    outcome.asset = nullptr;
    outcome.error = "asset " + Quoted(input.key) + " could not be loaded: " + error.what();
  }
  return outcome;
}

void AssetLoadJob::RunIfUnclaimed() {
  if (Claim()) {
    RunClaimed();
  }
}

const AssetOutcome& AssetLoadJob::Finish() {
  if (Claim()) {
    RunClaimed();
    // Read without the lock: this thread has just set Done, and nothing writes the outcome after
    // that.
    return m_outcome;
  }
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return m_phase == Phase::Done; });
  return m_outcome;
}

void AssetLoadJob::Cancel() {
  std::unique_lock lock(m_mutex);
  if (m_phase == Phase::Queued) {
    m_outcome.error = "asset " + Quoted(m_input.key) + " was not loaded: the loader was shut down";
    // Done also makes a later Claim fail, so a worker that still takes this job from the pool
    // returns without loading.
    m_phase = Phase::Done;
    lock.unlock();
    m_done.notify_all();
    return;
  }
  // Returns at once for a job that is already Done.
  m_done.wait(lock, [this] { return m_phase == Phase::Done; });
}

bool AssetLoadJob::Claim() {
  std::lock_guard lock(m_mutex);
  if (m_phase != Phase::Queued) {
    return false;
  }
  m_phase = Phase::Running;
  return true;
}

void AssetLoadJob::RunClaimed() {
  AssetOutcome outcome = LoadAsset(m_input);
  {
    std::lock_guard lock(m_mutex);
    m_outcome = std::move(outcome);
    m_phase = Phase::Done;
  }
  m_done.notify_all();
}

}  // namespace engine::detail

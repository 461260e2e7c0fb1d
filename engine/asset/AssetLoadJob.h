#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

namespace engine::detail {

// A decoder with its asset type erased: bytes and key in; the asset, or null with error set, out.
using ErasedAssetDecoder = std::function<std::shared_ptr<const void>(
    const std::string& bytes, const std::string& key, std::string& error)>;

// Readable name of a type, such as "engine::JsonAsset".
std::string AssetTypeName(std::type_index type);

// What one read-and-decode produced: the asset, or null and an error naming the key.
struct AssetOutcome {
  std::shared_ptr<const void> asset;
  std::string error;
};

// Everything one load needs, copied so that a worker touches no loader state.
struct AssetLoadInput {
  std::string key;
  std::type_index type;
  std::string typeName;
  std::vector<std::filesystem::path> folders;  // searched in this order
  ErasedAssetDecoder decode;
  std::size_t maxBytes;
};

// Finds, reads and decodes one asset on the calling thread. Never throws.
AssetOutcome LoadAsset(const AssetLoadInput& input);

// One read-and-decode, run by whichever comes first: the worker it was queued on, or the frame
// start that needs the result. So a pump never waits for a job stuck behind others in the pool.
class AssetLoadJob {
 public:
  explicit AssetLoadJob(AssetLoadInput input) : m_input(std::move(input)) {}

  // Worker entry: runs the load unless it was already claimed.
  void RunIfUnclaimed();
  // The outcome; runs the load here when nobody has started it, else waits for the one who did.
  const AssetOutcome& Finish();
  // Shutdown: a job nobody has started will never run; one that is running is waited for. After
  // this no worker touches the job's input (its decoder, the registries that decoder reads).
  void Cancel();

  const std::string& Key() const { return m_input.key; }
  std::type_index Type() const { return m_input.type; }
  const std::string& TypeName() const { return m_input.typeName; }

 private:
  enum class Phase { Queued, Running, Done };

  bool Claim();
  void RunClaimed();

  const AssetLoadInput m_input;
  std::mutex m_mutex;
  std::condition_variable m_done;
  Phase m_phase = Phase::Queued;
  AssetOutcome m_outcome;
};

}  // namespace engine::detail

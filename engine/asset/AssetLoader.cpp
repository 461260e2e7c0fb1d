/*
 * Plans, shares and delivers asset loads. Async and blocking requests both go through PlanLoad,
 * which under the mutex answers from a refusal or the cache, joins the job in flight for the key,
 * or creates one. FinishPlan then turns the plan into an outcome and moves a loaded asset from the
 * in-flight table to the cache. Blocking loads take both steps in one call; async ones wait in the
 * pending list for Pump. Decoding, waiting and completion happen with the mutex released.
 */
#include "engine/asset/AssetLoader.h"

#include <utility>

#include "engine/asset/AssetFile.h"
#include "engine/asset/AssetKey.h"
#include "engine/asset/JsonAsset.h"
#include "engine/asset/TextAsset.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace fs = std::filesystem;
using detail::AssetLoadJob;
using detail::AssetOutcome;
using detail::AssetRequestState;

namespace {

// The key as it can be shown in a message: control characters (a NUL above all) escaped.
std::string PrintableKey(const std::string& key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char c : key) {
    // Byte 0x1F splits into 1 and 15 and is written as \x1F. As unsigned values, bytes above 0x7F
    // are not negative, so they fail this test and pass through unchanged.
    if (c < 0x20 || c == 0x7F) {
      text += "\\x";
      text += kHex[c >> 4];
      text += kHex[c & 0x0F];
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

AssetOutcome Failure(std::string error) { return AssetOutcome{nullptr, std::move(error)}; }

std::shared_ptr<AssetRequestState> NewState(const std::string& key) {
  auto state = std::make_shared<AssetRequestState>();
  state->key = key;
  return state;
}

// Clears the pumping flag however the pump ends.
class PumpScope {
 public:
  PumpScope(std::mutex& mutex, bool& pumping) : m_mutex(mutex), m_pumping(pumping) {}
  ~PumpScope() {
    std::lock_guard lock(m_mutex);
    m_pumping = false;
  }
  PumpScope(const PumpScope&) = delete;
  PumpScope& operator=(const PumpScope&) = delete;

 private:
  std::mutex& m_mutex;
  bool& m_pumping;
};

}  // namespace

AssetLoader::AssetLoader(ThreadPool& pool) : m_pool(pool), m_self(std::make_shared<AssetLoader*>(this)) {
  RegisterType<TextAsset>(&DecodeTextAsset);
  RegisterType<JsonAsset>(&DecodeJsonAsset);
}

AssetLoader::~AssetLoader() {
  // A worker still reading or decoding for this loader must not outlive it (nor the component
  // registry its decoders read, which goes with the process's exit handlers).
  std::vector<std::shared_ptr<AssetLoadJob>> jobs;
  {
    std::lock_guard lock(m_mutex);
    for (auto& [key, job] : m_inFlight) jobs.push_back(job);
    for (PendingRequest& request : m_pending) {
      // A job can be pending but no longer in m_inFlight when a LoadNow has finished it. One found
      // in both places is cancelled twice, and the second call finds it Done.
      if (request.plan.job) jobs.push_back(request.plan.job);
    }
  }
  for (const auto& job : jobs) job->Cancel();
}

// --- Folders ----------------------------------------------------------------------------------

void AssetLoader::SetPackagedFolder(fs::path folder) {
  std::lock_guard lock(m_mutex);
  m_packagedFolder = std::move(folder);
}

fs::path AssetLoader::PackagedFolder() const {
  std::lock_guard lock(m_mutex);
  return m_packagedFolder.empty() ? Paths::AssetsDir() : m_packagedFolder;
}

void AssetLoader::AddOverrideFolder(fs::path folder) {
  if (folder.empty()) {
    Log::Warning("[AssetLoader] ignored an empty content override folder");
    return;
  }
  std::lock_guard lock(m_mutex);
  m_overrideFolders.push_back(std::move(folder));
}

std::vector<fs::path> AssetLoader::SearchFolders() const {
  std::lock_guard lock(m_mutex);
  return SearchFoldersLocked();
}

// Caller holds m_mutex. PlanLoad needs this form, as SearchFolders would lock the non-recursive
// mutex again. Overrides added as A, then B, give the order B, A, packaged.
std::vector<fs::path> AssetLoader::SearchFoldersLocked() const {
  std::vector<fs::path> folders(m_overrideFolders.rbegin(), m_overrideFolders.rend());
  fs::path packaged = m_packagedFolder.empty() ? Paths::AssetsDir() : m_packagedFolder;
  if (!packaged.empty()) {
    folders.push_back(std::move(packaged));
  }
  return folders;
}

std::optional<fs::path> AssetLoader::ResolvePath(const std::string& key) const {
  if (!AssetKeyProblem(key).empty()) {
    return std::nullopt;
  }
  return FindAssetFile(SearchFolders(), key);
}

// --- Types ------------------------------------------------------------------------------------

void AssetLoader::RegisterErased(std::type_index type, detail::ErasedAssetDecoder decode) {
  std::lock_guard lock(m_mutex);
  // Jobs already planned keep the old decoder, since PlanLoad copies it into the job's input.
  m_types.insert_or_assign(type, RegisteredType{detail::AssetTypeName(type), std::move(decode)});
}

bool AssetLoader::IsRegistered(std::type_index type) const {
  std::lock_guard lock(m_mutex);
  return m_types.count(type) != 0;
}

// --- Loading ----------------------------------------------------------------------------------

std::shared_ptr<AssetRequestState> AssetLoader::BeginLoad(const std::string& key, std::type_index type) {
  std::shared_ptr<AssetRequestState> state = NewState(key);
  std::shared_ptr<AssetLoadJob> newJob;
  {
    std::lock_guard lock(m_mutex);
    LoadPlan plan = PlanLoad(key, type);
    if (plan.isNewJob) {
      newJob = plan.job;
    }
    // Refused and cached requests are queued too, so they are also delivered by Pump and in
    // request order.
    m_pending.push_back(PendingRequest{state, std::move(plan)});
    m_anyPending.store(true);
    // Counted apart from m_pending, because Pump empties that list before it delivers the batch.
    ++m_undelivered;
  }
  if (newJob) {
    m_pool.Submit([newJob] { newJob->RunIfUnclaimed(); });
  }
  return state;
}

std::shared_ptr<AssetRequestState> AssetLoader::LoadOnCallingThread(const std::string& key,
                                                                    std::type_index type) {
  // This request skips m_pending and m_undelivered, so it needs no Pump and IsLoading() does not
  // count it.
  LoadPlan plan;
  {
    std::lock_guard lock(m_mutex);
    plan = PlanLoad(key, type);
  }
  // A job that was queued for a LoadAsync is finished here rather than read a second time.
  AssetOutcome outcome = FinishPlan(key, plan);
  if (!outcome.asset) {
    Log::Error("[AssetLoader] {0}", outcome.error);
  }
  std::shared_ptr<AssetRequestState> state = NewState(key);
  detail::CompleteAssetRequest(state, std::move(outcome.asset), std::move(outcome.error));
  return state;
}

// Caller holds m_mutex.
AssetLoader::LoadPlan AssetLoader::PlanLoad(const std::string& key, std::type_index type) {
  LoadPlan plan;
  if (std::string problem = AssetKeyProblem(key); !problem.empty()) {
    plan.known = Failure("asset key '" + PrintableKey(key) + "' is refused: " + problem);
    return plan;
  }
  // Looked up before the cache, so a type with no decoder gets this message even when the key is
  // already cached as another type.
  auto registered = m_types.find(type);
  if (registered == m_types.end()) {
    plan.known = Failure("asset '" + key + "' cannot be loaded: no decoder is registered for type " +
                         detail::AssetTypeName(type));
    return plan;
  }
  if (m_cache.count(key) != 0) {
    plan.known = CachedOutcome(key, type);
    return plan;
  }
  if (auto running = m_inFlight.find(key); running != m_inFlight.end()) {
    // A key has at most one job in flight, so another type cannot join it: while "a.json" loads as
    // JsonAsset, a request for it as TextAsset fails here although both have decoders.
    if (running->second->Type() != type) {
      plan.known = Failure("type mismatch for asset '" + key + "': it is being loaded as " +
                           running->second->TypeName() + ", asked for as " + registered->second.name);
      return plan;
    }
    plan.job = running->second;
    return plan;
  }
  plan.job = std::make_shared<AssetLoadJob>(detail::AssetLoadInput{
      key, type, registered->second.name, SearchFoldersLocked(), registered->second.decode, kMaxFileBytes});
  plan.isNewJob = true;
  // Added in the same locked section as the lookup above, so two threads asking for one key cannot
  // both create a job.
  m_inFlight.emplace(key, plan.job);
  return plan;
}

// Called without m_mutex: finishing a job may run it here or wait for its worker.
AssetOutcome AssetLoader::FinishPlan(const std::string& key, LoadPlan& plan) {
  if (!plan.job) {
    return std::move(plan.known);
  }
  // The plan's shared pointer keeps this reference valid after the table entry is erased.
  const AssetOutcome& done = plan.job->Finish();
  std::lock_guard lock(m_mutex);
  // The job is compared as well as the key. When requests share a failed job, the first to finish
  // erases it, and a newer request may then have put a fresh job under the key, which must stay.
  if (auto running = m_inFlight.find(key); running != m_inFlight.end() && running->second == plan.job) {
    m_inFlight.erase(running);  // a failure is forgotten here, so the next request reads again
  }
  if (!done.asset) {
    return done;
  }
  m_cache.try_emplace(key, CachedAsset{plan.job->Type(), done.asset});
  return CachedOutcome(key, plan.job->Type());
}

// Caller holds m_mutex; the key is cached.
AssetOutcome AssetLoader::CachedOutcome(const std::string& key, std::type_index type) const {
  const CachedAsset& cached = m_cache.at(key);
  if (cached.type != type) {
    return Failure("type mismatch for asset '" + key + "': it is loaded as " +
                   detail::AssetTypeName(cached.type) + ", asked for as " + detail::AssetTypeName(type));
  }
  return AssetOutcome{cached.asset, {}};
}

// --- Delivery ---------------------------------------------------------------------------------

void AssetLoader::Pump() {
  if (!m_anyPending.load()) return;
  std::vector<PendingRequest> batch;
  {
    std::lock_guard lock(m_mutex);
    if (m_pumping) {
      return;  // called from a completion callback: what it would deliver belongs to the next frame
    }
    m_pumping = true;
    // Taking the whole list fixes the batch: requests begun by a callback go into the emptied
    // m_pending and raise m_anyPending again.
    batch.swap(m_pending);
    m_anyPending.store(false);
  }
  // Created after the lock is released, because its destructor takes the mutex. It also clears the
  // flag if a delivery throws; otherwise every later pump would return early.
  PumpScope scope(m_mutex, m_pumping);
  for (PendingRequest& request : batch) {
    Deliver(request);
  }
}

void AssetLoader::Deliver(PendingRequest& request) {
  AssetOutcome outcome = FinishPlan(request.state->key, request.plan);
  {
    std::lock_guard lock(m_mutex);
    // Lowered before completion, so a callback of the only outstanding request already sees
    // IsLoading() as false.
    --m_undelivered;
  }
  if (!outcome.asset) {
    Log::Error("[AssetLoader] {0}", outcome.error);
  }
  detail::CompleteAssetRequest(request.state, std::move(outcome.asset), std::move(outcome.error));
}

void AssetLoader::AttachTo(Runtime& runtime) {
  // The pump holds only a weak reference, because the runtime may outlive this loader. Once m_self
  // goes with the loader, lock() gives null and the pump does nothing.
  std::weak_ptr<AssetLoader*> self = m_self;
  runtime.AddFrameStartPump([self] {
    if (std::shared_ptr<AssetLoader*> loader = self.lock()) {
      (*loader)->Pump();
    }
  });
}

bool AssetLoader::IsLoading() const { return PendingCount() != 0; }

std::size_t AssetLoader::PendingCount() const {
  std::lock_guard lock(m_mutex);
  return m_undelivered;
}

}  // namespace engine

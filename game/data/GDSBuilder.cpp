#include "game/data/GDSBuilder.h"

#include <filesystem>
#include <memory>

#include "engine/asset/AssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebRequest.h"
#include "framework/text/JsonText.h"

GDSBuilder::GDSBuilder() = default;

GDSBuilder::~GDSBuilder() {
  // The build's frames refer to this builder; they must not run after it is gone.
  m_buildTask.Stop();
}

void GDSBuilder::Initialize() {
  m_LocalPath = fmt::format("GameData/{0}.{1}", FileName(), GetFileExtension());
  m_fullPath = engine::Paths::AssetsDir().string() + "/" + m_LocalPath;
  // Content override folders come first, as for every other asset, so a designer can try a table
  // of their own without copying the packaged folder.
  if (engine::Runtime::HasCurrent()) {
    if (auto found = engine::Runtime::Current().Assets().ResolvePath(m_LocalPath)) m_fullPath = found->string();
  }
  m_dirName = std::filesystem::path(m_fullPath).parent_path().string();
  OnInitialize();
  OnResetData();
  m_isInitialized = true;
}

void GDSBuilder::ResetData() { OnResetData(); }

void GDSBuilder::Build() {
  if (!m_isInitialized) {
    engine::Log::Warning("[GDSBuilder] 未初期化状態でBuildが実行されました");
    return;
  }
  if (m_isRunning) {
    engine::Log::Warning("[GDSBuilder] 別の処理が実行中にBuildが実行されました");
    return;
  }
  if (!engine::Runtime::HasCurrent()) {
    engine::Log::Error("[GDSBuilder] cannot build {0}: no runtime runs frame tasks", FileName());
    return;
  }
  m_isRunning = true;
  m_buildTask = engine::Runtime::Current().AppTasks().Start(BuildCoroutine());
}

bool GDSBuilder::OnEndLoadBuffer(const std::string&) { return true; }

engine::Task GDSBuilder::BuildCoroutine() {
  engine::Log::Info("[GDSBuilder] {0} build start", FileName());
  co_await LoadBuffer(m_fullPath);
  bool takenIn = false;
  if (!m_loadError.empty()) {
    engine::Log::Error("[GDSBuilder] cannot read {0}: {1}", m_fullPath, m_loadError);
  } else {
    takenIn = OnEndLoadBuffer(m_buffer);
  }
  // A failed build still ends, so that start-up, which waits for IsRunning to drop, goes on.
  if (takenIn) m_isLoadCompleted = true;
  m_isRunning = false;
  if (takenIn) engine::Log::Info("[GDSBuilder] {0} build done", FileName());
}

engine::Task GDSBuilder::LoadBuffer(std::string _filePath) {
  m_buffer.clear();
  m_loadError.clear();
  if (!m_client) {
    m_client = std::make_unique<engine::WebRequestClient>();
    m_client->SetMaxBodyBytes(Orvane::JsonText::kMaxBytes);
  }
  std::shared_ptr<engine::WebRequest> request = m_client->Get(engine::Paths::FileUrl(_filePath));
  m_client->Poll();  // the first check happens in the frame of the send
  while (!request->IsDone()) {
    co_await engine::NextFrame();
    m_client->Poll();
  }
  // A missing or unreadable file must not be handed to the parser as if it were empty data.
  if (!request->Succeeded()) {
    m_loadError = request->Error();
    co_return;
  }
  m_buffer = request->Body();
}

// The game in a browser page: the page's animation frame drives the same AppHost and
// Runtime::RunFrame as the desktop's windowed runner. The page (web/index.html) mounts the
// persistent folder, passes the query string, and reads the run through window.squadsurge.
#include <SDL2/SDL.h>
#include <emscripten/em_asm.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/AppHost.h"
#include "app/CommandLine.h"
#include "app/web/PageOptions.h"
#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderWindow.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/ui/UiSystem.h"
#include "game/maingame/StageStats.h"

namespace app {
namespace {

constexpr double kLongestFrame = 0.1;       // a hidden tab's pause is not simulated in full
// Fast mode: wall time spent simulating per animation frame. Drawing a frame costs far more than
// simulating one (software WebGL takes 100 ms or more for a phone's pixels), so a long slice keeps
// the drawing a small share; the page still shows a few frames a second.
constexpr double kFastBudgetSeconds = 0.5;
constexpr const char* kPersistentDir = "/persistent";   // IndexedDB-backed, mounted by the page
constexpr const char* kReportFile = "/tmp/report.json";  // window.squadsurge.report() reads it back

using Clock = std::chrono::steady_clock;

struct Page {
  std::unique_ptr<engine::RenderWindow> window;
  std::unique_ptr<AppHost> host;
  std::unique_ptr<engine::GlRenderer> renderer;
  bool fast = false;
  bool finished = false;
  Clock::time_point previous = Clock::now();
};

Page* s_page = nullptr;

std::string QueryString() {
  char* text = reinterpret_cast<char*>(EM_ASM_INT({
    const size = lengthBytesUTF8(location.search) + 1;
    const copy = _malloc(size);
    stringToUTF8(location.search, copy, size);
    return copy;
  }));
  std::string query(text ? text : "");
  std::free(text);
  return query;
}

void ShowPageMessage(const std::string& text) {
  EM_ASM({ if (Module.showMessage) Module.showMessage(UTF8ToString($0)); }, text.c_str());
}

void ApplyScreenSize(Page& page) {
  const glm::ivec2 drawable = page.window->DrawableSize();
  const glm::ivec2 size = page.window->WindowSize();
  page.host->Touch().SetScreenSize(drawable.x, drawable.y);
  page.host->Touch().SetWindowSize(size.x, size.y);
  engine::Camera::SetScreenSize(engine::Vec2(drawable));
}

void PumpEvents(Page& page) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      ApplyScreenSize(page);
    } else {
      page.host->Touch().HandleSdlEvent(event);
    }
  }
}

// Fast mode: fixed-dt frames until the budget is spent; only the last one is drawn.
void RunFastFrames(Page& page, double dt) {
  engine::Runtime& runtime = page.host->Runtime();
  const auto start = Clock::now();
  runtime.SetRenderer(nullptr);
  while (!page.host->ReachedLimit() &&
         std::chrono::duration<double>(Clock::now() - start).count() < kFastBudgetSeconds) {
    page.host->Frame(dt);
  }
  runtime.SetRenderer(page.renderer.get());
  if (!page.host->ReachedLimit()) page.host->Frame(dt);
}

void AnimationFrame(void*) {
  Page& page = *s_page;
  if (page.finished) return;
  PumpEvents(page);
  const Options& options = page.host->GetOptions();
  const auto now = Clock::now();
  const double measured = std::chrono::duration<double>(now - page.previous).count();
  page.previous = now;
  if (page.fast) {
    RunFastFrames(page, options.fixedDt.value_or(1.0 / 60.0));
  } else {
    page.host->Frame(options.fixedDt.value_or(std::min(measured, kLongestFrame)));
  }
  if (page.host->ReachedLimit()) {
    page.finished = true;
    page.host->FinishReport();
    EM_ASM({ if (Module.onRunFinished) Module.onRunFinished(); });
  }
}

char* CopyOut(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

int Start() {
  const std::string query = QueryString();
  std::vector<std::string> arguments = QueryToArguments(query);
  const auto parsed = ParseCommandLine(arguments);
  if (const auto* error = std::get_if<ParseError>(&parsed)) {
    ShowPageMessage("This link's options are not valid: " + error->message);
    return 2;
  }
  Options options = std::get<Options>(parsed);
  options.persistentDir = kPersistentDir;
  options.reportFile = kReportFile;
  auto page = std::make_unique<Page>();
  page->fast = QueryAsksFast(query);
  if (page->fast && !options.fixedDt) options.fixedDt = 1.0 / 60.0;

  page->window = engine::RenderWindow::Create();
  if (!page->window) {
    ShowPageMessage("This browser cannot show the game: it needs WebGL 2.");
    return 3;
  }
  // Fast runs are reproducible like the desktop's headless ones: the same seed and frame time give
  // the same game on both.
  page->host = std::make_unique<AppHost>(options, page->fast ? AppHost::Mode::Headless : AppHost::Mode::Windowed);
  page->renderer = engine::GlRenderer::Create(*page->window, &page->host->Runtime().Assets());
  if (!page->renderer) {
    ShowPageMessage("This browser cannot show the game: its WebGL 2 is missing a feature the game needs.");
    return 3;
  }
  page->renderer->AddOverlaySource(page->host->Ui().OverlaySource());
  page->host->Runtime().SetRenderer(page->renderer.get());
  ApplyScreenSize(*page);
  if (!page->host->Boot()) {
    ShowPageMessage("The game could not start; the browser console says why.");
    return 1;
  }
  page->renderer->AddOverlaySource(page->host->Services().OverlaySource());
  s_page = page.release();  // lives as long as the page
  emscripten_set_main_loop_arg(AnimationFrame, nullptr, 0, false);
  return 0;
}

}  // namespace
}  // namespace app

extern "C" {

// window.squadsurge.snapshot(): the visible UI elements, as in the report's "ui" list.
EMSCRIPTEN_KEEPALIVE char* squadsurge_snapshot() {
  if (!app::s_page) return app::CopyOut("[]");
  return app::CopyOut(app::s_page->host->Ui().Snapshot().dump());
}

// window.squadsurge.report(): the same JSON as --report writes.
EMSCRIPTEN_KEEPALIVE char* squadsurge_report() {
  if (!app::s_page || !app::s_page->host->FinishReport()) return app::CopyOut("null");
  std::ifstream file(app::kReportFile, std::ios::binary);
  return app::CopyOut(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
}

// window.squadsurge.stage(): the counters of the stage being played.
EMSCRIPTEN_KEEPALIVE char* squadsurge_stage() {
  const StageStats& stats = StageStats::Current();
  const nlohmann::json json = {{"membersCollected", stats.membersCollected}, {"merges", stats.merges},
                               {"blocksBroken", stats.blocksBroken},         {"moneyCollected", stats.moneyCollected},
                               {"gatesApplied", stats.gatesApplied},         {"goalReached", stats.goalReached}};
  return app::CopyOut(json.dump());
}

// window.squadsurge.frame(): frames run so far.
EMSCRIPTEN_KEEPALIVE double squadsurge_frame() {
  return app::s_page ? static_cast<double>(app::s_page->host->Runtime().Clock().frame) : 0.0;
}

}  // extern "C"

int main() { return app::Start(); }

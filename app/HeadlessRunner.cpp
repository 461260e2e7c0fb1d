#include "app/HeadlessRunner.h"

#include <chrono>
#include <iostream>
#include <string>

#include "app/AppHost.h"
#include "app/AutoPlayer.h"
#include "engine/core/Runtime.h"

namespace app {
namespace {
constexpr std::uint64_t kDefaultFrames = 600;  // ten seconds at 60 frames per second
// A bot run ends when its stages are played; this bounds a run whose game never gets there.
constexpr double kBotSecondsPerStage = 330.0;
constexpr double kBotStartSeconds = 60.0;

void PrintBotResults(const AutoPlayer& bot) {
  for (const StageResult& result : bot.Results()) std::cout << "squadsurge: " << result.Summary() << "\n";
  if (bot.Results().empty()) std::cout << "squadsurge: the bot played no stage\n";
  if (!bot.IsDone()) std::cout << "squadsurge: the run ended with the bot " << bot.Whereabouts() << "\n";
}

// Whether the bot played what it was asked to; says why not on stderr. A run cut short by the
// user's own --frames or --until-seconds limit is what was asked for, so only that is noted.
bool BotPlayedItsStages(const AutoPlayer& bot, const Options& asked, const Options& run) {
  const int played = static_cast<int>(bot.Results().size());
  if (played >= asked.stages) return true;
  const bool limitedByUser = asked.frames || asked.untilSeconds;
  std::string why = bot.StopReason();
  if (why.empty()) {
    why = limitedByUser ? "the run reached its --frames or --until-seconds limit"
                        : fmt::format("the run reached its cap of {0:g} s of game time", *run.untilSeconds);
  }
  std::cerr << "squadsurge: the bot played " << played << " of " << asked.stages << " stages: " << why << "\n";
  return limitedByUser && bot.StopReason().empty();
}
}  // namespace

int RunHeadless(const Options& options) {
  Options run = options;
  const double dt = run.fixedDt.value_or(1.0 / 60.0);
  if (!run.frames && !run.untilSeconds) {
    if (run.autoplay) {
      run.untilSeconds = kBotStartSeconds + kBotSecondsPerStage * run.stages;  // a cap, not the plan
    } else {
      run.frames = kDefaultFrames;
    }
  }
  AppHost host(run, AppHost::Mode::Headless);
  if (!host.Boot()) {
    PrintBootFailure(host);
    return 1;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  while (!host.ReachedLimit()) host.Frame(dt);
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const auto& clock = host.Runtime().Clock();
  const double ratio = wallSeconds > 0.0 ? clock.time / wallSeconds : 0.0;
  std::cout << "squadsurge: ran " << clock.frame << " frames (" << clock.time << " s simulated) of \""
            << host.FirstSceneName() << "\" in " << wallSeconds << " s, " << ratio << "x real time\n";
  bool played = true;
  if (host.Bot()) {
    PrintBotResults(*host.Bot());
    played = BotPlayedItsStages(*host.Bot(), options, run);
  }
  host.Report().SetSection("speed", {{"wallSeconds", wallSeconds}, {"realTimeRatio", ratio}});
  const bool reported = host.FinishReport();
  return reported && played ? 0 : 1;
}

}  // namespace app

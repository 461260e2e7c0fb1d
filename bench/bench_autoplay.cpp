// How much faster than real time the bot plays the real stage headless, frame time fixed at 1/60:
//
//   bench_autoplay [STAGES]
//
// Starts from an empty persistent folder with a US locale (so the bot answers the consent window
// first, as on a first start), plays STAGES stages (default 1) and prints one RESULT line per
// stage and a total. Exits 1 when the bot did not reach the goal.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppHost.h"
#include "app/AutoPlayer.h"
#include "bench/BotRunOptions.h"
#include "engine/core/Runtime.h"

int main(int argc, char** argv) {
  const int stages = argc > 1 ? std::atoi(argv[1]) : 1;
  if (stages < 1) return 2;
  char folder[] = "/tmp/squadsurge-bench-XXXXXX";
  if (!mkdtemp(folder)) return 2;
  app::Options options = bench::BotRunOptions(folder, stages);
  const double dt = 1.0 / 60.0;
  bool allReached = false;
  {
    app::AppHost host(options, app::AppHost::Mode::Headless);
    if (!host.Boot()) return 1;
    const auto start = std::chrono::steady_clock::now();
    const double cap = 60.0 + 330.0 * stages;
    while (!host.Bot()->IsDone() && host.Runtime().Clock().time < cap) host.Frame(dt);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double simulated = host.Runtime().Clock().time;
    allReached = static_cast<int>(host.Bot()->Results().size()) == stages;
    for (const app::StageResult& result : host.Bot()->Results()) {
      std::printf("RESULT stage=%d frames=%llu simulated_s=%.2f goal=%d\n", result.stageId,
                  static_cast<unsigned long long>(result.frames), result.simulatedSeconds, result.goalReached ? 1 : 0);
      allReached = allReached && result.goalReached;
    }
    std::printf("RESULT total frames=%llu simulated_s=%.2f wall_s=%.3f ratio=%.0fx real time (goal: >= 1000x)\n",
                static_cast<unsigned long long>(host.Runtime().Clock().frame), simulated, wall,
                wall > 0 ? simulated / wall : 0.0);
  }
  std::filesystem::remove_all(folder);
  return allReached ? 0 : 1;
}

// Live heap over a long bot run: whether memory stays flat over many stages.
//
//   bench_soak [STAGES] [--report]
//
// Plays STAGES stages (default 1000) headless at 1/60 s frames, as the app does, from an empty
// persistent folder with a US locale. Every 50 stages it prints the bytes the allocator has handed
// out and not taken back (glibc's mallinfo2: in-use chunks plus mmapped blocks), which is live
// memory, not the process's resident size. --report keeps the log for a report, as the app's
// --report does; that log grows with the run by design. Exits 1 when the bot did not play them all.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/AppHost.h"
#include "app/AutoPlayer.h"
#include "bench/BotRunOptions.h"
#include "engine/core/Runtime.h"

namespace {
constexpr std::size_t kPrintEvery = 50;

std::size_t LiveHeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
}  // namespace

int main(int argc, char** argv) {
  int stages = 1000;
  bool keepLog = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--report") == 0) {
      keepLog = true;
    } else {
      stages = std::atoi(argv[i]);
    }
  }
  if (stages < 1 || stages > 1000) return 2;
  char folder[] = "/tmp/squadsurge-soak-XXXXXX";
  if (!mkdtemp(folder)) return 2;
  app::Options options = bench::BotRunOptions(folder, stages);
  if (keepLog) options.reportFile = std::string(folder) + "/unused-report.json";
  bool playedAll = false;
  {
    app::AppHost host(options, app::AppHost::Mode::Headless);
    if (!host.Boot()) return 1;
    const double cap = 60.0 + 330.0 * stages;
    std::size_t printed = 0;
    std::size_t firstFigure = 0;
    while (!host.Bot()->IsDone() && host.Runtime().Clock().time < cap) {
      host.Frame(1.0 / 60.0);
      const std::size_t played = host.Bot()->Results().size();
      if (played >= printed + kPrintEvery || (played == 1 && printed == 0)) {
        printed = played;
        const std::size_t live = LiveHeapBytes();
        if (firstFigure == 0) firstFigure = live;
        std::printf("RESULT stages=%zu live_heap_bytes=%zu change_since_stage_1=%+lld\n", played, live,
                    static_cast<long long>(live) - static_cast<long long>(firstFigure));
        std::fflush(stdout);
      }
    }
    playedAll = static_cast<int>(host.Bot()->Results().size()) == stages;
  }
  std::filesystem::remove_all(folder);
  return playedAll ? 0 : 1;
}

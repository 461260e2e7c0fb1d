#include "app/HeadlessRunner.h"

#include <iostream>

#include "app/RunReport.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace app {

int RunHeadless(const Options& options) {
  engine::LogRecorder recorder;
  if (options.quiet) engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  engine::Runtime runtime;
  const double dt = options.fixedDt.value_or(1.0 / 60.0);
  const std::uint64_t frames = options.frames.value_or(600);
  for (std::uint64_t i = 0; i < frames; ++i) runtime.RunFrame(dt);
  if (options.reportFile) {
    RunReport report;
    report.SetFrames(runtime.Clock().frame, runtime.Clock().time);
    report.SetLog(recorder.Lines());
    if (!report.WriteTo(*options.reportFile)) return 1;
  }
  return 0;
}

}  // namespace app

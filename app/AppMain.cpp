#include "app/AppMain.h"

#include "app/HeadlessRunner.h"

namespace app {

int RunApp(const Options& options) { return RunHeadless(options); }

}  // namespace app

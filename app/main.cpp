/*
 * Parses the command line and starts the run, or ends early with code 2 for bad arguments and 0
 * after printing the help text.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
  // Skips the program name in argv[0].
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = app::ParseCommandLine(args);
  if (const auto* error = std::get_if<app::ParseError>(&parsed)) {
    std::cerr << "squadsurge: " << error->message << "\n";
    return 2;
  }
  const auto& options = std::get<app::Options>(parsed);
  if (options.help) {
    std::cout << app::UsageText();
    return 0;
  }
  return app::RunApp(options);
}

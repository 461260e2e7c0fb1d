// Compares a rendered PNG with a stored reference: prints the share of differing pixels and exits
// 0 when it is within the tolerance, 1 when not, 2 when the files cannot be compared.
//   png_compare [--threshold N] [--max-share PERCENT] [--diff OUT.png] ACTUAL.png EXPECTED.png
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/ImageDifference.h"

namespace {

// Parse fills these settings from the command line; main then loads both pictures, compares them,
// prints the result and, if asked, writes the marked picture before choosing the exit code. The
// defaults stand for options that are not given.
struct Arguments {
  int threshold = 20;
  double maxSharePercent = 0.5;
  std::string diffFile;
  std::vector<std::string> files;
};

// Options and file names may come in any order. An option given as the last word has no value, so
// a trailing "--diff" falls through to the "--" branch and is refused.
bool Parse(int argc, char** argv, Arguments& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--threshold" && hasValue) {
      const std::string value = argv[++i];
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out.threshold);
      // from_chars stops at the first character it cannot use, so the end check is what refuses
      // "20px".
      if (ec != std::errc() || end != value.data() + value.size() || out.threshold < 0 || out.threshold > 255) return false;
    } else if (arg == "--max-share" && hasValue) {
      try {
        out.maxSharePercent = std::stod(argv[++i]);
      } catch (...) {
        return false;
      }
    } else if (arg == "--diff" && hasValue) {
      out.diffFile = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else {
      out.files.push_back(arg);
    }
  }
  return out.files.size() == 2;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, args)) {
    std::fprintf(stderr, "usage: png_compare [--threshold 0..255] [--max-share PERCENT] [--diff OUT.png] ACTUAL.png EXPECTED.png\n");
    return 2;
  }
  std::string error;
  const auto actual = engine::ReadBitmapFile(args.files[0], error);
  // The second file is read only after the first succeeds, so `error` still holds the first
  // failure's message.
  const auto expected = actual ? engine::ReadBitmapFile(args.files[1], error) : nullptr;
  if (!actual || !expected) {
    std::fprintf(stderr, "png_compare: %s\n", error.c_str());
    return 2;
  }
  engine::Bitmap marked;
  const auto difference =
      engine::CompareImages(*actual, *expected, args.threshold, args.diffFile.empty() ? nullptr : &marked);
  if (!difference) {
    std::fprintf(stderr, "png_compare: %s is %dx%d, %s is %dx%d\n", args.files[0].c_str(), actual->width,
                 actual->height, args.files[1].c_str(), expected->width, expected->height);
    return 2;
  }
  // A share of 0.004 becomes 0.4 percent, which passes the default limit of 0.5; a share exactly
  // at the limit passes too.
  const double percent = difference->Share() * 100.0;
  const bool within = percent <= args.maxSharePercent;
  std::printf("%s: %.3f %% of pixels differ by more than %d (largest %d; allowed %.3f %%)%s\n", args.files[0].c_str(),
              percent, args.threshold, difference->largest, args.maxSharePercent, within ? "" : " - DIFFERENT");
  // The marked picture is written even when the images match within tolerance, and a failed write
  // returns 2 whatever the comparison found.
  if (!args.diffFile.empty() && !engine::WritePng(args.diffFile, marked, error)) {
    std::fprintf(stderr, "png_compare: %s\n", error.c_str());
    return 2;
  }
  return within ? 0 : 1;
}

// The command line: arbitrary arguments (the input split at NUL bytes) never crash the parser, and it
// either gives options or an exit with a message.
#include "app/LaunchOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

std::optional<std::string> Environment(const char* name) {
  if (std::string(name) == "HOME") return std::string("/home/fuzz");
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\0') {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  if (args.size() > 64) return 0;
  const auto parsed = tumble::ParseLaunchOptions(args, &Environment);
  if (const auto* exit = std::get_if<tumble::LaunchExit>(&parsed)) {
    if (exit->status != 0 && exit->text.empty()) std::abort();  // a refusal always says why
  } else if (std::get<tumble::LaunchOptions>(parsed).dataDir.empty()) {
    std::abort();
  }
  return 0;
}

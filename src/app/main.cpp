/*
 * Hands the command line to the option parser, then either prints the parser's text and exits with
 * its status, or runs the game and returns its result.
 */
#include "app/Game.h"
#include "app/LaunchOptions.h"

#include "content/Content.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = tumble::ParseLaunchOptions(args, &tumble::ProcessEnvironment, tumble::kSceneNames);
  if (const auto* exit = std::get_if<tumble::LaunchExit>(&parsed)) {
    std::fputs(exit->text.c_str(), exit->status == 0 ? stdout : stderr);
    return exit->status;
  }
  return tumble::RunGame(std::get<tumble::LaunchOptions>(parsed));
}

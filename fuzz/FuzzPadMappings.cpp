// The controller-mappings file the player names with --pad-mappings: the game hands its bytes to SDL's
// mapping parser as they are, so that parser is what meets a hostile file. SDL comes from Debian without
// coverage instrumentation, so this one searches blind: it finds crashes and hangs, not new paths.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // SDL refuses a memory file of no bytes; the game would read an empty file
  SDL_RWops* file = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (file == nullptr) std::abort();
  SDL_GameControllerAddMappingsFromRW(file, 1);  // also closes it
  return 0;
}

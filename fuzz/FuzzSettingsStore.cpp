// The settings store opened on a file of arbitrary bytes: opening never crashes or hangs, and whatever
// it made of the file (a store, a salvaged one, one in memory) takes a write and reads it back, also
// after reopening when it is a file.
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
  static const fs::path folder = [] {
    fs::path made = fs::temp_directory_path() / ("tumble-fuzz-store-" + std::to_string(getpid()));
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tumble::LogCapture quiet;  // the store logs what it finds; nothing to see here
  const fs::path folder = Folder();
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
  const fs::path path = folder / "settings.db";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto store = tumble::SettingsStore::Open(path);
  (void)store->GetInt("Fullscreen", -1);
  (void)store->FindString("SelectedCharacter");
  if (!store->SetInt("fuzz", 12345) || store->GetInt("fuzz") != 12345) std::abort();
  const bool onFile = store->Path() == path;
  store.reset();
  if (onFile && tumble::SettingsStore::Open(path)->GetInt("fuzz") != 12345) std::abort();
  return 0;
}

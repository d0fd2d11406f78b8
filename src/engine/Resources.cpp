/*
 * Keeps templates in a map sorted by path, so lookups need no temporary string and Paths() lists
 * them in path order.
 */
#include "engine/Resources.h"

#include "engine/Log.h"

namespace tumble {

void Resources::Register(std::string path, Template value) {
  // Replacing assigns into the existing node, so a pointer Load gave out earlier stays valid and
  // shows the new template.
  auto [it, inserted] = templates.insert_or_assign(std::move(path), std::move(value));
  if (!inserted) Log::Warning("Resource '{}' was registered twice; the later one is kept", it->first);
}

const Template* Resources::Load(std::string_view path) const {
  const auto it = templates.find(path);
  if (it == templates.end()) {
    Log::Warning("No resource at '{}'", path);
    return nullptr;
  }
  return &it->second;
}

std::vector<std::string> Resources::Paths() const {
  std::vector<std::string> paths;
  paths.reserve(templates.size());
  for (const auto& entry : templates) paths.push_back(entry.first);
  return paths;
}

}  // namespace tumble

#pragma once

#include "engine/Template.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tumble {

/// The resource store: templates registered under paths ("Characters/Runner"). Lives as long as the
/// engine, across scene loads.
class Resources {
public:
  /// Registers `value` under `path`, replacing an earlier one with a warning.
  void Register(std::string path, Template value);
  /// The template under `path`, or nullptr (with a warning naming the path).
  const Template* Load(std::string_view path) const;
  bool Has(std::string_view path) const { return templates.find(path) != templates.end(); }
  std::vector<std::string> Paths() const;

private:
  std::map<std::string, Template, std::less<>> templates;
};

}  // namespace tumble

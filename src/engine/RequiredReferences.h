#pragma once

#include "engine/Ref.h"

#include <initializer_list>
#include <string_view>

namespace tumble {

class Component;

/// One designer-set reference a component cannot work without: the field's name and whether it is set.
struct RequiredReference {
  template <class T>
  RequiredReference(std::string_view name, const Ref<T>& reference) : field(name), set(reference.Get() != nullptr) {}
  template <class T>
  RequiredReference(std::string_view name, const T* pointer) : field(name), set(pointer != nullptr) {}

  std::string_view field;
  bool set = false;
};

/// The one check of a component's required references, made at its first activation. When any is missing
/// it logs one error naming the component, its object and every missing field, disables the component and
/// returns false, and the caller goes no further; nothing ever dereferences an unchecked reference.
bool CheckRequiredReferences(Component& component, std::string_view componentName,
                             std::initializer_list<RequiredReference> references);

}  // namespace tumble

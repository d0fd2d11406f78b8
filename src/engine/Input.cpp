/*
 * Turns reported pointer, key, button and pad events into state that the game polls by key, name
 * or device. Key events set key levels, and UpdateButtons then derives the named buttons and the
 * buttons of the two keyboard halves from them; pads write straight into their own device slots.
 * Keyboard axes are not stored but worked out from the held keys when read. BeginFrame must come
 * before a frame's events, since it wipes the press and release edges. An unknown name reads as
 * idle, while writing to one logs a warning and changes nothing.
 */
#include "engine/Input.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tumble {

namespace {

// Default bindings, in the order of Input::kButtonNames.
constexpr std::array<std::optional<Key>, Input::kButtonNames.size()> kButtonKeys{Key::Space, std::nullopt, Key::Enter,
                                                                                 Key::Enter};

// Either key of a pair is enough, and holding both counts no more than holding one.
struct AxisKeys {
  std::array<Key, 2> positive;
  std::array<Key, 2> negative;
};

// In the order of Input::kAxisNames.
constexpr std::array<AxisKeys, Input::kAxisNames.size()> kAxisKeys{{
    {{Key::D, Key::Right}, {Key::A, Key::Left}},
    {{Key::W, Key::Up}, {Key::S, Key::Down}},
}};

// A keyboard half: its axes' keys in the order of Input::kAxisNames, its buttons' in the order of
// Input::kDeviceButtonNames (either key of a pair holds the button).
struct HalfKeys {
  // A half has one key per direction, so its pairs name the same key twice.
  std::array<AxisKeys, Input::kAxisNames.size()> axes;
  std::array<std::array<Key, 2>, Input::kDeviceButtonNames.size()> buttons;
};

// The halves, in the order of their device slots.
constexpr std::array<HalfKeys, 2> kHalfKeys{{
    {{{{{Key::D, Key::D}, {Key::A, Key::A}}, {{Key::W, Key::W}, {Key::S, Key::S}}}},
     {{{Key::Space, Key::LeftShift}, {Key::Space, Key::LeftShift}}}},
    {{{{{Key::Right, Key::Right}, {Key::Left, Key::Left}}, {{Key::Up, Key::Up}, {Key::Down, Key::Down}}}},
     // Enter dashes in play but does not join: on a page it starts (kButtonStart).
     {{{Key::RightControl, Key::Enter}, {Key::RightControl, Key::RightControl}}}},
}};

}  // namespace

std::size_t Input::ButtonIndex(std::string_view name) {
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    if (kButtonNames[i] == name) return i;
  }
  return kNotFound;
}

std::size_t Input::AxisIndex(std::string_view name) {
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    if (kAxisNames[i] == name) return i;
  }
  return kNotFound;
}

std::size_t Input::DeviceButtonIndex(std::string_view name) {
  for (std::size_t i = 0; i < kDeviceButtonCount; ++i) {
    if (kDeviceButtonNames[i] == name) return i;
  }
  return kNotFound;
}

const Input::DeviceControls* Input::FindDevice(InputDevice device) const {
  // A free slot holds the empty device, so without this check asking for no device would match the
  // first free slot.
  if (device.IsNone()) return nullptr;
  for (const DeviceControls& slot : devices) {
    if (slot.device == device) return &slot;
  }
  return nullptr;
}

Input::DeviceControls* Input::FindPad(std::int32_t instance) {
  // Slots 0 and 1 are the keyboard halves; pads start at 2.
  for (std::size_t i = 2; i < kDeviceSlots; ++i) {
    if (devices[i].device == InputDevice::Pad(instance)) return &devices[i];
  }
  return nullptr;
}

InputDevice Input::DeviceAt(std::size_t slot) const { return slot < kDeviceSlots ? devices[slot].device : InputDevice{}; }

bool Input::DeviceConnected(InputDevice device) const { return FindDevice(device) != nullptr; }

float Input::GetDeviceAxis(InputDevice device, std::string_view name) const {
  const DeviceControls* slot = FindDevice(device);
  const std::size_t index = AxisIndex(name);
  if (slot == nullptr || index == kNotFound) return 0.0f;
  if (device.IsPad()) return slot->axes[index];
  // A half's axis comes from its own keys only: on the left half D alone gives 1 - 0 = 1, A alone
  // gives -1, and both together cancel to 0.
  const AxisKeys& bound = kHalfKeys[slot == &devices[0] ? 0 : 1].axes[index];
  return (AnyKeyHeld(bound.positive) ? 1.0f : 0.0f) - (AnyKeyHeld(bound.negative) ? 1.0f : 0.0f);
}

bool Input::GetDeviceButton(InputDevice device, std::string_view name) const {
  const DeviceControls* slot = FindDevice(device);
  const std::size_t index = DeviceButtonIndex(name);
  // Halves and pads read alike here, because UpdateButtons has already stored the halves' buttons
  // in their slots.
  return slot != nullptr && index != kNotFound && slot->buttons[index].held;
}

bool Input::GetDeviceButtonDown(InputDevice device, std::string_view name) const {
  const DeviceControls* slot = FindDevice(device);
  const std::size_t index = DeviceButtonIndex(name);
  return slot != nullptr && index != kNotFound && slot->buttons[index].down;
}

void Input::PadConnected(std::int32_t instance) {
  if (FindPad(instance) != nullptr) {
    Log::Warning("Input: pad {} is connected already", instance);
    return;
  }
  for (std::size_t i = 2; i < kDeviceSlots; ++i) {
    if (!devices[i].device.IsNone()) continue;
    // The lowest free slot is taken and overwritten whole, so nothing of an earlier pad's axes or
    // buttons carries over.
    devices[i] = DeviceControls{.device = InputDevice::Pad(instance)};
    return;
  }
  Log::Warning("Input: ignoring pad {}: {} pads have controls of their own already", instance, kMaxPads);
}

void Input::PadDisconnected(std::int32_t instance) {
  DeviceControls* slot = FindPad(instance);
  // A pad turned away by PadConnected for want of a slot may still report its disconnection, so
  // this passes without a warning.
  if (slot == nullptr) return;
  // Its Up edges would have nowhere to be read once the slot is free; a player's source reads the pad as
  // gone instead, which stands its character still.
  *slot = DeviceControls{};
}

void Input::SetPadAxis(std::int32_t instance, std::string_view name, float value) {
  DeviceControls* slot = FindPad(instance);
  const std::size_t index = AxisIndex(name);
  if (slot == nullptr || index == kNotFound) {
    Log::Warning("Input: ignoring axis '{}' of pad {}", name, instance);
    return;
  }
  // NaN needs its own test because it fails every comparison and would pass through the clamp; 1.7
  // becomes 1.
  slot->axes[index] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

void Input::SetPadButton(std::int32_t instance, std::string_view name, bool pressed) {
  DeviceControls* slot = FindPad(instance);
  const std::size_t index = DeviceButtonIndex(name);
  if (slot == nullptr || index == kNotFound) {
    Log::Warning("Input: ignoring button '{}' of pad {}", name, instance);
    return;
  }
  // The level stays in the pad's slot and does not feed the named buttons, which PressButton and
  // ReleaseButton drive.
  slot->buttons[index].SetLevel(pressed);
}

const Input::Control* Input::FindButton(std::string_view name) const {
  const std::size_t index = ButtonIndex(name);
  return index == kNotFound ? nullptr : &buttons[index];
}

// The check comes first because the key's value is used as an array index.
bool Input::GetKey(Key key) const { return IsValid(key) && keys[static_cast<std::size_t>(key)].held; }
bool Input::GetKeyDown(Key key) const { return IsValid(key) && keys[static_cast<std::size_t>(key)].down; }
bool Input::GetKeyUp(Key key) const { return IsValid(key) && keys[static_cast<std::size_t>(key)].up; }

bool Input::GetButton(std::string_view name) const {
  const Control* button = FindButton(name);
  return button != nullptr && button->held;
}

bool Input::GetButtonDown(std::string_view name) const {
  const Control* button = FindButton(name);
  return button != nullptr && button->down;
}

bool Input::GetButtonUp(std::string_view name) const {
  const Control* button = FindButton(name);
  return button != nullptr && button->up;
}

bool Input::AnyKeyHeld(std::span<const Key> anyOf) const {
  // Going through GetKey makes an invalid key count as not held; an empty list gives false.
  return std::any_of(anyOf.begin(), anyOf.end(), [this](Key key) { return GetKey(key); });
}

float Input::GetAxis(std::string_view name) const {
  const std::size_t index = AxisIndex(name);
  if (index == kNotFound) return 0.0f;
  const AxisKeys& bound = kAxisKeys[index];
  const float fromKeys = (AnyKeyHeld(bound.positive) ? 1.0f : 0.0f) - (AnyKeyHeld(bound.negative) ? 1.0f : 0.0f);
  // Keys and analog input add up before the clamp: D with a stick at 0.5 makes 1.5, cut to 1,
  // while A with a stick at 0.25 makes -0.75.
  return std::clamp(fromKeys + analog[index], -1.0f, 1.0f);
}

// Clears only the edges: held levels, axis values and the pointer position last until the next
// report changes them. Engine::RunFrame calls this just before polling the backend; the other way
// round, the new presses would be wiped before a component could read them.
void Input::BeginFrame() {
  pointer.ClearEdges();
  for (Control& key : keys) key.ClearEdges();
  for (Control& button : buttons) button.ClearEdges();
  for (DeviceControls& device : devices) {
    for (Control& button : device.buttons) button.ClearEdges();
  }
}

void Input::PointerPressed(glm::vec2 position) {
  pointerPosition = position;
  pointer.SetLevel(true);
}

void Input::PointerMoved(glm::vec2 position) { pointerPosition = position; }

void Input::PointerReleased(glm::vec2 position) {
  pointerPosition = position;
  pointer.SetLevel(false);
}

void Input::KeyPressed(Key key) {
  if (!IsValid(key)) {
    Log::Warning("Input: ignoring a press of key value {}, which is no key", static_cast<int>(key));
    return;
  }
  keys[static_cast<std::size_t>(key)].SetLevel(true);
  // Must follow the key's own change, since the buttons are derived from the key levels.
  UpdateButtons();
}

void Input::KeyReleased(Key key) {
  if (!IsValid(key)) {
    Log::Warning("Input: ignoring a release of key value {}, which is no key", static_cast<int>(key));
    return;
  }
  keys[static_cast<std::size_t>(key)].SetLevel(false);
  UpdateButtons();
}

void Input::PressButton(std::string_view name) {
  const std::size_t index = ButtonIndex(name);
  if (index == kNotFound) {
    Log::Warning("Input: ignoring a press of unknown button '{}'", name);
    return;
  }
  // Kept apart from the keys so that neither source can release the other's hold: with Enter down
  // and the same button pressed here, letting go of Enter leaves it held.
  pressedByBackend[index] = true;
  UpdateButtons();
}

void Input::ReleaseButton(std::string_view name) {
  const std::size_t index = ButtonIndex(name);
  if (index == kNotFound) {
    Log::Warning("Input: ignoring a release of unknown button '{}'", name);
    return;
  }
  pressedByBackend[index] = false;
  UpdateButtons();
}

void Input::UpdateButtons() {
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    // One key may drive several buttons, as Enter does for the last two; a button without a key
    // follows the backend alone. Every key event sends all buttons their level again, so SetLevel
    // must make no edge of an unchanged one.
    const bool keyDown = kButtonKeys[i].has_value() && GetKey(*kButtonKeys[i]);
    buttons[i].SetLevel(keyDown || pressedByBackend[i]);
  }
  for (std::size_t half = 0; half < kHalfKeys.size(); ++half) {
    // These follow keys only; a PressButton call does not reach the halves.
    for (std::size_t i = 0; i < kDeviceButtonCount; ++i) devices[half].buttons[i].SetLevel(AnyKeyHeld(kHalfKeys[half].buttons[i]));
  }
}

void Input::SetAnalogAxis(std::string_view name, float value) {
  const std::size_t index = AxisIndex(name);
  if (index == kNotFound) {
    Log::Warning("Input: ignoring analog value for unknown axis '{}'", name);
    return;
  }
  analog[index] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

void Input::ReleaseAll() {
  pointer.SetLevel(false);
  for (Control& key : keys) key.SetLevel(false);
  pressedByBackend.fill(false);
  // Runs after both of its sources are cleared, or it would set the buttons held again. It also
  // releases the keyboard halves, which is why the loop below starts at the first pad slot.
  UpdateButtons();
  analog.fill(0.0f);
  for (std::size_t i = 2; i < kDeviceSlots; ++i) {
    for (Control& button : devices[i].buttons) button.SetLevel(false);
    // The device itself is kept, so the pad stays connected and its next report counts.
    devices[i].axes.fill(0.0f);
  }
}

void Input::SetScreenSize(glm::ivec2 size) {
  // One bad side refuses the whole size: 0x720 leaves both the old width and height in place.
  if (size.x < 1 || size.y < 1) {
    Log::Warning("Input: ignoring screen size {}x{}; keeping {}x{}", size.x, size.y, screenSize.x, screenSize.y);
    return;
  }
  screenSize = size;
}

}  // namespace tumble

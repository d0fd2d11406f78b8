#pragma once

#include "engine/InputDevice.h"
#include "engine/Key.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tumble {

/// The input state that one frame reads, filled by a backend from its events.
///
/// Each frame the engine calls BeginFrame(), then lets the backend feed the frame's events, then the game
/// reads. Every control (the pointer, each key, each virtual button) has a level and two edges:
/// - Down: it went down during this frame's events.
/// - Held: its level after this frame's events (so true from the frame it went down until the frame
///   before it went up).
/// - Up: it went up during this frame's events.
/// A press and a release within one frame show both Down and Up (Held false), so a quick tap is never
/// lost; a release then a press show both edges with Held true. A press while down and a release while up
/// change nothing.
///
/// Buttons and axes are looked up by name in small fixed tables (case-sensitive); unknown names read
/// false or 0. Nothing here allocates per frame.
///
/// Besides the merged controls, which every device feeds, each device a local player can hold (an
/// InputDevice: a keyboard half or a pad) has axes and buttons of its own, so that two players never steer
/// each other: the left half reads W/A/S/D and dashes on Space or Left Shift, the right half reads the
/// arrows and dashes on Right Ctrl or Enter, a pad reads what its backend gives it by instance id.
class Input {
public:
  /// Down while Space is down or the backend presses it.
  static constexpr std::string_view kButtonJump = "Jump";
  /// Bound to no key: only the backend presses it (right mouse button, a pad's east button).
  static constexpr std::string_view kButtonFire2 = "Fire2";
  /// Confirms what the interface offers: down while Enter is down or the backend presses it.
  static constexpr std::string_view kButtonSubmit = "Submit";
  /// Starts what a page offers (its PLAY): down while Enter is down or the backend presses it (a pad's
  /// start button). Unlike "Submit" it is not on a pad's south button, which joins players.
  static constexpr std::string_view kButtonStart = "Start";
  /// Every virtual button name the game can read.
  static constexpr std::array<std::string_view, 4> kButtonNames{kButtonJump, kButtonFire2, kButtonSubmit,
                                                                kButtonStart};

  /// A device's own button that joins or leaves a local player: Space or Left Shift on the left half,
  /// Right Ctrl on the right half (Enter starts the page), a pad's south button.
  static constexpr std::string_view kButtonJoin = "Join";
  /// Every button a single device has: its dash ("Fire2") and "Join".
  static constexpr std::array<std::string_view, 2> kDeviceButtonNames{kButtonFire2, kButtonJoin};
  /// Pads with controls of their own at once; more are logged and ignored.
  static constexpr std::size_t kMaxPads = 4;
  /// Device slots: the two keyboard halves, then the pads.
  static constexpr std::size_t kDeviceSlots = 2 + kMaxPads;

  /// (D or Right) − (A or Left) plus the analog value, clamped to [−1, 1].
  static constexpr std::string_view kAxisHorizontal = "Horizontal";
  /// (W or Up) − (S or Down) plus the analog value, clamped to [−1, 1].
  static constexpr std::string_view kAxisVertical = "Vertical";
  /// Every axis name the game can read.
  static constexpr std::array<std::string_view, 2> kAxisNames{kAxisHorizontal, kAxisVertical};

  /// Screen size in pixels until the backend sets one.
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 720;

  /// The primary pointer (first touch or left mouse button) went down this frame.
  bool PointerDown() const { return pointer.down; }
  /// The primary pointer is down after this frame's events.
  bool PointerHeld() const { return pointer.held; }
  /// The primary pointer went up this frame.
  bool PointerUp() const { return pointer.up; }
  /// Last known pointer position in pixels, origin at the bottom-left of the screen; kept while up.
  glm::vec2 PointerPosition() const { return pointerPosition; }

  /// The key is down after this frame's events; false for `Key::Count` or a value out of range.
  bool GetKey(Key key) const;
  /// The key went down this frame.
  bool GetKeyDown(Key key) const;
  /// The key went up this frame.
  bool GetKeyUp(Key key) const;

  /// The named button is down (a bound key is down or the backend pressed it); false for unknown names.
  bool GetButton(std::string_view name) const;
  /// The named button's combined level went up this frame.
  bool GetButtonDown(std::string_view name) const;
  /// The named button's combined level went down this frame.
  bool GetButtonUp(std::string_view name) const;

  /// The named axis in [−1, 1], unsmoothed; 0 for unknown names.
  float GetAxis(std::string_view name) const;

  /// The device in `slot` (0 and 1: the keyboard halves, then the pads in the order they came); none for
  /// a free pad slot or a slot out of range.
  InputDevice DeviceAt(std::size_t slot) const;
  /// The keyboard halves always are; a pad from its PadConnected to its PadDisconnected.
  bool DeviceConnected(InputDevice device) const;
  /// `device`'s own axis in [−1, 1] (its keys, or its pad's stick); 0 for unknown names, None or a device
  /// that is not connected.
  float GetDeviceAxis(InputDevice device, std::string_view name) const;
  /// `device`'s own button (one of kDeviceButtonNames) is down; false for anything else.
  bool GetDeviceButton(InputDevice device, std::string_view name) const;
  /// `device`'s own button went down this frame.
  bool GetDeviceButtonDown(InputDevice device, std::string_view name) const;

  /// Names of the connected game pads, as the backend reported them.
  std::span<const std::string> ConnectedPadNames() const { return padNames; }
  /// Screen (drawable) size in pixels.
  glm::ivec2 ScreenSize() const { return screenSize; }

  /// Starts a frame: clears every Down and Up edge, keeps levels, positions and analog values.
  void BeginFrame();

  /// The primary pointer went down at `position` (pixels, origin bottom-left); ignored while down,
  /// except that the position is taken.
  void PointerPressed(glm::vec2 position);
  /// The primary pointer moved to `position`, up or down.
  void PointerMoved(glm::vec2 position);
  /// The primary pointer went up at `position`; ignored while up, except that the position is taken.
  void PointerReleased(glm::vec2 position);

  /// A key went down; ignored while it is down. Out-of-range keys are logged and ignored.
  void KeyPressed(Key key);
  /// A key went up; ignored while it is up.
  void KeyReleased(Key key);

  /// Holds the named button down regardless of its keys (a mouse button, a pad button). Unknown names
  /// are logged and ignored.
  void PressButton(std::string_view name);
  /// Lets go of a button held by PressButton; it stays down while a bound key is down.
  void ReleaseButton(std::string_view name);
  /// The analog part of the named axis (a pad stick), clamped to [−1, 1]; NaN reads as 0. It stays until
  /// set again. Unknown names are logged and ignored.
  void SetAnalogAxis(std::string_view name, float value);
  /// Lets go of everything: the pointer (where it is), every key and button, and the analog axes. What
  /// was down shows its Up edge this frame. For a backend that hands its events to someone else for a
  /// while, so that nothing stays held here meanwhile.
  void ReleaseAll();

  /// A pad came: it gets the first free pad slot (logged and ignored when there is none, or when it is
  /// there already).
  void PadConnected(std::int32_t instance);
  /// A pad went: what it held shows its Up edge this frame, its axes read 0, and its slot is free.
  void PadDisconnected(std::int32_t instance);
  /// The pad's own stick axis `name` (one of kAxisNames), clamped to [−1, 1]; NaN reads 0. It stays until
  /// set again. The merged axes are the backend's to set apart (SetAnalogAxis).
  void SetPadAxis(std::int32_t instance, std::string_view name, float value);
  /// The pad's own button `name` (one of kDeviceButtonNames) held or let go. The merged buttons are the
  /// backend's to press apart (PressButton).
  void SetPadButton(std::int32_t instance, std::string_view name, bool pressed);

  /// Replaces the list of connected pads (on connect or disconnect, not per frame: it allocates).
  void SetConnectedPads(std::vector<std::string> names) { padNames = std::move(names); }
  /// Sets the screen size in pixels; a size below 1×1 is logged and ignored.
  void SetScreenSize(glm::ivec2 size);

private:
  // Level and this frame's edges of one control.
  struct Control {
    bool held = false;
    bool down = false;
    bool up = false;

    void SetLevel(bool level) {
      if (level == held) return;
      held = level;
      (level ? down : up) = true;
    }
    void ClearEdges() { down = up = false; }
  };

  static constexpr std::size_t kButtonCount = kButtonNames.size();
  static constexpr std::size_t kDeviceButtonCount = kDeviceButtonNames.size();

  // One device's own controls. The keyboard halves' buttons follow their keys; their axes are read from
  // the keys when asked.
  struct DeviceControls {
    InputDevice device;
    std::array<Control, kDeviceButtonCount> buttons{};
    std::array<float, kAxisNames.size()> axes{};
  };
  static constexpr std::size_t kAxisCount = kAxisNames.size();
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

  static std::size_t ButtonIndex(std::string_view name);
  static std::size_t AxisIndex(std::string_view name);
  static std::size_t DeviceButtonIndex(std::string_view name);
  const DeviceControls* FindDevice(InputDevice device) const;
  DeviceControls* FindPad(std::int32_t instance);
  static bool IsValid(Key key) { return static_cast<std::size_t>(key) < kKeyCount; }
  const Control* FindButton(std::string_view name) const;
  void UpdateButtons();
  bool AnyKeyHeld(std::span<const Key> anyOf) const;

  Control pointer;
  glm::vec2 pointerPosition{0.0f, 0.0f};
  std::array<Control, kKeyCount> keys{};
  std::array<Control, kButtonCount> buttons{};
  std::array<bool, kButtonCount> pressedByBackend{};
  std::array<float, kAxisCount> analog{};
  std::array<DeviceControls, kDeviceSlots> devices{
      DeviceControls{.device = InputDevice::KeyboardLeft()}, DeviceControls{.device = InputDevice::KeyboardRight()}};
  std::vector<std::string> padNames;
  glm::ivec2 screenSize{kDefaultScreenWidth, kDefaultScreenHeight};
};

}  // namespace tumble

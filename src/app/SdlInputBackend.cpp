/*
 * Turns SDL's event queue into calls on the engine's Input once per Poll. Handle translates each
 * event as it is drained; pad names and the screen size are only flagged there and sent once the
 * queue is empty, and the sticks are read last. Actions that several devices share are recomputed
 * from stored held states, so one device letting go does not release what another still holds.
 * Open pads sit packed at the front of one array in connection order, and the first of them also
 * serves as the rumble motor for Haptics.
 */
#include "app/SdlInputBackend.h"

#include "engine/Input.h"
#include "engine/Key.h"
#include "engine/Log.h"

#include <SDL2/SDL.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tumble {

namespace {

// The three range mappings add an offset to the first key of a run, so they need Key to list its
// letters, Digit1 to Digit9 and F1 to F12 consecutively, as SDL does. SDL_SCANCODE_C, for example,
// is two past A and becomes Key::A + 2. A key with no counterpart gives nullopt, and Handle then
// tells Input nothing about it.
std::optional<Key> KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  }
  // SDL orders the digit row as it lies on the keyboard: 1 to 9, then 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
  }
  // Stops at F12 because SDL numbers F13 and up in a separate block, where this offset would not
  // hold.
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    default: return std::nullopt;
  }
}

// KMOD_ALT covers the left and the right Alt key, so either one works with either Enter key.
bool IsFullscreenShortcut(const SDL_KeyboardEvent& key) {
  if (key.keysym.scancode == SDL_SCANCODE_F11) return true;
  const bool enter = key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
  return enter && (key.keysym.mod & KMOD_ALT) != 0;
}

// One stick axis as a fraction of full travel; SDL's range is [−32768, 32767].
float StickFraction(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

// Rumble per impact: motor strengths (of 65535) and how long it lasts.
struct RumblePulse {
  // Strengths run from 0 to 65535: 0x6000 is 24576, about 37.5 % of full power.
  Uint16 lowFrequency = 0;
  Uint16 highFrequency = 0;
  Uint32 milliseconds = 0;
};

// In the order of HapticImpact: a tick, a bump and a thud.
constexpr std::array<RumblePulse, 3> kPulses{{
    {0x2000, 0x6000, 60},
    {0x6000, 0x9000, 110},
    {0xFFFF, 0xC000, 200},
}};

}  // namespace

// No Input is at hand yet, so the pads opened here are only stored; the first Poll announces them.
SdlInputBackend::SdlInputBackend(SDL_Window* target, const std::filesystem::path& controllerMappings)
    : window(target) {
  // Buttons by position: south jumps on every pad, whatever its face labels say.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // This also starts SDL's joystick and event subsystems. SDL counts subsystem starts, so each
  // success must be matched by one quit in the destructor.
  controllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllersReady) {
    Log::Error("Input: no game controllers: SDL cannot start them: {}", SDL_GetError());
    // Keyboard, mouse and window events still need the queue when controllers cannot start, so it
    // is started alone.
    eventsReady = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!eventsReady) Log::Error("Input: SDL cannot start its event queue: {}", SDL_GetError());
  }

  if (controllersReady && !controllerMappings.empty()) {
    // Must come before the scan below: SDL_IsGameController accepts a joystick only when a mapping
    // for it is known. The result is the number of mappings added, so 0 is still a success.
    const int added = SDL_GameControllerAddMappingsFromFile(controllerMappings.c_str());
    if (added < 0) {
      Log::Warning("Input: cannot read controller mappings from '{}': {}; using the built-in ones",
                   controllerMappings.string(), SDL_GetError());
    } else {
      Log::Info("Input: {} controller mappings from '{}'", added, controllerMappings.string());
    }
  }
  if (controllersReady) {
    const int devices = SDL_NumJoysticks();
    // A negative count needs no early return, as the loop below then runs zero times.
    if (devices < 0) Log::Warning("Input: cannot list the joysticks: {}", SDL_GetError());
    for (int i = 0; i < devices; ++i) {
      if (SDL_IsGameController(i)) OpenPad(i);
    }
  }
  RefreshViewSize();
}

// The callback given to Haptics captures this object, so it is taken away first. The pads are
// closed next, while the subsystem that owns them is still running.
SdlInputBackend::~SdlInputBackend() {
  if (haptics != nullptr) {
    haptics->SetOutput({});
    haptics->SetSupported(false);
  }
  for (std::size_t i = 0; i < padCount; ++i) SDL_GameControllerClose(pads[i].controller);
  if (controllersReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (eventsReady) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The order matters: pads opened at start become known to Input before any of their events are
// handled, and the sticks are read after the queue is drained, since SDL_PollEvent also refreshes
// the controller state.
void SdlInputBackend::Poll(Input& input, double /*seconds*/) {
  SyncPads(input);  // those opened at start
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) Handle(event, input);
  // Waiting for the queue to empty means that several pads coming or going in one Poll produce a
  // single list of names.
  if (padsChanged) ReportPads(input);
  // Several resizes in one Poll likewise reach Input as one call with the last size.
  if (viewChanged) {
    input.SetScreenSize(drawableSize);
    viewChanged = false;
  }
  UpdateStick(input);
}

// Reading also resets the count: after two presses this returns 2, then 0 until the next press.
int SdlInputBackend::TakeFullscreenToggles() { return std::exchange(fullscreenToggles, 0); }

void SdlInputBackend::Handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_QUIT: quitRequested = true; break;

    case SDL_WINDOWEVENT:
      // Moving to a display of another density changes the pixels without a resize.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        RefreshViewSize();
      }
      // SDL_QUIT follows only when the last window closes, so the close request is also taken
      // directly.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested = true;
      UpdateBackground(event.window.event);
      break;

    case SDL_KEYDOWN: {
      // SDL sends repeated key-down events while a key is held. Without this check, holding F11
      // would keep adding fullscreen toggles.
      if (event.key.repeat != 0) break;
      // Escape and the fullscreen shortcuts are not swallowed: the key still goes on to Input
      // below.
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) quitRequested = true;
      if (IsFullscreenShortcut(event.key)) ++fullscreenToggles;
      if (const auto key = KeyFromScancode(event.key.keysym.scancode)) input.KeyPressed(*key);
      break;
    }
    case SDL_KEYUP:
      if (const auto key = KeyFromScancode(event.key.keysym.scancode)) input.KeyReleased(*key);
      break;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
      // The right button shares Fire2 with the pads, so its state is stored and merged in
      // UpdateButtons instead of being sent directly.
      if (event.button.button == SDL_BUTTON_RIGHT) {
        rightMouseHeld = pressed;
        UpdateButtons(input);
      } else if (event.button.button == SDL_BUTTON_LEFT) {
        const glm::vec2 position = MousePosition(event.button.x, event.button.y);
        // The left button takes the pointer only when it is free, and releases it only if the
        // mouse holds it. A click made while a finger is down therefore produces neither a press
        // nor a release.
        if (pressed && pointerSource == PointerSource::None) {
          pointerSource = PointerSource::Mouse;
          input.PointerPressed(position);
        } else if (!pressed && pointerSource == PointerSource::Mouse) {
          pointerSource = PointerSource::None;
          input.PointerReleased(position);
        }
      }
      break;
    }
    case SDL_MOUSEMOTION:
      // With no button held the mouse still moves the pointer, which gives hovering; only a finger
      // holding the pointer shuts it out.
      if (event.motion.which == SDL_TOUCH_MOUSEID || pointerSource == PointerSource::Finger) break;
      input.PointerMoved(MousePosition(event.motion.x, event.motion.y));
      break;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& touch = event.tfinger;
      if (touch.touchId == SDL_MOUSE_TOUCHID) break;
      const glm::vec2 position = TouchPosition(touch.x, touch.y);
      if (event.type == SDL_FINGERDOWN) {
        // A second finger is ignored for its whole touch. It does not inherit the pointer when the
        // first one lifts, because its later events fail the check for the primary finger below.
        if (pointerSource != PointerSource::None) break;
        pointerSource = PointerSource::Finger;
        pointerTouch = touch.touchId;
        pointerFinger = touch.fingerId;
        input.PointerPressed(position);
        break;
      }
      // Both ids are compared, as a finger id is only meaningful together with its touch device.
      const bool primary = pointerSource == PointerSource::Finger && touch.touchId == pointerTouch &&
                           touch.fingerId == pointerFinger;
      if (!primary) break;
      if (event.type == SDL_FINGERMOTION) {
        input.PointerMoved(position);
      } else {
        pointerSource = PointerSource::None;
        input.PointerReleased(position);
      }
      break;
    }

    // For this event SDL puts a device index in `which`; for the removal below it is an instance
    // id. That is why OpenPad and ClosePad take different kinds of number.
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(event.cdevice.which);
      // Done at once rather than after the drain, so that Input knows the pad before any of its
      // button events later in the same queue.
      SyncPads(input);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(event.cdevice.which);
      SyncPads(input);
      // The closed pad's held buttons vanished with its entry, so recomputing here releases
      // actions that only that pad was holding.
      UpdateButtons(input);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = FindPad(event.cbutton.which);
      // A controller that was left closed, such as a fifth one, has no entry.
      if (pad == nullptr) break;
      const bool pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
      // These flags feed the shared actions in UpdateButtons, while the SetPadButton calls below
      // report the same press for this pad alone.
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) pad->south = pressed;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) pad->east = pressed;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) pad->start = pressed;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) input.SetPadButton(pad->instance, Input::kButtonJoin, pressed);
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) input.SetPadButton(pad->instance, Input::kButtonFire2, pressed);
      UpdateButtons(input);
      break;
    }
    default: break;
  }
}

// Both flags must clear before the app counts as in front. After a minimise with focus loss,
// RESTORED alone still notifies true; FOCUS_GAINED then makes it false. Other window events return
// early and notify nothing.
void SdlInputBackend::UpdateBackground(std::uint8_t windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED: minimised = false; break;
    default: return;
  }
  if (appPause != nullptr) appPause->Notify(!focused || minimised);
}

void SdlInputBackend::OpenPad(int deviceIndex) {
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (instance < 0 || FindPad(instance) != nullptr) return;  // gone again, or already open from the start
  if (padCount == kMaxPads) {
    Log::Warning("Input: ignoring game controller '{}': {} are open already", SDL_GameControllerNameForIndex(deviceIndex),
                 kMaxPads);
    return;
  }
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    Log::Warning("Input: cannot open game controller {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  // Appending keeps the used entries packed at the front, which the loops up to padCount and the
  // use of pads[0] for rumble rely on.
  pads[padCount++] = Pad{.controller = controller, .instance = instance};
  padsChanged = true;
  const char* name = SDL_GameControllerName(controller);
  Log::Info("Input: game controller '{}' connected{}", name != nullptr ? name : "unnamed",
            SDL_GameControllerHasRumble(controller) == SDL_TRUE ? ", can rumble" : "");
}

void SdlInputBackend::ClosePad(std::int32_t instance) {
  Pad* pad = FindPad(instance);
  if (pad == nullptr) return;
  // The name belongs to the controller, so it is read and logged before the close.
  const char* name = SDL_GameControllerName(pad->controller);
  Log::Info("Input: game controller '{}' disconnected", name != nullptr ? name : "unnamed");
  SDL_GameControllerClose(pad->controller);
  // Keep the connection order, so the first pad stays first.
  std::move(pad + 1, pads.begin() + static_cast<std::ptrdiff_t>(padCount), pad);
  // The shift leaves a second copy of the last entry behind. Closing the first of three pads moves
  // the other two to slots 0 and 1, and this clears slot 2 so that no controller pointer is held
  // twice.
  pads[--padCount] = Pad{};
  padsChanged = true;
}

// The pointer refers to a slot, not to a pad: after ClosePad shifts the array it may show another
// pad.
SdlInputBackend::Pad* SdlInputBackend::FindPad(std::int32_t instance) {
  for (std::size_t i = 0; i < padCount; ++i) {
    if (pads[i].instance == instance) return &pads[i];
  }
  return nullptr;
}

// Compares the open pads with the ids Input was last told about. Departures go first so that their
// slots are free for arrivals: with four known pads and one swapped for another, the new one takes
// the slot just set to -1.
void SdlInputBackend::SyncPads(Input& input) {
  for (std::int32_t& known : padsInInput) {
    if (known >= 0 && FindPad(known) == nullptr) {
      input.PadDisconnected(known);
      known = -1;
    }
  }
  for (std::size_t i = 0; i < padCount; ++i) {
    const std::int32_t instance = pads[i].instance;
    if (std::find(padsInInput.begin(), padsInInput.end(), instance) != padsInInput.end()) continue;
    const auto free = std::find(padsInInput.begin(), padsInInput.end(), -1);
    if (free == padsInInput.end()) break;  // cannot be: as many slots as pads
    *free = instance;
    input.PadConnected(instance);
  }
}

void SdlInputBackend::ReportPads(Input& input) {
  std::vector<std::string> names;
  names.reserve(padCount);
  for (std::size_t i = 0; i < padCount; ++i) {
    const char* name = SDL_GameControllerName(pads[i].controller);
    names.emplace_back(name != nullptr ? name : "Game controller");
  }
  input.SetConnectedPads(std::move(names));
  padsChanged = false;
  // The first pad may now be a different one, so its ability to rumble is looked up again.
  UpdateHapticsSupport();
}

// Each action is the OR of its sources over all pads. If two pads hold south and one lets go, jump
// and submit stay pressed until the other lets go too.
void SdlInputBackend::UpdateButtons(Input& input) const {
  bool jump = false;
  bool fire2 = rightMouseHeld;
  bool submit = false;
  bool start = false;
  for (std::size_t i = 0; i < padCount; ++i) {
    jump = jump || pads[i].south;
    fire2 = fire2 || pads[i].east;
    submit = submit || pads[i].south || pads[i].start;
    start = start || pads[i].start;
  }
  jump ? input.PressButton(Input::kButtonJump) : input.ReleaseButton(Input::kButtonJump);
  fire2 ? input.PressButton(Input::kButtonFire2) : input.ReleaseButton(Input::kButtonFire2);
  submit ? input.PressButton(Input::kButtonSubmit) : input.ReleaseButton(Input::kButtonSubmit);
  start ? input.PressButton(Input::kButtonStart) : input.ReleaseButton(Input::kButtonStart);
}

glm::vec2 SdlInputBackend::Stick(std::size_t index) const {
  SDL_GameController* controller = pads[index].controller;
  // SDL's y grows downwards; Vertical grows up.
  const glm::vec2 stick{StickFraction(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX)),
                        -StickFraction(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY))};
  const float length = glm::length(stick);
  // Also keeps a centred stick of length 0 away from the division below.
  if (length <= kStickDeadZone) return {0.0f, 0.0f};
  // Rescaled past the dead zone, so the value starts from 0 at its edge instead of jumping.
  const float scaled = std::min((length - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f);
  // Changes the length but keeps the direction. A stick at (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5
  // and returns (0.5, 0); one at (1, 1) has length 1.41, is capped at 1 and returns about (0.71,
  // 0.71).
  return stick * (scaled / length);
}

void SdlInputBackend::UpdateStick(Input& input) const {
  for (std::size_t i = 0; i < padCount; ++i) {
    const glm::vec2 own = Stick(i);
    input.SetPadAxis(pads[i].instance, Input::kAxisHorizontal, own.x);
    input.SetPadAxis(pads[i].instance, Input::kAxisVertical, own.y);
  }
  // The most deflected stick steers, so any pad in reach will do.
  glm::vec2 steer{0.0f, 0.0f};
  float strongest = 0.0f;
  for (std::size_t i = 0; i < padCount; ++i) {
    SDL_GameController* controller = pads[i].controller;
    // SDL's y grows downwards; Vertical grows up.
    const glm::vec2 stick{StickFraction(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX)),
                          -StickFraction(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY))};
    const float length = glm::length(stick);
    // Raw lengths are compared, and on a tie the earlier pad keeps steering. With sticks at 0.5
    // and 0.9 the second wins and steers at 0.875.
    if (length <= kStickDeadZone || length <= strongest) continue;
    // Rescaled past the dead zone, so the value starts from 0 at its edge instead of jumping.
    const float scaled = std::min((length - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f);
    steer = stick * (scaled / length);
    strongest = length;
  }
  // Sent even when no stick is deflected, so the axes return to 0 after a release or an unplugged
  // pad.
  input.SetAnalogAxis(Input::kAxisHorizontal, steer.x);
  input.SetAnalogAxis(Input::kAxisVertical, steer.y);
}

void SdlInputBackend::SetViewSize(glm::ivec2 windowUnits, glm::ivec2 pixels) {
  // Keeps windowSize at 1 or more, which MousePosition divides by.
  if (windowUnits.x < 1 || windowUnits.y < 1 || pixels.x < 1 || pixels.y < 1) return;
  if (windowUnits == windowSize && pixels == drawableSize) return;
  windowSize = windowUnits;
  drawableSize = pixels;
  viewChanged = true;
}

void SdlInputBackend::RefreshViewSize() {
  if (window == nullptr) return;
  // If SDL fills nothing in, the zeros are rejected by SetViewSize and the previous sizes stay.
  glm::ivec2 units{0, 0};
  glm::ivec2 pixels{0, 0};
  SDL_GetWindowSize(window, &units.x, &units.y);
  SDL_GL_GetDrawableSize(window, &pixels.x, &pixels.y);
  SetViewSize(units, pixels);
}

// In a 1280x720 window with 2560x1440 pixels the scale is 2, so the mouse at (0, 0) becomes (1, 1)
// from the top-left and is returned as (1, 1439).
glm::vec2 SdlInputBackend::MousePosition(int x, int y) const {
  const glm::vec2 scale = glm::vec2(drawableSize) / glm::vec2(windowSize);
  const glm::vec2 centre = (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) * scale;
  return {centre.x, static_cast<float>(drawableSize.y) - centre.y};
}

// Touches arrive as fractions from the top-left corner: (0.5, 0.25) on 1280x720 pixels becomes
// (640, 540).
glm::vec2 SdlInputBackend::TouchPosition(float x, float y) const {
  return {x * static_cast<float>(drawableSize.x), (1.0f - y) * static_cast<float>(drawableSize.y)};
}

void SdlInputBackend::ConnectHaptics(Haptics& target) {
  haptics = &target;
  haptics->SetOutput([this](HapticImpact impact) { Rumble(impact); });
  // Pads may have been open since construction, so the support flag is set now instead of at the
  // next pad change.
  UpdateHapticsSupport();
}

void SdlInputBackend::UpdateHapticsSupport() {
  if (haptics == nullptr) return;
  haptics->SetSupported(padCount > 0 && SDL_GameControllerHasRumble(pads[0].controller) == SDL_TRUE);
}

// The impact's value is the index into kPulses, so a new HapticImpact needs its own entry there.
// SDL ends the pulse by itself after the given time, and a new pulse replaces one still running.
void SdlInputBackend::Rumble(HapticImpact impact) {
  if (padCount == 0) return;
  const RumblePulse& pulse = kPulses[static_cast<std::size_t>(impact)];
  if (SDL_GameControllerRumble(pads[0].controller, pulse.lowFrequency, pulse.highFrequency, pulse.milliseconds) != 0 &&
      !rumbleFailureLogged) {
    Log::Warning("Input: the game controller cannot rumble: {}", SDL_GetError());
    // Logged once per backend, as a pad that cannot rumble would otherwise add a warning on each
    // impact.
    rumbleFailureLogged = true;
  }
}

}  // namespace tumble

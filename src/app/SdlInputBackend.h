#pragma once

#include "engine/AppPause.h"
#include "engine/Input.h"
#include "engine/InputBackend.h"
#include "sdk/Haptics.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace tumble {

/// Live input from SDL: each Poll drains SDL's event queue into the engine's Input.
/// - The primary pointer is the left mouse button or the first finger down (whichever came first holds
///   it until it lifts). Positions are drawable pixels with the origin at the bottom-left: touches scale
///   their normalised position by the drawable size, the mouse names the centre of the pixel under it,
///   scaled from window units to pixels on high-DPI displays. Mouse events that SDL makes up from touches
///   (and touches it makes up from the mouse) are ignored, so nothing is seen twice.
/// - Keys by physical position (scancode), so W/A/S/D sit under the same fingers on any layout.
/// - "Jump" from a pad's south button, "Fire2" from the right mouse button or a pad's east button (by
///   position, whatever the pad's labels say), "Submit" from a pad's south or start button, "Start" from
///   its start button (Enter on the keyboard is Input's own); the analog axes from the most deflected left
///   stick with a radial dead zone.
/// - Each pad also as a device of its own, by SDL's instance id: its left stick (the same dead zone), its
///   east button as its "Fire2" and its south button as its "Join".
/// - Game controllers open at start and on hot-plug; their names go to Input. The first pad rumbles for
///   Haptics when it can.
/// - Window resizes set Input's screen size; closing the window or Escape asks to quit; F11 or Alt+Enter
///   asks for a fullscreen toggle.
/// - The window losing the focus or being minimised is the app going to the background for AppPause, and
///   it comes back when the window has the focus and is not minimised.
/// Opens SDL's game controller subsystem for its lifetime. Poll allocates only when pads come or go.
class SdlInputBackend : public InputBackend {
public:
  /// Stick deflection (fraction of full travel) below which the stick reads 0.
  static constexpr float kStickDeadZone = 0.2f;
  /// Pads open at once at most; more are logged and left closed.
  static constexpr std::size_t kMaxPads = 4;

  /// `window` (may be null) gives the sizes that map mouse and touch positions to pixels; without one,
  /// set them with SetViewSize. `controllerMappings` names a file of extra controller mappings to add to
  /// SDL's built-in database; empty for the built-in one alone.
  explicit SdlInputBackend(SDL_Window* window, const std::filesystem::path& controllerMappings = {});
  ~SdlInputBackend() override;
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  void Poll(Input& input, double seconds) override;

  /// The player closed the window, pressed Escape, or the system asked the program to end.
  bool QuitRequested() const { return quitRequested; }
  /// How many times F11 or Alt+Enter went down since the last call (each press is a toggle, so two in
  /// one frame leave the window as it was).
  int TakeFullscreenToggles();

  /// Window size in screen units and drawable size in pixels, as used to map positions; refreshed from
  /// the window on every resize. Sizes below 1×1 are ignored.
  void SetViewSize(glm::ivec2 windowSize, glm::ivec2 drawableSize);
  /// Drawable size in pixels.
  glm::ivec2 DrawableSize() const { return drawableSize; }

  /// Plays `haptics`' impacts on the first pad's rumble and keeps its support flag up to date as pads
  /// come and go. `haptics` must outlive this backend, which disconnects it when destroyed.
  void ConnectHaptics(Haptics& haptics);
  /// Reports the window's focus and minimise changes to `pause`, which must outlive this backend.
  void ConnectAppPause(AppPause& pause) { appPause = &pause; }

private:
  enum class PointerSource : std::uint8_t { None, Mouse, Finger };

  struct Pad {
    _SDL_GameController* controller = nullptr;  // owned
    std::int32_t instance = -1;                  // SDL_JoystickID
    bool south = false;
    bool east = false;
    bool start = false;
  };

  /// Tells Input which pads came and went since it last heard.
  void SyncPads(Input& input);

  void Handle(const SDL_Event& event, Input& input);
  /// Follows the window's focus and minimised state, and tells AppPause whether the app is behind.
  void UpdateBackground(std::uint8_t windowEvent);
  void OpenPad(int deviceIndex);
  void ClosePad(std::int32_t instance);
  Pad* FindPad(std::int32_t instance);
  void ReportPads(Input& input);
  void UpdateButtons(Input& input) const;
  void UpdateStick(Input& input) const;
  /// The left stick of pads[index], dead zone applied.
  glm::vec2 Stick(std::size_t index) const;
  void RefreshViewSize();
  void UpdateHapticsSupport();
  void Rumble(HapticImpact impact);
  glm::vec2 MousePosition(int x, int y) const;
  glm::vec2 TouchPosition(float x, float y) const;

  SDL_Window* window = nullptr;
  bool controllersReady = false;  // the game controller subsystem is ours to quit
  bool eventsReady = false;       // only the event subsystem is, when controllers could not start
  std::array<Pad, kMaxPads> pads{};
  std::size_t padCount = 0;
  std::array<std::int32_t, kMaxPads> padsInInput{-1, -1, -1, -1};  // instance ids Input has as devices
  bool padsChanged = true;
  glm::ivec2 windowSize{Input::kDefaultScreenWidth, Input::kDefaultScreenHeight};
  glm::ivec2 drawableSize{Input::kDefaultScreenWidth, Input::kDefaultScreenHeight};
  bool viewChanged = false;
  PointerSource pointerSource = PointerSource::None;
  std::int64_t pointerTouch = 0;   // SDL_TouchID of the finger holding the pointer
  std::int64_t pointerFinger = 0;  // its SDL_FingerID
  bool rightMouseHeld = false;
  bool quitRequested = false;
  int fullscreenToggles = 0;
  bool rumbleFailureLogged = false;
  Haptics* haptics = nullptr;
  AppPause* appPause = nullptr;
  bool focused = true;     // a window opens in front; its first focus event changes nothing
  bool minimised = false;
};

}  // namespace tumble

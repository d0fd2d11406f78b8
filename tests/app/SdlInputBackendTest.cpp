/*
 * Feeds SDL events and virtual game controllers to the SDL input backend and checks what arrives
 * in the engine's input. A test makes a backend, pushes events or changes a pad, then runs one
 * frame, in which the backend empties SDL's queue into the input. Levels last until the release,
 * while down and up edges last for one frame. The same backend also reports quit and fullscreen
 * requests, tells the app pause about focus, opens and closes pads, and drives haptics, so those
 * are checked here too. SDL runs from SetUp to TearDown, and the backend must go before it.
 */
#include "app/SdlInputBackend.h"

#include "engine/AppPause.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Key.h"
#include "engine/Log.h"
#include "sdk/Haptics.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tumble {
namespace {

// Builds a button event with the state that fits its type. The field `which` names the mouse:
// SDL_TOUCH_MOUSEID there marks an event that SDL made from a touch. Positions are in window units
// with the origin at the top left.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.which = which;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// Any id but SDL_MOUSE_TOUCHID will do, as that one marks touches that SDL makes from the mouse.
constexpr SDL_TouchID kScreen = 1;

// Positions run from 0 to 1 across the window, with y growing downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = kScreen) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = touch;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  event.tfinger.pressure = 1.0f;
  return event;
}

// The scancode is the key's place on the keyboard; the key symbol is looked up from it under SDL's
// current layout. A repeat other than 0 marks a press made by holding the key down.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.scancode = code;
  event.key.keysym.sym = SDL_GetKeyFromScancode(code);
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event Quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  return event;
}

// What a virtual pad's rumble motor was last asked for.
struct RumbleLog {
  int calls = 0;
  Uint16 low = 0;
  Uint16 high = 0;
};

// Has the signature SDL expects of a virtual pad's rumble callback; 0 tells SDL that it worked.
// The log is passed through as user data and must outlive the pad.
int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  auto* log = static_cast<RumbleLog*>(userdata);
  ++log->calls;
  log->low = low;
  log->high = high;
  return 0;
}

// Input tests run on SDL's dummy video driver: no display, events pushed by hand, pads made up.
class SdlInputBackendTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to come before SDL_Init, which picks the video driver from this variable.
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }

  void TearDown() override {
    // The backend goes first, because what it opened through SDL has to be released while SDL
    // still runs.
    backend.reset();
    SDL_Quit();
  }

  // A backend without a window: a 640×360 window with 1280×720 pixels, as on a high-DPI display.
  void MakeBackend(const std::filesystem::path& mappings = {}) {
    backend = std::make_unique<SdlInputBackend>(nullptr, mappings);
    backend->SetViewSize({640, 360}, {1280, 720});
  }

  // A failed ASSERT returns from this function only; the calling test carries on, marked as
  // failed.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  // Pushes `events`, then runs one frame of input.
  void Frame(const std::vector<SDL_Event>& events = {}) {
    for (const SDL_Event& event : events) Push(event);
    // Starting the frame clears the last frame's edges, so it must come before the poll that
    // records new ones. In the other order a press would be wiped before the test could read it.
    input.BeginFrame();
    backend->Poll(input, 0.0);
  }

  // Attaches a virtual game controller and returns its device index.
  static int AttachPad(const char* name, RumbleLog* rumble = nullptr) {
    // The pad has the full set of controller axes and buttons, so the tests can use SDL's
    // controller constants directly as the virtual joystick's axis and button numbers.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    // A pad without this callback has no motor as far as SDL can tell, which the haptics test
    // relies on.
    if (rumble != nullptr) {
      desc.userdata = rumble;
      desc.Rumble = &RecordRumble;
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    return index;
  }

  // The virtual joystick behind the pad at `deviceIndex`, once the backend has opened it.
  static SDL_Joystick* OpenedPad(int deviceIndex) {
    // SDL finds only opened joysticks by instance id, so a null here means the backend has not
    // taken the pad. Call it after a frame has followed the attaching.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    EXPECT_NE(joystick, nullptr) << "the backend has not opened pad " << deviceIndex;
    return joystick;
  }

  std::vector<std::string> PadNames() const {
    const auto names = input.ConnectedPadNames();
    return {names.begin(), names.end()};
  }

  Input input;
  std::unique_ptr<SdlInputBackend> backend;
};

// One frame of events and the state expected right after it. `held` is the level at the end of the
// frame, `down` and `up` are the edges within it; a click inside one frame has both edges and no
// level.
struct PointerStep {
  const char* name;
  std::vector<SDL_Event> events;
  bool down;
  bool held;
  bool up;
  glm::vec2 position;  // drawable pixels, origin bottom-left
};

void ExpectPointer(const Input& input, const PointerStep& step) {
  SCOPED_TRACE(step.name);
  EXPECT_EQ(input.PointerDown(), step.down);
  EXPECT_EQ(input.PointerHeld(), step.held);
  EXPECT_EQ(input.PointerUp(), step.up);
  EXPECT_FLOAT_EQ(input.PointerPosition().x, step.position.x);
  EXPECT_FLOAT_EQ(input.PointerPosition().y, step.position.y);
}

// Window units are half pixels here: the pixel under window point (x, y) has its centre at
// (2x + 1, 720 − (2y + 1)).
TEST_F(SdlInputBackendTest, MouseLeftButtonIsThePointerInBottomLeftPixels) {
  MakeBackend();
  // The steps share one input and build on each other, so their order matters. The press at window
  // point (10, 20) covers pixels 20 to 22 and 40 to 42 from the top, so its centre is x = 21 and y
  // = 720 − 41 = 679. Steps without pointer events expect the last position again.
  const PointerStep steps[] = {
      {"press", {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)}, true, true, false, {21.0f, 679.0f}},
      {"drag", {MouseMotion(100, 50)}, false, true, false, {201.0f, 619.0f}},
      {"release", {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 200)}, false, false, true, {601.0f, 319.0f}},
      {"hover to the top-left pixel", {MouseMotion(0, 0)}, false, false, false, {1.0f, 719.0f}},
      {"click within one frame at the bottom-right pixel",
       {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 639, 359),
        MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 639, 359)},
       true, false, true, {1279.0f, 1.0f}},
      {"other buttons leave the pointer alone",
       {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5),
        MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 5, 5)},
       false, false, false, {1279.0f, 1.0f}},
      {"the right button's release neither",
       {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 5)}, false, false, false, {1279.0f, 1.0f}},
  };
  for (const PointerStep& step : steps) {
    Frame(step.events);
    ExpectPointer(input, step);
  }
}

// Touches are normalised to the window: (x, y) lands on (1280x, 720(1 − y)).
TEST_F(SdlInputBackendTest, FirstFingerIsThePointerAndTouchMadeMouseEventsAreIgnored) {
  MakeBackend();
  // The pointer belongs to whichever finger or button took it first, until that one lets go.
  // Finger 7 at (0.25, 0.75) gives 1280 × 0.25 = 320 and 720 × 0.25 = 180; unlike the mouse, a
  // touch gets no half-unit shift to a pixel's centre. The made-up mouse events carry other
  // positions, so following one of them would show in the result.
  const PointerStep steps[] = {
      {"first finger down, with the mouse events SDL makes of it",
       {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), MouseMotion(0, 0, SDL_TOUCH_MOUSEID),
        MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0, SDL_TOUCH_MOUSEID)},
       true, true, false, {320.0f, 180.0f}},
      {"it moves", {Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), MouseMotion(1, 1, SDL_TOUCH_MOUSEID)},
       false, true, false, {640.0f, 360.0f}},
      {"a second finger comes and goes unseen",
       {Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), Finger(SDL_FINGERUP, 8, 0.8f, 0.8f)},
       false, true, false, {640.0f, 360.0f}},
      {"the first finger lifts",
       {Finger(SDL_FINGERUP, 7, 0.5f, 0.25f), MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0, SDL_TOUCH_MOUSEID)},
       false, false, true, {640.0f, 540.0f}},
      {"a touch-made click alone is no press",
       {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0, SDL_TOUCH_MOUSEID), MouseMotion(2, 2, SDL_TOUCH_MOUSEID)},
       false, false, false, {640.0f, 540.0f}},
      {"nor is a mouse-made touch", {Finger(SDL_FINGERDOWN, 1, 0.0f, 0.0f, SDL_MOUSE_TOUCHID)},
       false, false, false, {640.0f, 540.0f}},
      {"the mouse takes the pointer", {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 359)},
       true, true, false, {1.0f, 1.0f}},
      {"a finger cannot take it from the mouse",
       {Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), Finger(SDL_FINGERUP, 9, 0.5f, 0.5f)}, false, true, false, {1.0f, 1.0f}},
      {"until the mouse lets go", {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 359)},
       false, false, true, {1.0f, 1.0f}},
  };
  for (const PointerStep& step : steps) {
    Frame(step.events);
    ExpectPointer(input, step);
  }
}

// Takes each key through press, hold and release over three frames. The case ends with the key up,
// so the next one starts with none held.
TEST_F(SdlInputBackendTest, KeysMapByPositionWithLevelsAndEdges) {
  MakeBackend();
  const struct {
    SDL_Scancode code;
    Key key;
  } cases[] = {
      {SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_Z, Key::Z},
      {SDL_SCANCODE_1, Key::Digit1},      {SDL_SCANCODE_9, Key::Digit9},      {SDL_SCANCODE_0, Key::Digit0},
      {SDL_SCANCODE_F1, Key::F1},         {SDL_SCANCODE_F12, Key::F12},       {SDL_SCANCODE_SPACE, Key::Space},
      {SDL_SCANCODE_RETURN, Key::Enter},  {SDL_SCANCODE_KP_ENTER, Key::Enter}, {SDL_SCANCODE_TAB, Key::Tab},
      {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_LSHIFT, Key::LeftShift},
      {SDL_SCANCODE_RSHIFT, Key::RightShift},   {SDL_SCANCODE_LCTRL, Key::LeftControl},
      {SDL_SCANCODE_RCTRL, Key::RightControl},  {SDL_SCANCODE_LALT, Key::LeftAlt},
      {SDL_SCANCODE_RALT, Key::RightAlt},       {SDL_SCANCODE_UP, Key::Up},
      {SDL_SCANCODE_DOWN, Key::Down},           {SDL_SCANCODE_LEFT, Key::Left},
      {SDL_SCANCODE_RIGHT, Key::Right},         {SDL_SCANCODE_ESCAPE, Key::Escape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.code));
    Frame({KeyEvent(SDL_KEYDOWN, c.code)});
    // Goes through the whole key set, not just the expected key, so a scancode that pressed two
    // keys or the wrong one fails. Return and keypad Enter share one key.
    for (std::size_t k = 0; k < kKeyCount; ++k) {
      const Key key = static_cast<Key>(k);
      ASSERT_EQ(input.GetKey(key), key == c.key) << KeyName(key);
    }
    EXPECT_TRUE(input.GetKeyDown(c.key));
    Frame();
    EXPECT_TRUE(input.GetKey(c.key));
    EXPECT_FALSE(input.GetKeyDown(c.key));
    Frame({KeyEvent(SDL_KEYUP, c.code)});
    EXPECT_FALSE(input.GetKey(c.key));
    EXPECT_TRUE(input.GetKeyUp(c.key));
  }

  // Scancodes without a key of their own must be dropped and not land on some other key.
  Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_5)});
  for (std::size_t k = 0; k < kKeyCount; ++k) EXPECT_FALSE(input.GetKey(static_cast<Key>(k))) << KeyName(static_cast<Key>(k));
}

TEST_F(SdlInputBackendTest, QuitComesFromTheSystemTheWindowAndEscape) {
  const struct {
    const char* name;
    std::vector<SDL_Event> events;
    bool quit;
  } cases[] = {
      {"quit event", {Quit()}, true},
      {"window closed", {WindowEvent(SDL_WINDOWEVENT_CLOSE)}, true},
      {"escape", {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)}, true},
      {"other keys and window events",
       {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q), KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE),
        WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED)},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new backend for each case, so that a quit request from one row cannot count in the next.
    MakeBackend();
    // An empty frame first: it drains what SDL queued by itself and shows that a backend does not
    // start out asking to quit.
    Frame();
    EXPECT_FALSE(backend->QuitRequested());
    Frame(c.events);
    EXPECT_EQ(backend->QuitRequested(), c.quit);
  }
}

// Only a fresh press toggles; the repeats that SDL sends while F11 is held do not, or the window
// would flicker between the two states. Enter needs either Alt key, and Alt needs Enter.
TEST_F(SdlInputBackendTest, FullscreenToggleOnF11AndAltEnter) {
  MakeBackend();
  const struct {
    const char* name;
    SDL_Event event;
    bool toggle;
  } cases[] = {
      {"F11", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11), true},
      {"F11 held down repeats nothing", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE, 1), false},
      {"F11 up", KeyEvent(SDL_KEYUP, SDL_SCANCODE_F11), false},
      {"left Alt+Enter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), true},
      {"right Alt+keypad Enter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, KMOD_RALT), true},
      {"Enter alone", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN), false},
      {"Ctrl+Enter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LCTRL), false},
      {"Alt+F", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F, KMOD_LALT), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame({c.event});
    EXPECT_EQ(backend->TakeFullscreenToggles(), c.toggle ? 1 : 0);
    // Taking the count resets it, so a caller that asks each frame acts on a press once.
    EXPECT_EQ(backend->TakeFullscreenToggles(), 0) << "taken once";
  }
}

// Presses within one frame each count: an even number leaves the window as it was.
TEST_F(SdlInputBackendTest, EveryFullscreenPressInAFrameCounts) {
  MakeBackend();
  // Two presses of F11 and one of Alt+Enter make 3, an odd number, so the window would change
  // over.
  Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11), KeyEvent(SDL_KEYUP, SDL_SCANCODE_F11),
         KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11), KeyEvent(SDL_KEYUP, SDL_SCANCODE_F11),
         KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT)});
  EXPECT_EQ(backend->TakeFullscreenToggles(), 3);
  EXPECT_EQ(backend->TakeFullscreenToggles(), 0);
}

TEST_F(SdlInputBackendTest, WindowResizeSetsTheScreenSizeAndThePositionScale) {
  SDL_Window* window = SDL_CreateWindow("input", 0, 0, 640, 360, SDL_WINDOW_RESIZABLE);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  // With a real window the backend finds the sizes itself, with no SetViewSize call from the test.
  backend = std::make_unique<SdlInputBackend>(window);
  Frame();
  EXPECT_EQ(input.ScreenSize(), glm::ivec2(640, 360));

  SDL_SetWindowSize(window, 800, 600);
  // The window has its new size before the click is pushed, so the click is placed by that size.
  // One unit is one pixel here: the top-left pixel's centre is x = 0.5 and y = 600 − 0.5 = 599.5.
  // The old height would give 359.5.
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0)});
  EXPECT_EQ(input.ScreenSize(), glm::ivec2(800, 600));
  EXPECT_EQ(backend->DrawableSize(), glm::ivec2(800, 600));
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(input.PointerPosition().y, 599.5f);

  // The backend was given a pointer to the window, so it goes first.
  backend.reset();
  SDL_DestroyWindow(window);
}

// Keeps each notification in order, so that a repeated or missing one shows, which a single flag
// would hide.
struct PauseListener {
  std::vector<bool> heard;
  void OnPause(bool paused) { heard.push_back(paused); }
};

TEST_F(SdlInputBackendTest, FocusAndMinimiseAreTheAppGoingToTheBackgroundAndBack) {
  MakeBackend();
  AppPause pause;
  PauseListener listener;
  pause.PauseChanged.Subscribe<&PauseListener::OnPause>(listener);
  backend->ConnectAppPause(pause);
  // The app is in front only while it has focus and is not minimised, and a notification comes
  // only when that changes. After "focus lost" the minimise and restore steps change nothing, as
  // the focus is still away; the focus gained ends the pause. The steps carry this state on from
  // one to the next.
  const struct {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<bool> heard;
  } steps[] = {
      {"the first focus changes nothing", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
      {"focus lost", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {true}},
      {"minimised while unfocused: still behind", {WindowEvent(SDL_WINDOWEVENT_MINIMIZED)}, {}},
      {"restored, not yet focused", {WindowEvent(SDL_WINDOWEVENT_RESTORED)}, {}},
      {"focused again", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {false}},
      {"minimised and restored in one frame",
       {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
       {true, false}},
      {"other window events", {WindowEvent(SDL_WINDOWEVENT_MOVED), WindowEvent(SDL_WINDOWEVENT_EXPOSED)}, {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Leaves only what this step makes the listener hear.
    listener.heard.clear();
    Frame(step.events);
    EXPECT_EQ(listener.heard, step.heard);
  }
  EXPECT_FALSE(pause.Paused());
  pause.PauseChanged.Unsubscribe<&PauseListener::OnPause>(listener);
}

TEST_F(SdlInputBackendTest, PadsOpenAtStartAndOnHotPlug) {
  // Attached before the backend exists, so the pad is there at the start and SDL also has an event
  // waiting for it: two chances to open the same pad.
  AttachPad("Pad One");
  MakeBackend();
  Frame();
  EXPECT_EQ(PadNames(), (std::vector<std::string>{"Pad One"})) << "SDL's start-up event must not open it twice";

  AttachPad("Pad Two");
  Frame();
  EXPECT_EQ(PadNames(), (std::vector<std::string>{"Pad One", "Pad Two"}));

  // Device indices close up when a pad goes: after this "Pad Two" has index 0, so the same call
  // further down removes that one.
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
  Frame();
  EXPECT_EQ(PadNames(), (std::vector<std::string>{"Pad Two"}));

  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
  Frame();
  EXPECT_TRUE(PadNames().empty());
}

TEST_F(SdlInputBackendTest, LeftStickSetsTheAxesPastARadialDeadZone) {
  MakeBackend();
  const int first = AttachPad("Stick Pad");
  Frame();
  SDL_Joystick* stick = OpenedPad(first);
  ASSERT_NE(stick, nullptr);

  // The stick's distance from the centre counts, not each axis: below 0.2 it reads 0, and from
  // there to 1 it is stretched to 0 to 1. At half on both axes the length is 0.7071, which becomes
  // (0.7071 − 0.2) / 0.8 = 0.634, or 0.4482 on each axis. Lengths above 1 are cut to 1, so a full
  // diagonal gives 0.7071 each way. The vertical sign is turned, as up is positive for the engine.
  const struct {
    const char* name;
    Sint16 x;
    Sint16 y;  // SDL's: down is positive
    float horizontal;
    float vertical;
  } cases[] = {
      {"centre", 0, 0, 0.0f, 0.0f},
      {"inside the dead zone on the diagonal", 4260, -4260, 0.0f, 0.0f},  // 0.13 each way: 0.18 of travel
      // 0.15 each way reads 0 on each axis alone but is 0.21 of travel: just past the edge.
      {"just past the edge on the diagonal", 4915, -4915, 0.0107f, 0.0107f},
      {"full right", 32767, 0, 1.0f, 0.0f},
      {"full left", -32768, 0, -1.0f, 0.0f},
      {"full up", 0, -32768, 0.0f, 1.0f},
      {"full down", 0, 32767, 0.0f, -1.0f},
      {"0.6 right reads half: the dead zone's edge is 0", 19660, 0, 0.5f, 0.0f},
      {"half way up-right", 16384, -16384, 0.4482f, 0.4482f},
      {"full diagonal stays on the unit circle", 32767, 32767, 0.7071f, -0.7071f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, c.x), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, c.y), 0);
    Frame();
    EXPECT_NEAR(input.GetAxis(Input::kAxisHorizontal), c.horizontal, 1e-3f);
    EXPECT_NEAR(input.GetAxis(Input::kAxisVertical), c.vertical, 1e-3f);
  }

  // With two pads the one pushed further steers; its removal hands back to the other.
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 19660), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0), 0);
  const int second = AttachPad("Other Pad");
  Frame();
  SDL_Joystick* other = OpenedPad(second);
  ASSERT_NE(other, nullptr);
  // Past the dead zone this is (0.9 − 0.2) / 0.8 = 0.875, more than the first pad's 0.5, so it
  // steers. The two are not added, which would give −0.375.
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(other, SDL_CONTROLLER_AXIS_LEFTX, -29490), 0);  // 0.9 left
  Frame();
  EXPECT_NEAR(input.GetAxis(Input::kAxisHorizontal), -0.875f, 1e-3f);
  // The first pad's stick was not touched meanwhile, so its 0.5 must come back without a new axis
  // event.
  ASSERT_EQ(SDL_JoystickDetachVirtual(second), 0);
  Frame();
  EXPECT_NEAR(input.GetAxis(Input::kAxisHorizontal), 0.5f, 1e-3f);
  ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0);
  Frame();
  EXPECT_EQ(input.GetAxis(Input::kAxisHorizontal), 0.0f);
}

// Each pad is a device of its own by SDL's instance id: its stick and buttons reach its device alone, and a
// pad pulled out is gone from the devices.
TEST_F(SdlInputBackendTest, EachPadIsADeviceOfItsOwn) {
  MakeBackend();
  const int first = AttachPad("First Pad");
  const int second = AttachPad("Second Pad");
  Frame();
  // The ids are taken now because an instance id stays with its pad, while a device index moves
  // when another pad is pulled out.
  const InputDevice one = InputDevice::Pad(SDL_JoystickGetDeviceInstanceID(first));
  const InputDevice two = InputDevice::Pad(SDL_JoystickGetDeviceInstanceID(second));
  ASSERT_TRUE(input.DeviceConnected(one));
  ASSERT_TRUE(input.DeviceConnected(two));
  SDL_Joystick* pad = OpenedPad(first);
  SDL_Joystick* other = OpenedPad(second);
  ASSERT_NE(pad, nullptr);
  ASSERT_NE(other, nullptr);

  // Each pad gets input of a different kind, so anything that leaks from one device to the other
  // shows up on a control that should be at rest.
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualButton(other, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualButton(other, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED), 0);
  Frame();
  EXPECT_FLOAT_EQ(input.GetDeviceAxis(one, Input::kAxisHorizontal), 1.0f);
  EXPECT_FLOAT_EQ(input.GetDeviceAxis(two, Input::kAxisHorizontal), 0.0f);
  EXPECT_FALSE(input.GetDeviceButton(one, Input::kButtonJoin));
  EXPECT_TRUE(input.GetDeviceButtonDown(two, Input::kButtonJoin));
  EXPECT_TRUE(input.GetDeviceButtonDown(two, Input::kButtonFire2));
  EXPECT_FALSE(input.GetButton(Input::kButtonStart)) << "the south button is no start";

  ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED), 0);
  Frame();
  EXPECT_TRUE(input.GetButtonDown(Input::kButtonStart));

  ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0);
  Frame();
  // The stick was still fully right when the pad went; asking for the lost device must give 0 and
  // not the last value.
  EXPECT_FALSE(input.DeviceConnected(one));
  EXPECT_EQ(input.GetDeviceAxis(one, Input::kAxisHorizontal), 0.0f);
  EXPECT_TRUE(input.DeviceConnected(two));
}

TEST_F(SdlInputBackendTest, SouthJumpsAndEastOrTheRightButtonFire) {
  MakeBackend();
  const int index = AttachPad("Button Pad");
  Frame();
  SDL_Joystick* pad = OpenedPad(index);
  ASSERT_NE(pad, nullptr);
  // A change made here reaches the backend in the next frame, when SDL updates its joysticks.
  auto button = [pad](SDL_GameControllerButton which, bool pressed) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, which, pressed ? SDL_PRESSED : SDL_RELEASED), 0);
  };

  // Fire has two sources, the east button and the right mouse button, and is held while either is.
  // The down edge comes with the first press and the up edge with the last release: when east goes
  // up under a held right button, nothing changes. The rows run in order and depend on what the
  // earlier ones left pressed.
  const struct {
    const char* name;
    // A function and not a list of events, since a row may press a pad button, push a mouse event
    // or pull the pad out.
    std::function<void()> act;
    bool jump, jumpDown, jumpUp;
    bool fire, fireDown, fireUp;
  } steps[] = {
      {"south down", [&] { button(SDL_CONTROLLER_BUTTON_A, true); }, true, true, false, false, false, false},
      {"south up", [&] { button(SDL_CONTROLLER_BUTTON_A, false); }, false, false, true, false, false, false},
      {"east down", [&] { button(SDL_CONTROLLER_BUTTON_B, true); }, false, false, false, true, true, false},
      {"right button down too",
       [&] { Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)); },
       false, false, false, true, false, false},
      {"east up while the right button holds", [&] { button(SDL_CONTROLLER_BUTTON_B, false); },
       false, false, false, true, false, false},
      {"right button up",
       [&] { Push(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1)); },
       false, false, false, false, false, true},
      {"other buttons do neither",
       [&] {
         // These three stay pressed for the rows that follow, so the jump there also has to work
         // beside them.
         button(SDL_CONTROLLER_BUTTON_X, true);
         button(SDL_CONTROLLER_BUTTON_Y, true);
         button(SDL_CONTROLLER_BUTTON_START, true);
       },
       false, false, false, false, false, false},
      {"south down, then the pad is pulled out", [&] { button(SDL_CONTROLLER_BUTTON_A, true); },
       true, true, false, false, false, false},
      {"pulled out", [&] { ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0); }, false, false, true, false, false, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    Frame();
    EXPECT_EQ(input.GetButton(Input::kButtonJump), step.jump);
    EXPECT_EQ(input.GetButtonDown(Input::kButtonJump), step.jumpDown);
    EXPECT_EQ(input.GetButtonUp(Input::kButtonJump), step.jumpUp);
    EXPECT_EQ(input.GetButton(Input::kButtonFire2), step.fire);
    EXPECT_EQ(input.GetButtonDown(Input::kButtonFire2), step.fireDown);
    EXPECT_EQ(input.GetButtonUp(Input::kButtonFire2), step.fireUp);
  }
}

TEST_F(SdlInputBackendTest, RightClickWithinOneFrameShowsBothEdges) {
  MakeBackend();
  // Both events fall in one poll. The level at the end is off, so a click this short can be seen
  // only by its edges.
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1)});
  EXPECT_TRUE(input.GetButtonDown(Input::kButtonFire2));
  EXPECT_TRUE(input.GetButtonUp(Input::kButtonFire2));
  EXPECT_FALSE(input.GetButton(Input::kButtonFire2));
}

// SDL maps its virtual pads itself, whatever the database says, so the file's mapping is for a made-up
// USB pad and the check is that SDL's database holds it once the backend has started.
TEST_F(SdlInputBackendTest, MappingsFileJoinsTheControllerDatabase) {
  constexpr const char* kGuid = "03000000341200007856000000000000";
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / ("tumble-pad-mappings-" + std::to_string(getpid()) + ".txt");
  {
    // The block closes the stream, so that the whole text is on disk before the backend reads it.
    std::ofstream out(file);
    // The platform field names the running system, because SDL skips mappings meant for another
    // one. The comment line in front must not count as a mapping.
    out << "# test mappings\n"
        << kGuid << ",Mapped Pad,a:b1,b:b0,leftx:a0,lefty:a1,platform:" << SDL_GetPlatform() << ",\n";
  }
  // The controller database can be asked only once this subsystem runs, and here that is before
  // there is a backend.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  // SDL hands back a string that the caller must free, or null for an unknown pad; SDL_free takes
  // null. Asking first shows that the mapping found later came from the file.
  char* before = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
  EXPECT_EQ(before, nullptr) << "SDL knew the made-up pad already: " << before;
  SDL_free(before);
  {
    // Has to be in place before the backend is made, since the message is logged while it starts.
    LogCapture log;
    MakeBackend(file);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "1 controller mappings")) << "the file holds one mapping";
  }
  char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
  ASSERT_NE(mapping, nullptr);
  EXPECT_NE(std::string(mapping).find("Mapped Pad,a:b1,b:b0"), std::string::npos) << mapping;
  SDL_free(mapping);
  std::filesystem::remove(file);
}

TEST_F(SdlInputBackendTest, MissingMappingsFileFallsBackToTheBuiltInOnes) {
  AttachPad("Plain Pad");
  {
    LogCapture log;
    // A bad path costs a warning that names the file, but no more: pads still open with the
    // mappings SDL has.
    MakeBackend("/nonexistent/tumble-mappings.txt");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "/nonexistent/tumble-mappings.txt"));
  }
  Frame();
  EXPECT_EQ(PadNames(), (std::vector<std::string>{"Plain Pad"}));
}

TEST_F(SdlInputBackendTest, HapticsRumbleTheFirstPadWhenItCan) {
  Engine engine;
  Haptics haptics(engine);
  RumbleLog motor;
  AttachPad("No Motor");
  MakeBackend();
  // Haptics follow whichever pad is first, so support can come and go later without connecting
  // again.
  backend->ConnectHaptics(haptics);
  Frame();
  EXPECT_FALSE(haptics.IsSupported()) << "the first pad cannot rumble";

  AttachPad("Motor Pad", &motor);
  Frame();
  EXPECT_FALSE(haptics.IsSupported()) << "only the first pad rumbles";
  // Removes the pad without a motor, which moves the other up to first place.
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
  Frame();
  ASSERT_TRUE(haptics.IsSupported()) << "the pad with a motor is first now";

  // Starting from 0 means that even the light impact must drive both motors. The strengths
  // themselves are left open; only their order is checked.
  Uint16 lastLow = 0;
  Uint16 lastHigh = 0;
  for (const HapticImpact impact : {HapticImpact::Light, HapticImpact::Medium, HapticImpact::Heavy}) {
    SCOPED_TRACE(static_cast<int>(impact));
    // Counted from here, so that each impact must reach the motor exactly once.
    const int calls = motor.calls;
    haptics.Impact(impact);
    ASSERT_EQ(motor.calls, calls + 1);
    EXPECT_GT(motor.low, lastLow) << "each impact is stronger than the last";
    EXPECT_GT(motor.high, lastHigh);
    lastLow = motor.low;
    lastHigh = motor.high;
  }

  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
  Frame();
  EXPECT_FALSE(haptics.IsSupported());

  AttachPad("Motor Again", &motor);
  Frame();
  EXPECT_TRUE(haptics.IsSupported());
  // The haptics object outlives the backend here. The backend has to take its output away when it
  // goes, or the impact below would call into a destroyed object.
  backend.reset();
  EXPECT_FALSE(haptics.IsSupported()) << "a destroyed backend leaves no output behind";
  const int calls = motor.calls;
  haptics.Impact(HapticImpact::Heavy);
  EXPECT_EQ(motor.calls, calls);
}

}  // namespace
}  // namespace tumble

// The mapper presses its interface button from its virtual button, pad or no pad, and chooses its pad
// picture once, at its first activation.

#include "game/characters/ControllerKeyMapper.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputBackend.h"
#include "engine/Scene.h"
#include "engine/Subscription.h"
#include "render/Texture.h"
#include "widgets/Button.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"
#include "widgets/WidgetSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

// Each feed lasts for one frame: the poll that uses it also clears it. A key pressed by a feed
// stays down afterwards, as nothing releases it.
class FeedBackend : public InputBackend {
public:
  std::function<void(Input&)> next;
  void Poll(Input& input, double /*seconds*/) override {
    if (next) next(input);
    next = nullptr;
  }
};

class ControllerKeyMapperTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine.SetInputBackend(&backend);
    SceneObject& object = engine.GetScene().CreateObject("Play");
    object.AddComponent<RectTransform>();
    button = &object.AddComponent<Button>();
    clicks.Set<&ControllerKeyMapperTest::OnClick>(*button, &Button::Clicked, *this);
    picture = &engine.GetScene().CreateObject("PadPicture", &object).AddComponent<Image>();
    // A texture of its own, so that a replacement by the mapper shows.
    picture->sprite.texture = &own;
  }
  /// The mapper on the button, made after `pads` are connected.
  ControllerKeyMapper& Mapper(std::vector<std::string> pads, std::string key = "Start") {
    // Pads must be in place before the first frame, because the mapper looks at them once, when it
    // is first activated. Its fields are likewise filled between AddComponent() and the Step()
    // below, the frame in which the picture is chosen.
    engine.GetInput().SetConnectedPads(std::move(pads));
    auto& mapper = button->Object().AddComponent<ControllerKeyMapper>();
    mapper.button = button;
    mapper.image = picture;
    mapper.controllerButtonKey = std::move(key);
    mapper.controllerImage.texture = &general;
    mapper.controllerImagePS.texture = &sony;
    Step();
    return mapper;
  }
  void Step(std::function<void(Input&)> feed = nullptr) {
    backend.next = std::move(feed);
    engine.RunFrame(1.0f / 60.0f);
  }
  void OnClick() { ++clickCount; }

  // Must stay above widgets, which is built from it: members are constructed in the order of their
  // declaration.
  Engine engine;
  WidgetSystem widgets{engine};
  FeedBackend backend;
  Button* button = nullptr;
  Image* picture = nullptr;
  Subscription<Button> clicks;
  int clickCount = 0;
  // The three textures have the same content; the tests tell them apart by address.
  Texture own{1, 1, Texture::Format::Rgba8, {0, 0, 0, 0}};
  Texture general{1, 1, Texture::Format::Rgba8, {0, 0, 0, 0}};
  Texture sony{1, 1, Texture::Format::Rgba8, {0, 0, 0, 0}};
};

struct PictureCase {
  std::string name;
  std::vector<std::string> pads;
  bool shown = false;
  bool isSony = false;
  // An index rather than a pointer, since the textures belong to the fixture, which does not exist
  // yet when the table is built.
  int texture = 0;  // 0: the image's own, 1: the general pad picture, 2: the Sony one
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class ControllerKeyMapperPictures : public ControllerKeyMapperTest, public ::testing::WithParamInterface<PictureCase> {};

// With no pad the picture is hidden but still takes the general texture, so its row expects 1 and
// not 0. The Sony pad in the fourth row stands second in the list, which shows that the search
// goes past the first name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerKeyMapperPictures,
    ::testing::Values(PictureCase{"NoPadHidesThePicture", {}, false, false, 1},
                      PictureCase{"APadShowsTheGeneralPicture", {"Xbox Wireless Controller"}, true, false, 1},
                      PictureCase{"ASonyPadShowsItsOwn", {"Sony Interactive Entertainment Wireless Controller"}, true,
                                  true, 2},
                      PictureCase{"AnySonyInTheListCounts", {"Generic pad", "Sony DualSense"}, true, true, 2},
                      PictureCase{"TheMatchIsCaseSensitive", {"SONY look-alike"}, true, false, 1}),
    [](const auto& test) { return test.param.name; });

TEST_P(ControllerKeyMapperPictures, ChoosesThePictureAtFirstActivation) {
  const PictureCase& c = GetParam();
  ControllerKeyMapper& mapper = Mapper(c.pads);
  // The order must follow the numbers in PictureCase::texture.
  const Texture* textures[] = {&own, &general, &sony};
  EXPECT_EQ(picture->Enabled(), c.shown);
  EXPECT_EQ(mapper.IsSony(), c.isSony);
  EXPECT_EQ(picture->sprite.texture, textures[c.texture]);
}

TEST_F(ControllerKeyMapperTest, WithNoPadTheVirtualButtonStillPresses) {
  Mapper({});
  Step([](Input& in) { in.KeyPressed(Key::Enter); });  // Enter is "Start" on the keyboard
  EXPECT_EQ(clickCount, 1);
  Step();  // held: no second press
  EXPECT_EQ(clickCount, 1);
}

// A pad is connected and Enter goes down, the key that presses the button when it is mapped to
// "Start", so the empty name is what stops the click.
TEST_F(ControllerKeyMapperTest, AnEmptyKeyMapsNothing) {
  Mapper({"Pad"}, "");
  Step([](Input& in) { in.KeyPressed(Key::Enter); });
  EXPECT_EQ(clickCount, 0);
}

TEST_F(ControllerKeyMapperTest, PadsComingOrGoingLaterLeaveThePicture) {
  Mapper({});
  engine.GetInput().SetConnectedPads({"Sony DualSense"});
  Step();
  EXPECT_FALSE(picture->Enabled());
  EXPECT_EQ(picture->sprite.texture, &general);

}

}  // namespace
}  // namespace tumble::test

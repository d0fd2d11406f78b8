/*
 * Writes one leaderboard row from the values passed in and keeps no copy of them. Numbers become
 * text in a small stack buffer and reach the labels as views. Parts missing at creation are
 * reported there and skipped on each fill, so a partly wired row still shows the rest.
 */
#include "game/ui/ScorePart.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "widgets/Image.h"
#include "widgets/TextLabel.h"

#include <array>
#include <charconv>
#include <string_view>
#include <system_error>

namespace tumble {

namespace {

// Room for any 32-bit value with its sign and one padding digit.
using NumberBuffer = std::array<char, 16>;

/// `value` in decimal, with a leading zero when `twoDigits` asks for one; a view into `buffer`.
std::string_view FormatNumber(NumberBuffer& buffer, std::int32_t value, bool twoDigits) {
  char* at = buffer.data();
  // With padding asked for, 7 gives "07" and 0 gives "00", while 12 and -5 stay as they are.
  if (twoDigits && value >= 0 && value < 10) *at++ = '0';
  const std::to_chars_result written = std::to_chars(at, buffer.data() + buffer.size(), value);
  if (written.ec != std::errc()) return {};
  // The length comes from the end pointer, because to_chars writes no terminator.
  return {buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data())};
}

}  // namespace

void ScorePart::OnCreation() {
  if (!BGImage || !Rank || !NameDisplay || !Score) {
    Log::Warning("Score row '{}' is missing{}{}{}{}; those parts stay as they are", Object().Name(),
                 BGImage ? "" : " BGImage", Rank ? "" : " Rank", NameDisplay ? "" : " NameDisplay",
                 Score ? "" : " Score");
  }
}

void ScorePart::SetName(std::int32_t rank, std::string_view nameToDisplay, std::int32_t counter, bool isPlayer) {
  NumberBuffer buffer{};
  if (TextLabel* label = Rank.Get()) label->SetText(FormatNumber(buffer, rank, false));
  if (TextLabel* label = NameDisplay.Get()) label->SetText(nameToDisplay);
  // Overwrites the rank's digits, so the rank label must not still be reading its view.
  if (TextLabel* label = Score.Get()) label->SetText(FormatNumber(buffer, counter, true));
  if (Image* background = BGImage.Get()) {
    background->colour = {0.0f, 0.0f, 0.0f, isPlayer ? kPlayerRowAlpha : kOtherRowAlpha};
  }
  if (Image* marker = MeImage.Get()) marker->SetEnabled(isPlayer);
}

}  // namespace tumble

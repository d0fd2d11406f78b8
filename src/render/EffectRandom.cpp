/*
 * Creates the generator on the first call and reuses it afterwards.
 */
#include "render/EffectRandom.h"

namespace tumble {

Random& EffectRandom() {
  static Random random(0x5EEDF00Du);
  return random;
}

}  // namespace tumble

/*
 * Overrides a puppet's pin weight for a while.
 */
#include "game/match/PinWeightChanger.h"

#include "puppet/Puppet.h"

namespace tumble {

void PinWeightChanger::ToFullWeight() {
  Puppet* puppet = puppetRef.Get();
  if (puppet == nullptr) return;
  // Read before the overwrite, or the restore would put back 1.
  valueBack = puppet->PinWeight();
  puppet->SetPinWeight(1.0f);
}

void PinWeightChanger::ToOrignWeight() {
  if (Puppet* puppet = puppetRef.Get()) puppet->SetPinWeight(valueBack);
}

}  // namespace tumble

#pragma once
#include "kits/adnet/AdRequest.h"

namespace CorvaneGames {

// The request every slot loads with: no extras, except "npa" = "1" (non-personalised ads) when the
// stored "GDPR" reads exactly 1.
adnet::AdRequest CreateAdRequest();

}  // namespace CorvaneGames

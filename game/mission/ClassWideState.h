#pragma once

namespace mission {

// Back to a fresh process for the mission counters.
void ResetClassWideState();

}  // namespace mission

#pragma once

namespace kit {

// Back to a fresh process for the kit's class-wide values (the last shot's time).
void ResetClassWideState();

}  // namespace kit

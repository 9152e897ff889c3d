#pragma once

namespace kit {

// Back to a fresh process for the kit's class-wide values (the last shot's time, the squad's last shout).
void ResetClassWideState();

}  // namespace kit

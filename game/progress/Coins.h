#pragma once

// The coin balance is the stored "TotalCoins" and nothing else; every change is a read-modify-write.
namespace coins {

int Balance();
// Adds `delta` (negative to spend). Saturates at the 32-bit limits instead of wrapping around.
void Change(int delta);

}  // namespace coins

#pragma once

// The coin balance is the stored "TotalCoins" and nothing else; every change is a read-modify-write.
namespace coins {

int Balance();
// Adds `delta` (negative to spend). Saturates at the 32-bit limits instead of wrapping around.
void Change(int delta);
// Takes `amount` off the balance with no lower bound other than the 32-bit limit.
void Deduct(int amount);

}  // namespace coins

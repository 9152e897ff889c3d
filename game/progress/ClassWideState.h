#pragma once

namespace progress {

// Back to a fresh process for the values one run carries across screens and the live coin wallet.
void ResetClassWideState();

}  // namespace progress

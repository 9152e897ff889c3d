#pragma once

namespace frontend {

// Back to a fresh process for the front end's class-wide values: the selected map and page,
// the briefing's enemy count and the map carousel's entry.
void ResetClassWideState();

}  // namespace frontend

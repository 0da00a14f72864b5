// The import task: a 1200 x 47 PCX picture to a DZV background.
// State: reads state::shell().import_path; writes state::background().background_path and the
// PCX reader's state.
#pragma once

namespace background {

// The two refusals, after the picture's path. "backgorund" is misspelt on purpose: the message
// reads as it always has, and users and scripts know it so.
inline constexpr const char* kNotABackground = " is not a valid backgorund";
inline constexpr const char* kNotEightBit = " is not an 8-bit picture";

void import_background();

}  // namespace background

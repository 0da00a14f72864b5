// The editor's PCX preview (F4): a picture's top-left corner in the side area.
// State: reads state::background().preview_path and counts the shown pixels of each entry into
// its preview_entry_pixels; reads and writes the PCX reader's state.
#pragma once

namespace background {

// Shows the top-left corner of the picture at the preview path, then closes all files.
void preview_pcx();
void show_preview_line(int row);

}  // namespace background

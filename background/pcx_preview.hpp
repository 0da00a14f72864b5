// The editor's PCX preview (F4): a picture's top-left corner in the side area.
// State: reads state::background().preview_path; reads and writes the PCX reader's state.
#pragma once

namespace background {

// Shows the top-left corner of the picture at the preview path, then closes all files.
void preview_pcx();
void show_preview_line(int row);

}  // namespace background

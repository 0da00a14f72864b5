// The editor's PCX preview (F4): a picture's top-left corner in the side area.
#pragma once

namespace background {

void preview_command();  // F4
void preview_pcx();
void show_preview_line(int row);

}  // namespace background

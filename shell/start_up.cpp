// The start of every run: the start directory from a listing, then the title picture with its
// palette and the menu texts over it.
#include "editor/current_entry.hpp"
#include "files/listing_reader.hpp"
#include "files/memory_image.hpp"
#include "files/palette_file.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "shell/main_menu.hpp"
#include "state/program_state.hpp"

namespace shell {

namespace {

constexpr const char* kTitleFile = "plumek.qz";

struct MenuText {
    int row;
    const char* text;
};
constexpr MenuText kMenuTexts[] = {
    {15, "Palette editor"},
    {17, "Import background"},
    {19, "Export background"},
    {21, "Quit"},
};

// The title file of the start directory, else the one installed with the program. Missing in
// both places: a clear error, and no empty file made.
std::string title_file_path() {
    if (platform::file_exists(kTitleFile)) return kTitleFile;
    std::string installed = platform::program_data_path(kTitleFile);
    if (!installed.empty() && platform::file_exists(installed)) return installed;
    platform::raise(platform::ErrorCode::FileNotFound, std::string("title file ") + kTitleFile);
}

}  // namespace

void learn_start_dir() {
    // The listing goes to the program's scratch folder: the start directory may be read-only,
    // and a file of the user's named like the listing stays untouched.
    const std::string listing = platform::scratch_path("tplrs");
    platform::run_command("dir  *.qz >" + listing);
    const platform::FileNumber file = platform::free_file_number();
    platform::open_input(listing, file);
    while (!platform::at_end(file)) {
        if (auto path = files::directory_of(platform::read_text_line(file)))
            state::shell().start_dir = *path;
    }
    platform::close_file(file);
    platform::run_command("del " + listing);
}

void show_title_screen() {
    platform::set_screen_mode(platform::mode::Graphics320x200x256);
    const std::string title = title_file_path();
    state::palettes().working_palette.fill(0);
    files::read_palette_file(title);
    platform::close_all_files();
    editor::apply_palette();
    files::load_memory_image(title);
    platform::fill_box(181, 106, 319, 170, 0);
    platform::set_text_colour(15);
    for (const MenuText& item : kMenuTexts) {
        platform::move_text_cursor(item.row, 24);
        platform::write_text(item.text, true);
    }
}

}  // namespace shell

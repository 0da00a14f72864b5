// Positions and moves of the file selector.
#include "files/selector_layout.hpp"

namespace files {

TextPosition entry_position(int index) {
    return {index % 20 + 2, 19 * (index / 20) + 3};
}

int title_column(std::size_t length) {
    const long twice = 80L - static_cast<long>(length);  // twice the exact column
    long column = twice / 2;
    if (twice % 2 != 0) {
        // A half: of the two neighbours, take the even one.
        const long lower = (twice - 1) / 2;
        column = lower % 2 == 0 ? lower : lower + 1;
    }
    return column < 1 ? 1 : static_cast<int>(column);
}

int move_selection(int selected_index, int entry_count, platform::KeyCode key) {
    const int i = selected_index;
    const int n = entry_count;
    int next = i;
    switch (key) {
        case platform::key::Down:
            next = i + 1;
            break;
        case platform::key::Up:
            next = i - 1;
            break;
        case platform::key::Left:
            // The jump from the first column lands two entries higher in the last full column.
            next = i > 19 ? i - 20 : (n / 20 - 1) * 20 + i - 2;
            break;
        case platform::key::Right:
            if (i + 20 < n) {
                next = i + 20;
            } else {
                next = i % 20 + 1;
                if (next == 20) next = 0;
            }
            break;
        default:
            break;
    }
    if (next < 0) next = n - 1;
    if (next >= n) next = 0;
    return next;
}

}  // namespace files

// Undo and redo of the editor's palette changes: every command that changes working_palette
// leaves one step, as many as were made since the editor was entered.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/types.hpp"

namespace editor {

// Ctrl+Z and Ctrl+Y as the PC keyboard delivers them (Ctrl+Shift+Z arrives as Ctrl+Y).
inline constexpr platform::KeyCode kUndoKey = 26;
inline constexpr platform::KeyCode kRedoKey = 25;

class UndoHistory {
  public:
    // Keeps the step from `before` to `after` when they differ; a new step drops the redo steps.
    void record(const platform::PaletteImage& before, const platform::PaletteImage& after);
    // Turns `palette` one step back or forward; returns the entries that changed (none when there
    // is no step to take).
    std::vector<int> undo(platform::PaletteImage& palette);
    std::vector<int> redo(platform::PaletteImage& palette);

  private:
    struct ChangedByte {
        std::uint16_t offset = 0;
        std::uint8_t before = 0;
        std::uint8_t after = 0;
    };
    using Step = std::vector<ChangedByte>;
    static std::vector<int> take(std::vector<Step>& from, std::vector<Step>& to,
                                 platform::PaletteImage& palette, bool backwards);

    std::vector<Step> undo_steps_;
    std::vector<Step> redo_steps_;
};

// Ctrl+Z and Ctrl+Y in the editor: the palette and the colour registers of the changed entries go
// back or forward one step.
void undo_palette_change();
void redo_palette_change();

}  // namespace editor

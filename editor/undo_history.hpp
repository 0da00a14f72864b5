// Undo and redo of the editor's palette changes: every command that changes working_palette
// leaves one step, as many as were made since the editor was entered.
// State: reads and writes state::undo() and the working palette.
#pragma once

#include "platform/pc/types.hpp"

namespace editor {

// Ctrl+Z and Ctrl+Y as the PC keyboard delivers them (Ctrl+Shift+Z arrives as Ctrl+Y).
inline constexpr platform::KeyCode kUndoKey = 26;
inline constexpr platform::KeyCode kRedoKey = 25;

// Keeps the step from `before` to `after` when they differ; a new step drops the redo steps.
void record_palette_step(const platform::PaletteImage& before, const platform::PaletteImage& after);

// Ctrl+Z and Ctrl+Y in the editor: the palette and the colour registers of the changed entries go
// back or forward one step; nothing when there is no step to take.
void undo_palette_change();
void redo_palette_change();

}  // namespace editor

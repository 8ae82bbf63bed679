// init_dialog.h - the notice VL_Init(true) shows before it arms the engine.
#pragma once

namespace vl {
// Windows: a modal "DIALOG" box captioned "VELO", waited for. Linux: the same words on the
// standard error stream (a library has no dialog of its own there), without waiting.
void ShowInitDialog();
}  // namespace vl

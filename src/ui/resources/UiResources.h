#pragma once

namespace zv {

// The desktop program's images and texts are compiled into zvui; a static library's resources
// must be registered once before use, by the program and by the widget tests.
void ZvInitUiResources();

} // namespace zv

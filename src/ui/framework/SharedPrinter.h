#pragma once

// The one printer of the program: "Print Setup" edits it, and every print and print-preview
// command prints on it, so the printer, paper and orientation chosen once hold for the rest of
// the session. Made on first use (the print system loads then), deleted with the application.

class QPrinter;

namespace zv {

QPrinter &ZvSharedPrinter();

} // namespace zv

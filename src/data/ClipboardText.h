// CClipboardText: a text made for the clipboard and the number of cells in it.

#pragma once

#include <QString>

#include <functional>

namespace zv {

// A text built for the clipboard and the number of cells it holds.
struct CClipboardText
{
    QString text;
    int cellCount = 0;
};

// The core cannot reach the clipboard (it links QtCore only). The desktop program installs a
// writer at start that puts Unicode text on the system clipboard; without one, nothing is put
// anywhere. Main thread only.
using ClipboardWriter = std::function<void(const QString &text)>;
void InstallClipboardWriter(ClipboardWriter writer);

// Hands `text` to the installed writer; false when there is none.
bool PutTextOnClipboard(const QString &text);

} // namespace zv

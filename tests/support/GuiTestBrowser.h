#pragma once

// The widget tests never start a browser: their main installs browser hooks that only record
// the URLs the program asks to open (and the messages it would show about them).

#include <QStringList>

namespace zvtest {

// The URLs asked to be opened since the last Clear, in order.
QStringList &OpenedUrls();
// Installs the recording hooks again, after a test installed its own.
void InstallRecordingBrowser();

} // namespace zvtest

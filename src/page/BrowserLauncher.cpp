#include "page/BrowserLauncher.h"

namespace zv {

void InstallBrowserHooks(BrowserHooks) {}
bool StartXdgOpen(const QString &) { return false; }
int OpenUrlInBrowser(const QString &, const BrowserHooks &) { return 0; }
int OpenUrlInBrowser(const QString &) { return 0; }

}  // namespace zv

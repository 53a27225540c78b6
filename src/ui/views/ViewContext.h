#pragma once

// What the document views need of the main window: the open document, the lookup control that
// queues network work, and the entry box of the base keyword bar.

#include <QString>

#include <functional>

namespace zv {

class CKovitaDoc;
class CLookupControl;

struct CViewContext
{
    zv::CKovitaDoc *document = nullptr;
    zv::CLookupControl *lookups = nullptr;
    // Replaces the text of the base keyword bar's entry box.
    std::function<void(const QString &text)> setKeywordText;
};

} // namespace zv

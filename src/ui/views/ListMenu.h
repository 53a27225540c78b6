#pragma once

// Context menus of the lists, written as tables: a command with its text, a separator, or a
// submenu with its own items. The list builds a QMenu from them and asks itself whether each
// command is enabled.

#include <QList>
#include <QString>

namespace zv {

struct CListMenuItem
{
    int id = 0; // 0 with an empty text: separator; 0 with a text: submenu
    QString text;
    QList<CListMenuItem> items; // of a submenu

    static CListMenuItem Command(int id, const char *text)
    {
        return CListMenuItem { id, QString::fromUtf8(text), {} };
    }
    static CListMenuItem Separator() { return CListMenuItem {}; }
    static CListMenuItem Submenu(const char *text, QList<CListMenuItem> items)
    {
        return CListMenuItem { 0, QString::fromUtf8(text), std::move(items) };
    }
    bool IsSeparator() const { return id == 0 && text.isEmpty(); }
    bool IsSubmenu() const { return id == 0 && !text.isEmpty(); }
};

using CListMenu = QList<CListMenuItem>;

} // namespace zv

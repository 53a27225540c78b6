#pragma once

// Shared pieces of the list widget tests: a settings store of their own installed as the
// program's store, the clipboard and the opened URLs watched, the prompts answered by a script,
// and small tables.

#include "support/GuiTestBrowser.h"

#include "data/GenericTableData.h"
#include "settings/SettingsStore.h"
#include "ui/lists/ListBase.h"
#include "ui/platform/Prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

#include <memory>

namespace zv {

class ListWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        zv::InstallAppSettings(
            std::make_unique<zv::CSettingsStore>(m_dir.filePath(QStringLiteral("zv.ini"))));
        CListBase::OutsideHooks() = {};
        m_opened.clear();
        // Each text the lists put on the clipboard, in order.
        m_clipboardWatch = QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged,
            [this] { m_clipboard.append(QApplication::clipboard()->text()); });
    }
    void TearDown() override
    {
        QObject::disconnect(m_clipboardWatch);
        CListBase::OutsideHooks() = {};
    }

    zv::CSettingsStore &Settings() { return zv::AppSettings(); }

    // A table of sites: "Site", "Strength", "Note"; `rows` rows.
    static void FillSites(zv::CGenericTableData &table, int rows)
    {
        for (int row = 0; row < rows; ++row) {
            table.SetText(row, QStringLiteral("Site"), QStringLiteral("site%1.example").arg(row));
            table.SetShort(row, QStringLiteral("Strength"), qint16(100 - row % 100));
            table.SetText(row, QStringLiteral("Note"),
                row == 1 ? QStringLiteral("a,\"b\"") : QStringLiteral("n%1").arg(row));
        }
    }

    QTemporaryDir m_dir;
    QStringList m_clipboard;
    QMetaObject::Connection m_clipboardWatch;
    // The URLs the lists opened (no browser starts in the widget tests).
    QStringList &m_opened = zvtest::OpenedUrls();
    // Answers the message boxes and file dialogs, and keeps what they asked.
    CScriptedPrompts m_prompts;
};

} // namespace zv

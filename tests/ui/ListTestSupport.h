#pragma once

// Shared pieces of the list widget tests: a settings store of their own installed as the
// program's store, the outside hooks of the lists caught, the prompts answered by a script, and
// small tables.

#include "data/GenericTableData.h"
#include "settings/SettingsStore.h"
#include "ui/platform/Prompts.h"
#include "ui/views/ListBase.h"

#include <gtest/gtest.h>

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
        CListBase::Hooks &hooks = CListBase::OutsideHooks();
        hooks = {};
        hooks.setClipboard = [this](const QString &text) { m_clipboard.append(text); };
        hooks.openUrl = [this](const QString &url) { m_opened.append(url); };
    }
    void TearDown() override { CListBase::OutsideHooks() = {}; }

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
    QStringList m_opened;
    // Answers the message boxes and file dialogs, and keeps what they asked.
    CScriptedPrompts m_prompts;
};

} // namespace zv

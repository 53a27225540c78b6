#pragma once

#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace zvtest {

// A test with a settings store of its own in a temporary folder.
class TempSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_unique<zv::CSettingsStore>(m_dir.filePath(QStringLiteral("zv.ini")));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<zv::CSettingsStore> m_store;
};

} // namespace zvtest

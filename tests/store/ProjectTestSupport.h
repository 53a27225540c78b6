/*
 * ProjectFixture gives each test a settings file in its own temporary folder, whose data-directory
 * setting names a "data store" subfolder not yet created. It also gives a document bound to those
 * settings and to one ScriptedQuestions. Tests set the public fields of ScriptedQuestions before
 * acting and read back what was asked. Every document from NewDocument shares the same settings
 * and question object, so answers set once apply to all of them.
 */
#pragma once

// A data store in a temporary folder, a document bound to it and scripted answers.

#include "app/KovitaDoc.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/UserQuestions.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace zvtest {

// Answers every dialog from fields the test sets and records each question, message, offered list
// and in-use name. Tests can then check both the path taken and what the user would have been
// shown.
class ScriptedQuestions : public zv::IUserQuestions
{
public:
    Answer AskSaveChanges(const QString &question) override
    {
        questions.append(question);
        return saveAnswer;
    }
    bool AskProjectName(const QStringList &existing, QString &name) override
    {
        offeredProjects = existing;
        ++nameRequests;
        // An empty projectName answers as a cancelled dialog; the request and the offered list are
        // still recorded.
        if (projectName.isEmpty())
            return false;
        name = projectName;
        return true;
    }
    void ShowMessage(const QString &message) override { messages.append(message); }
    InUseAnswer AnswerProjectInUse(const QString &name, zv::CProjectLock &, bool) override
    {
        inUseProjects.append(name);
        return inUseAnswer;
    }

    // Both answers default to Cancel and projectName is empty, so a test that sets nothing sees
    // every question cancelled.
    InUseAnswer inUseAnswer = InUseAnswer::Cancel;
    QStringList inUseProjects;
    Answer saveAnswer = Answer::Cancel;
    QString projectName; // empty: the Save As dialog is cancelled
    QStringList questions;
    QStringList messages;
    QStringList offeredProjects;
    int nameRequests = 0;
};

class ProjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Settings come before the document so that NewDocument can bind to them.
        m_settings = std::make_unique<zv::CSettingsStore>(Path(QStringLiteral("settings.ini")));
        m_settings->SetText(zv::section::Settings, zv::key::DataDirectory, StoreDir());
        m_doc = NewDocument();
    }

    // Member order destroys m_doc before the settings and question object whose addresses it was
    // given; documents made here for a test are likewise dropped before the fixture.
    std::unique_ptr<zv::CKovitaDoc> NewDocument()
    {
        auto doc = std::make_unique<zv::CKovitaDoc>();
        doc->SetSettingsStore(m_settings.get());
        doc->SetUserQuestions(&m_questions);
        return doc;
    }

    QString Path(const QString &relative) const { return m_dir.filePath(relative); }
    // The data store, given without a trailing slash.
    QString StoreDir() const { return m_dir.filePath(QStringLiteral("data store")); }
    // Expected project file, with the name used for both folder and file: "Alpha" gives
    // "<temp>/data store/Alpha/Alpha.zvx".
    QString ProjectFile(const QString &name) const
    {
        return StoreDir() + QLatin1Char('/') + name + QLatin1Char('/') + name
            + QStringLiteral(".zvx");
    }
    QString DataFile(const QString &project, const QString &file) const
    {
        return StoreDir() + QLatin1Char('/') + project + QLatin1Char('/') + file;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<zv::CSettingsStore> m_settings;
    ScriptedQuestions m_questions;
    std::unique_ptr<zv::CKovitaDoc> m_doc;
};

} // namespace zvtest

// "Import Result Page..." of the base keyword list, the status text after an engine's lookup and
// the page status in the captions of the engines' result lists.

#include "../analysis/SyntheticPages.h"
#include "support/TempSettingsTest.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "data/EngineNames.h"
#include "settings/SettingsTable.h"
#include "ui/app/CommandIds.h"
#include "ui/app/MainFrame.h"
#include "ui/app/ResultPageImportCommand.h"
#include "ui/competition/BaseKeywordList.h"
#include "ui/competition/SERankCmpView.h"
#include "ui/platform/Prompts.h"
#include "ui/widgets/CaptionBar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>

using namespace zv;
using namespace Qt::StringLiterals;

namespace {

// A page holding nothing but a form with the id "captcha-form"; both the import and the lookup
// status are expected to report it as "blocked by captcha", with no results.
const QString kCaptchaPage
    = u"<html><body><form id=\"captcha-form\" action=\"/sorry/index\"></form></body></html>"_s;

// A main frame over the fixture's settings store, with two keywords in the base keyword list, and
// scripted prompts that answer the frame's dialogs in place of a person.
class ResultPageImportFrame : public zvtest::TempSettingsTest
{
protected:
    void SetUp() override
    {
        zvtest::TempSettingsTest::SetUp();
        // The settings are written before the frame is constructed, and the stored data goes under
        // the test's own folder m_dir.
        m_store->SetText(section::Settings, key::DataDirectory, m_dir.filePath(u"store"_s));
        m_store->SetInt(section::Settings, key::ShowWebScreenSnaps, 0);
        // Any prompt without a scripted answer is answered with Ok.
        m_prompts.otherwise = QMessageBox::Ok;
        m_frame = std::make_unique<CMainFrame>(*m_store);
        // With the timer stopped, no lookup runs on its own while the tests read the status texts.
        m_frame->lookups().StopTimer();
        // Rows 0 and 1 of the keyword list are "red shoes" and "blue shoes", in this order, and
        // the tests select them by index.
        for (const QString &keyword : { u"red shoes"_s, u"blue shoes"_s })
            m_frame->document().SearchResults().FindOrAddKeywordRow(keyword);
        m_frame->RefreshPanes(-1);
    }
    void TearDown() override { m_frame.reset(); }

    // The person's answers: the engine, then the saved page.
    void Choose(int engine, const QString &path)
    {
        // Both answer lists are replaced, so the next import gets exactly this engine and this
        // path.
        m_prompts.choices = { engine };
        m_prompts.fileNames = { path };
    }
    // The keywords the engine was asked for.
    QStringList PromptedFor() const
    {
        // Collects the text of every choice prompt asked so far, in order. After one import this
        // is a single line, and it names the selected keyword.
        QStringList texts;
        for (const CPromptRecord &choice : m_prompts.Asked(EPromptKind::Choice))
            texts << choice.text;
        return texts;
    }

    // The page is written as UTF-8. A failed write is flagged, but the path is still returned, so
    // the test fails later, at the import.
    QString SavedPage(const QString &name, const QString &html)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(zvtest::WriteFileBytes(path, html.toUtf8()));
        return path;
    }

    std::unique_ptr<CMainFrame> m_frame;
    // Records every prompt asked and answers it from choices, fileNames or otherwise.
    CScriptedPrompts m_prompts;
};

} // namespace

TEST_F(ResultPageImportFrame, ImportsTheSavedPageOfTheSelectedKeyword)
{
    QAction *import = m_frame->commands().action(cmd::ImportResultPage);
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->text(), u"&Import Result Page..."_s);
    // The selection alone is not enough: updateAll refreshes the enabled state that the next line
    // checks.
    m_frame->keywordList()->SelectRow(1);
    m_frame->commands().updateAll();
    ASSERT_TRUE(import->isEnabled());

    Choose(kGoogle,
        SavedPage(u"saved.html"_s,
            zvtest::GooglePage({ { u"http://shoes.example/"_s, u"Shoes"_s, u"shoes"_s },
                { u"http://boots.example/"_s, u"Boots"_s, u"boots"_s } })));
    import->trigger();
    // The prompt names "blue shoes", row 1, so the import works on the list's selected keyword.
    EXPECT_EQ(PromptedFor(),
        QStringList { u"The saved page is the result page of \"blue shoes\" from:"_s });
    // A successful import shows no message. If one does appear, its texts are printed.
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(u"\n"_s).toStdString();
    const CSearchResultTableData &results = m_frame->document().SearchResults();
    EXPECT_EQ(results.EngineStatus(u"blue shoes"_s, EngineName(kGoogle)), u"results"_s);
    // The format is keyword, lowercase engine name, status and a count; the 2 is the two entries
    // of the saved page.
    EXPECT_EQ(m_frame->statusPane()->text(), u"blue shoes - google: results (2 results)"_s);
    // The import stamps the keyword and engine as looked up, so no new lookup is needed.
    EXPECT_FALSE(results.NeedsLookup(u"blue shoes"_s, EngineName(kGoogle), 10)); // stamped

    // A blocked page is imported too, and says what it is.
    Choose(kGoogle, SavedPage(u"blocked.html"_s, kCaptchaPage));
    import->trigger();
    // The blocked page replaces the earlier one, and its count is 0.
    EXPECT_EQ(
        m_frame->statusPane()->text(), u"blue shoes - google: blocked by captcha (0 results)"_s);
}

TEST_F(ResultPageImportFrame, FileThatCannotBeReadShowsAnErrorAndChangesNothing)
{
    m_frame->keywordList()->SelectRow(0);
    Choose(kBing, m_dir.filePath(u"missing.html"_s));
    m_frame->commands().execute(cmd::ImportResultPage);
    // Exactly one message is shown. Only its prefix is checked, not the reason that follows it.
    ASSERT_EQ(m_prompts.Texts().size(), 1);
    EXPECT_TRUE(m_prompts.Texts().first().startsWith(u"The result page could not be imported: "_s))
        << m_prompts.Texts().first().toStdString();
    // The failed import leaves no status for Bing on "red shoes".
    EXPECT_TRUE(m_frame->document()
                    .SearchResults()
                    .EngineStatus(u"red shoes"_s, EngineName(kBing))
                    .isEmpty());

    // Cancelled: no message, nothing imported.
    m_prompts.choices = {}; // the engine's choice cancelled
    // With no engine chosen, no file prompt and no message follow, so the text count stays at 1.
    m_frame->commands().execute(cmd::ImportResultPage);
    EXPECT_EQ(m_prompts.Texts().size(), 1);
}

TEST_F(ResultPageImportFrame, LookupStatusTextAndListCaptionsSayWhatThePageWas)
{
    // The pages are stored straight into the document: a captcha page for Google, a one-result
    // page for Yahoo, and nothing for Bing.
    CKovitaDoc &doc = m_frame->document();
    doc.SelectKeyword(u"red shoes"_s);
    doc.StoreKeywordResult(u"red shoes"_s, EngineName(kGoogle), kCaptchaPage);
    doc.StoreKeywordResult(u"red shoes"_s, EngineName(kYahoo),
        zvtest::YahooPage({ { u"http://shoes.example/"_s, u"Shoes"_s, u"shoes"_s } }));
    // The engine is passed capitalised, but the status shows it in lowercase, and unlike after an
    // import, the status shows no result count.
    emit m_frame->lookups().LookupFinished(u"red shoes"_s, u"Google"_s, true);
    EXPECT_EQ(m_frame->statusPane()->text(), u"red shoes - google: blocked by captcha"_s);

    // A fresh view shows a status in the caption only for a blocked page. A normal page and a
    // missing page both leave just the engine's name.
    CSERankCmpView view;
    view.SetDocument(&doc);
    EXPECT_EQ(view.Caption(kGoogle)->Text(), u"Google - blocked by captcha"_s);
    EXPECT_EQ(view.Caption(kYahoo)->Text(), u"Yahoo"_s);
    EXPECT_EQ(view.Caption(kBing)->Text(), u"Bing"_s); // nothing stored
}

// The engine first, then the file; the page lands as that engine's page.
TEST_F(ResultPageImportFrame, DialogsAskForTheEngineThenTheFile)
{
    const QString path = SavedPage(u"feed.html"_s,
        zvtest::BingFeed({ { u"http://shoes.example/"_s, u"Shoes"_s, u"shoes"_s } }));
    Choose(kBing, path);
    m_frame->keywordList()->SelectRow(0);
    m_frame->commands().execute(cmd::ImportResultPage);

    QStringList answered;
    // Each prompt is written as "title: items", in the order the prompts were asked.
    for (const CPromptRecord &asked : m_prompts.asked)
        answered << asked.title + u": "_s + asked.items.join(u","_s);
    // The engine choice lists Google, Yahoo and Bing, in this order. The file prompt comes second,
    // is titled with the chosen engine and has no items.
    EXPECT_EQ(answered,
        (QStringList {
            u"Import Result Page: Google,Yahoo,Bing"_s, u"Import Bing Result Page: "_s }));
    EXPECT_EQ(m_prompts.Asked(EPromptKind::OpenFile).first().text,
        u"Saved web pages (*.html *.htm *.mhtml *.mht);;All files (*)"_s);
    EXPECT_EQ(m_frame->document().SearchResults().EngineStatus(u"red shoes"_s, EngineName(kBing)),
        u"results"_s);
    // With one result, the count is written in the singular.
    EXPECT_EQ(m_frame->statusPane()->text(), u"red shoes - bing: results (1 result)"_s);
}

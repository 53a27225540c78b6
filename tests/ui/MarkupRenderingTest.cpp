/*
 * Checks that the rich text zv::markup::ToRichText makes from the data-store message, once laid
 * out by a QTextDocument, reads exactly as zv::markup::ToPlainText gives it. The message mixes
 * line breaks, a coloured run and bold around a run.
 */
#include "lists/MarkupText.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace {

TEST(Markup, DataStoreMessageRendersAsQtShowsIt)
{
    const QString markup = QStringLiteral(
        "<TextBlock>The software uses multiple files to save projects and will create a "
        "new<LineBreak/>directory within the <Run Foreground='Red'>base store path</Run> for each "
        "new project.<LineBreak/><LineBreak/>Use this option <Bold><Run Foreground='Red'>just "
        "once</Run></Bold> and permanently set a directory</TextBlock>");
    QTextDocument document;
    document.setHtml(zv::markup::ToRichText(markup));
    // Qt gives a line break inside a paragraph as U+2028.
    const QString shown = document.toPlainText().replace(QChar(0x2028), QLatin1Char('\n'));
    EXPECT_EQ(shown.toStdString(), zv::markup::ToPlainText(markup).toStdString());
    // The LineBreak elements must stay line breaks inside one paragraph; a single block proves
    // none of them started a new one.
    EXPECT_EQ(document.blockCount(), 1);
}

} // namespace

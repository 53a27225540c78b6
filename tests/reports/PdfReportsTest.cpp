/*
 * Exercises the PDF report code at three levels: the column layout and error-text helpers, the
 * text and list drawing primitives on a page of an in-memory document, and whole summary and table
 * reports written to files. Written reports are checked through the read-back helpers, which give
 * pdftotext's text and pdfinfo's fields. They are also checked through the raw file bytes, where
 * link annotations and text operators can be counted. The PdfReports fixture gives each test a
 * fresh temporary directory and report texts whose custom data has all four pieces, so the
 * heading, footer and footer link show up in every report.
 */
#include "PdfReadBack.h"
#include "support/TestSupport.h"

#include "reports/PdfDocument.h"
#include "reports/PdfDrawing.h"
#include "reports/PdfLayout.h"
#include "reports/PdfReports.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Produces stem0, stem1 and so on, so each item is unique and its position can be recognised in
// the read-back text.
QStringList Numbered(const QString &stem, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(stem + QString::number(i));
    return items;
}

class PdfReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Four pieces: heading, an unused second piece, footer text and footer link. The reports
        // below look for the footer text on their pages and for the link as a URI annotation.
        m_texts.custom = CReportCustomData::Parse(
            U("Acme Research;;unused;;Acme Footer;;http://acme.example/docs"));
    }

    // ZV_KEEP_REPORTS=DIR keeps the written reports there, to look at them.
    void TearDown() override
    {
        const QString keep = qEnvironmentVariable("ZV_KEEP_REPORTS");
        if (keep.isEmpty())
            return;
        // Any existing copy is removed first, since QFile::copy does not overwrite an existing
        // target.
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files)) {
            QFile::remove(QDir(keep).filePath(name));
            QFile::copy(m_dir.filePath(name), QDir(keep).filePath(name));
        }
    }

    QString Path(const char *name) const { return m_dir.filePath(U(name)); }

    // The uncompressed PDF as written, with the library's escaped slashes undone.
    static QByteArray Raw(const QString &path)
    {
        return zvtest::ReadFileBytes(path).replace("\\057", "/");
    }

    static int Count(const QByteArray &bytes, const QByteArray &what) { return bytes.count(what); }

    QTemporaryDir m_dir;
    CPdfReportTexts m_texts;
};

TEST(PdfLayoutColumns, SummaryAndTableLayouts)
{
    // With these numbers the columns run from 100 to 570, which is 25 short of 595, and the tops
    // sit at 767, which is 75 below 842. Two gaps of 20 leave 430 points to share, so column 0 is
    // 25% of 430 = 107.5 wide, column 1 is 129 wide and column 2 is 193.5 wide.
    const QList<CPdfBox> summary = LayoutColumns(U("25,30,45"), 3, 100, 60, 25, 75, 20);
    ASSERT_EQ(summary.size(), 3);
    const double expected[3][2] = { { 100, 207.5 }, { 227.5, 356.5 }, { 376.5, 570 } };
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(summary[i].left, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(summary[i].right, expected[i][1]) << i;
        EXPECT_DOUBLE_EQ(summary[i].top, 767);
        EXPECT_DOUBLE_EQ(summary[i].bottom, 60);
    }
    // Nothing is taken from the right here, so the last column ends at 595. Four gaps of 10 leave
    // 455 points, and the first column's 45% of them is 204.75.
    const QList<CPdfBox> table = LayoutColumns(U("45,16,13,13,13"), 5, 100, 50, 0, 75, 10);
    ASSERT_EQ(table.size(), 5);
    EXPECT_DOUBLE_EQ(table[0].right, 100 + 0.45 * 455);
    EXPECT_DOUBLE_EQ(table[1].left, table[0].right + 10);
    EXPECT_DOUBLE_EQ(table[4].right, 595);
    // Missing shares count as 0; no columns for a count below 1.
    const QList<CPdfBox> short_ = LayoutColumns(U("50"), 2, 0, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(short_[1].Width(), 0);
    EXPECT_TRUE(LayoutColumns(U("50"), 0, 0, 0, 0, 0, 0).isEmpty());
}

TEST(PdfErrors, MessagesOfTheLibrarysErrorCodes)
{
    EXPECT_EQ(PdfErrorText(4119), U("ERROR: Unable to open file for write.\n"));
    // Four different codes map to the same font message.
    for (int code : { 4121, 4122, 4141, 4143 })
        EXPECT_EQ(PdfErrorText(code), U("ERROR: Unable to load a required font!\n")) << code;
    // A code without a message of its own gets a generic text with the number in brackets.
    EXPECT_EQ(PdfErrorText(4100), U("PDF Write Error! [4100]"));
    EXPECT_EQ(PdfCreateErrorText(), U("error: cannot create PdfDoc object\n"));
}

TEST(PdfTextBox, WrapsAtWordsMovesTheTopAndStopsWithoutRoom)
{
    CPdfDocument pdf;
    ASSERT_TRUE(pdf.IsValid());
    HPDF_Page page = pdf.AddPage();
    ASSERT_NE(page, nullptr);

    const QString text = U("alpha beta gamma delta");
    // Drawing updates the box: top moves down in whole steps of the 10-point size, and right ends
    // somewhere inside the original width. The return value counts the characters placed, here all
    // 22.
    CPdfBox box { 100, 700, 160, 100 };
    const int drawn
        = DrawTextBox(pdf.Handle(), page, text, "Helvetica", 10, true, QString(), kPdfBlack, box);
    EXPECT_EQ(drawn, text.size());
    EXPECT_GT(box.top, 100);
    EXPECT_LE(box.top, 680); // at least two lines of 10 points
    EXPECT_EQ(std::fmod(700 - box.top, 10.0), 0.0);
    EXPECT_LE(box.right, 160);
    EXPECT_GT(box.right, 100);

    // A word wider than the box is broken inside.
    CPdfBox narrow { 100, 700, 130, 100 };
    // Thirty points hold only part of the 26 letters on one line, so all 26 are placed over more
    // than one line, and top drops below 690.
    EXPECT_EQ(DrawTextBox(pdf.Handle(), page, U("abcdefghijklmnopqrstuvwxyz"), "Helvetica", 10,
                  false, QString(), kPdfBlack, narrow),
        26);
    EXPECT_LT(narrow.top, 690);

    // No room for a second line: only the first one is drawn.
    CPdfBox flat { 100, 700, 160, 695 };
    const int firstLine
        = DrawTextBox(pdf.Handle(), page, text, "Helvetica", 10, false, QString(), kPdfBlack, flat);
    EXPECT_GT(firstLine, 0);
    EXPECT_LT(firstLine, text.size());
    // The first line's 10 points take top from 700 to 690, which leaves 5 points above the bottom
    // of 695, too few for another line.
    EXPECT_EQ(flat.top, 690);

    // Too narrow for one character: nothing is drawn and the box stays.
    CPdfBox sliver { 100, 700, 101, 100 };
    EXPECT_EQ(
        DrawTextBox(pdf.Handle(), page, text, "Helvetica", 10, false, QString(), kPdfBlack, sliver),
        0);
    EXPECT_EQ(sliver.top, 700);
    EXPECT_EQ(sliver.right, 101);
    EXPECT_FALSE(pdf.Failed()) << pdf.ErrorText().toStdString();
}

TEST(PdfTextBox, ListColumnRemovesWhatItDrew)
{
    CPdfDocument pdf;
    HPDF_Page page = pdf.AddPage();
    ASSERT_NE(page, nullptr);
    QStringList items = Numbered(U("item "), 50);
    // The blank item at index 1 is consumed like the others and is included in the drawn count.
    // That is why the first remaining item is "item " plus drawn - 1: ten drawn leave "item 9"
    // first.
    items.insert(1, U("   "));
    // 100 points hold about ten items of 7 points and 4.2 apart.
    const CPdfBox column { 100, 200, 200, 100 };
    const int drawn = DrawListColumn(pdf.Handle(), page, column, items, true);
    EXPECT_GE(drawn, 9);
    EXPECT_LE(drawn, 12);
    EXPECT_EQ(items.size(), 51 - drawn);
    EXPECT_EQ(items.first(), U("item ") + QString::number(drawn - 1));

    // An item that cannot be drawn stays first.
    QStringList wide { U("wide") };
    // Half a point of width fits no text, so 0 is returned and the list is left untouched.
    EXPECT_EQ(DrawListColumn(pdf.Handle(), page, CPdfBox { 100, 200, 100.5, 100 }, wide, false), 0);
    EXPECT_EQ(wide, QStringList { U("wide") });
}

TEST_F(PdfReports, EmptySummaryIsOnePageWithFrameLegendAndInformation)
{
    ZV_SKIP_WITHOUT_POPPLER();
    const QString path = Path("summary.pdf");
    QString error;
    // All three lists are empty, yet the frame, legend and section captions still make a one-page
    // report.
    ASSERT_TRUE(WriteSummaryPdf(path, U("red shoes"), {}, {}, {}, m_texts, &error))
        << error.toStdString();
    EXPECT_TRUE(error.isEmpty());

    const QString text = zvtest::PdfToText(path);
    for (const QString &expected :
        { U("Competition & Keyword Summary Report"), U("\"red shoes\""), U("Keyword Suggestions"),
            U("Top Competitors"), U("Top Ranked Web Page Titles"), U("Acme Footer") }) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    }
    const QMap<QString, QString> info = zvtest::PdfInfo(path);
    EXPECT_EQ(info.value(U("Pages")), U("1"));
    // The document information is filled from the texts: the title from the summary title, the
    // author from the custom footer text and the subject from the custom heading.
    EXPECT_EQ(info.value(U("Title")), U("Competition & Keyword Summary Report"));
    EXPECT_EQ(info.value(U("Author")), U("Acme Footer"));
    EXPECT_EQ(info.value(U("Subject")), U("Acme Research"));
    EXPECT_EQ(info.value(U("Creator")), PdfCreatorText());
    EXPECT_EQ(info.value(U("Producer")), PdfProducerText());
    EXPECT_FALSE(info.value(U("CreationDate")).isEmpty());
    // Only the start is compared, since pdfinfo may append a paper name after the size.
    EXPECT_TRUE(info.value(U("Page size")).startsWith(U("595.276 x 841.89")));

    const QByteArray raw = Raw(path);
    // Exactly one link annotation is expected: the footer link, since no sites were given.
    EXPECT_EQ(Count(raw, "/URI (http://acme.example/docs)"), 1);
}

TEST_F(PdfReports, WatermarkLettersStandOnTheRing)
{
    ZV_SKIP_WITHOUT_POPPLER();
    const QString path = Path("ring.pdf");
    QString error;
    // Eleven distinct letters, so each one can be matched to its own text matrix.
    m_texts.watermark = U("ABCDEFGHIJK");
    ASSERT_TRUE(WriteSummaryPdf(path, U("k"), {}, {}, {}, m_texts, &error));
    const QByteArray raw = Raw(path);
    // One rotated text matrix and one single letter per character.
    EXPECT_EQ(Count(raw, " Tm\n"), 11);
    for (char letter = 'A'; letter <= 'K'; ++letter)
        EXPECT_EQ(Count(raw, QByteArray("(") + letter + ") Tj"), 1) << letter;
    // Each letter's text matrix: rotation (a, b, -b, a) and position (x, y).
    struct Placement
    {
        double a, b, x, y;
    };
    QMap<QChar, Placement> placed;
    // Captures the six numbers before each Tm and the single letter shown after it. Groups 5 and 6
    // are the translation, and groups 1 and 2 are the cosine and sine of the rotation.
    static const QRegularExpression matrix(QStringLiteral(
        "([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) Tm\\n\\((.)\\) Tj"));
    // Latin-1 maps each byte to one character, so the ASCII operators and letters keep their form.
    for (const QRegularExpressionMatch &m : matrix.globalMatch(QString::fromLatin1(raw))) {
        placed.insert(m.captured(7).at(0),
            { m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(5).toDouble(),
                m.captured(6).toDouble() });
    }
    ASSERT_EQ(placed.size(), 11);
    // The ring's center on the A4 page the library reports (595.276 x 841.89 points).
    const double cx = (595.276 - 70) / 2 + 70;
    const double cy = 841.89 / 2;
    // The first letter stands on the left of the ring, at (cx - 122, cy), turned by 90 degrees.
    const Placement first = placed.value(QLatin1Char('A'));
    EXPECT_NEAR(first.x, cx - 122, 0.01);
    EXPECT_NEAR(first.y, cy, 0.01);
    EXPECT_NEAR(first.a, 0, 0.001);
    EXPECT_NEAR(first.b, 1, 0.001);
    // The next one is a step of 360 / 11 degrees further clockwise: up and to the right of it,
    // at 147.27 degrees, turned by 57.27 degrees.
    const Placement second = placed.value(QLatin1Char('B'));
    const double secondAngle = 180.0 - 360.0 / 11;
    EXPECT_NEAR(second.x, cx + 122 * std::cos(secondAngle * M_PI / 180), 0.01);
    EXPECT_NEAR(second.y, cy + 122 * std::sin(secondAngle * M_PI / 180), 0.01);
    EXPECT_GT(second.y, first.y);
    // atan2(b, a) recovers the matrix rotation, which runs 90 degrees behind the position angle,
    // as it does for A (180 - 90 = 90).
    EXPECT_NEAR(std::atan2(second.b, second.a) * 180 / M_PI, secondAngle - 90, 0.01);
    // Every letter stands on the circle of radius 122.
    for (auto it = placed.cbegin(); it != placed.cend(); ++it)
        EXPECT_NEAR(std::hypot(it->x - cx, it->y - cy), 122, 0.01) << it.key().toLatin1();
    const QString text = zvtest::PdfToText(path);
    for (char letter = 'A'; letter <= 'K'; ++letter)
        EXPECT_TRUE(text.contains(QLatin1Char(letter))) << letter;

    // With a one-letter watermark, neither a rotated text matrix nor a show of that letter
    // appears.
    m_texts.watermark = U("Q");
    const QString single = Path("single.pdf");
    ASSERT_TRUE(WriteSummaryPdf(single, U("k"), {}, {}, {}, m_texts, &error));
    EXPECT_EQ(Count(Raw(single), " Tm\n"), 0);
    EXPECT_EQ(Count(Raw(single), "(Q) Tj"), 0);
}

TEST_F(PdfReports, LongSummaryListsContinueOnFurtherPages)
{
    ZV_SKIP_WITHOUT_POPPLER();
    const QString path = Path("long.pdf");
    QString error;
    // Lists too long for one page: 150 suggestions, 60 competitors and 20 titles force at least
    // one more page.
    const QStringList words = Numbered(U("word"), 150);
    const QStringList sites = Numbered(U("site"), 60);
    const QStringList titles = Numbered(U("title"), 20);
    ASSERT_TRUE(WriteSummaryPdf(path, U("shoes"), words, sites, titles, m_texts, &error));
    const int pages = zvtest::PdfInfo(path).value(U("Pages")).toInt();
    ASSERT_GE(pages, 2);

    const QString first = zvtest::PdfToText(path, 1, 1);
    const QString second = zvtest::PdfToText(path, 2, 2);
    // Items stand on lines of their own, so matching up to the newline tests the whole item.
    EXPECT_TRUE(first.contains(U("word0\n")));
    EXPECT_TRUE(first.contains(U("title19\n")));
    // All 20 titles fit on the first page, so the continuation pages carry only the longer lists.
    EXPECT_FALSE(second.contains(U("title")));
    // word149 has to be on page two unless a third page exists to hold it.
    EXPECT_TRUE(second.contains(U("word149\n")) || pages > 2);
    // Frame and legend are repeated.
    for (const QString &expected : { U("Competition & Keyword Summary Report"), U("\"shoes\""),
             U("Top Competitors"), U("Acme Footer") })
        EXPECT_TRUE(second.contains(expected)) << expected.toStdString();

    // Every item stands exactly once in the whole document.
    const QString all = zvtest::PdfToText(path);
    for (const QStringList *list : { &words, &sites, &titles }) {
        for (const QString &item : *list) {
            // Requiring whitespace or a text end around the item keeps "word1" from also counting
            // inside "word10" or "word149".
            const QRegularExpression once(
                QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(item)));
            EXPECT_EQ(all.count(once), 1) << item.toStdString();
        }
    }
    // Each site is a link.
    const QByteArray raw = Raw(path);
    EXPECT_EQ(Count(raw, "/URI (http://site"), 60);
    // The footer link is repeated on every page, so its count equals the page count.
    EXPECT_EQ(Count(raw, "/URI (http://acme.example/docs)"), pages);
}

TEST_F(PdfReports, FooterLinkXRemovesTheFooterLine)
{
    ZV_SKIP_WITHOUT_POPPLER();
    // A footer link of "X" drops the footer line and its link from the pages, while the footer
    // text is still used as the document's author.
    m_texts.custom = CReportCustomData::Parse(U("Head;;-;;Quiet Footer;;X"));
    const QString path = Path("nofooter.pdf");
    QString error;
    ASSERT_TRUE(WriteSummaryPdf(path, U("k"), {}, { U("site.example") }, {}, m_texts, &error));
    EXPECT_FALSE(zvtest::PdfToText(path).contains(U("Quiet Footer")));
    EXPECT_EQ(Count(Raw(path), "/URI ("), 1); // the site only
    EXPECT_EQ(zvtest::PdfInfo(path).value(U("Author")), U("Quiet Footer"));
}

TEST_F(PdfReports, TableReportShowsRanksBarsAndContinues)
{
    ZV_SKIP_WITHOUT_POPPLER();
    CTableReportRows rows;
    // The 100 rows are built so that strengths fall by one every four rows through integer
    // division: 25 for rows 0 to 3, down to 1 for rows 96 to 99. Only row 0 has a rank in the
    // first rank column, the second rank column counts 1 to 100, and the third is always 0.
    for (int i = 0; i < 100; ++i) {
        rows.names.append(QStringLiteral("host%1.example/").arg(i));
        rows.strengths.append(25 - i / 4);
        rows.googleRanks.append(i == 0 ? 5 : 0);
        rows.yahooRanks.append(i + 1);
        rows.bingRanks.append(0);
    }
    // A non-ASCII caption checks that the column header survives into the page text.
    m_texts.strengthCaption = U("Stärke");
    const QString path = Path("sites.pdf");
    QString error;
    ASSERT_TRUE(WriteTablePdf(path, m_texts.sitesTitle, U("red shoes"), rows, m_texts, &error))
        << error.toStdString();

    const QMap<QString, QString> info = zvtest::PdfInfo(path);
    EXPECT_EQ(info.value(U("Title")), U("Top Competition (Main Sites)"));
    EXPECT_EQ(info.value(U("Subject")), U("Acme Research"));
    const int pages = info.value(U("Pages")).toInt();
    EXPECT_GE(pages, 3);

    const QString first = zvtest::PdfToText(path, 1, 1);
    for (const QString &expected :
        { U("Top Competition (Main Sites)"), U("\"red shoes\""), U("URL"), U("Stärke"),
            U("Google #"), U("Yahoo #"), U("Bing #"), U("host0.example/"), U("Acme Footer") })
        EXPECT_TRUE(first.contains(expected)) << expected.toStdString();
    // Rank 5 prints "5", rank 0 prints "-".
    const QStringList lines = first.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(U("5")));
    // Two rank columns are 0 on nearly every row, so this holds as long as the first page shows at
    // least 25 rows.
    EXPECT_GE(lines.count(U("-")), 50);

    const QString second = zvtest::PdfToText(path, 2, 2);
    // Continuation pages repeat the title and the column headers but start after the rows of page
    // one.
    EXPECT_TRUE(second.contains(U("Top Competition (Main Sites)")));
    EXPECT_TRUE(second.contains(U("Stärke")));
    EXPECT_FALSE(second.contains(U("host0.example/")));
    const QString all = zvtest::PdfToText(path);
    EXPECT_TRUE(all.contains(U("host99.example/")));

    const QByteArray raw = Raw(path);
    // Names link to their site address without the trailing slash.
    EXPECT_EQ(Count(raw, "/URI (http://host0.example)"), 1);
    // Each of the 100 names carries exactly one link.
    EXPECT_EQ(Count(raw, "/URI (http://host"), 100);
}

TEST_F(PdfReports, TableReportWithoutRows)
{
    ZV_SKIP_WITHOUT_POPPLER();
    const QString path = Path("empty.pdf");
    QString error;
    ASSERT_TRUE(WriteTablePdf(path, m_texts.urlsTitle, U("k"), {}, m_texts, &error));
    // Without rows, the report still has its single page with the title.
    EXPECT_EQ(zvtest::PdfInfo(path).value(U("Pages")), U("1"));
    EXPECT_TRUE(zvtest::PdfToText(path).contains(U("Top Competition (Actual URLs)")));
}

TEST_F(PdfReports, UnwritablePathGivesTheOpenErrorText)
{
    // The folder does not exist, so opening fails before anything is written. No skip is needed,
    // because nothing is read back.
    const QString path = Path("no such folder/report.pdf");
    QString error;
    EXPECT_FALSE(WriteSummaryPdf(path, U("k"), { U("a") }, {}, {}, m_texts, &error));
    // The same text that PdfErrorText gives for the open-for-write code above.
    EXPECT_EQ(error, U("ERROR: Unable to open file for write.\n"));
    error.clear();
    EXPECT_FALSE(WriteTablePdf(path, U("t"), U("k"), {}, m_texts, &error));
    EXPECT_EQ(error, U("ERROR: Unable to open file for write.\n"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PdfReports, TextsOutsideWindows1252AreLostNotFatal)
{
    ZV_SKIP_WITHOUT_POPPLER();
    const QString path = Path("ansi.pdf");
    QString error;
    // The keyword holds two characters outside Windows-1252, while the suggestion holds only
    // characters inside it.
    ASSERT_TRUE(WriteSummaryPdf(path, U("café 日本"), { U("größe") }, {}, {}, m_texts, &error));
    const QString text = zvtest::PdfToText(path);
    // Each unmappable character becomes "?", and the write still succeeds.
    EXPECT_TRUE(text.contains(U("\"café ??\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("größe")));
}

} // namespace

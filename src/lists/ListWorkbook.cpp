/*
 * Writes a list as one sheet of an xlsx workbook through libxlsxwriter, opened in constant-memory
 * mode. WriteListWorkbook creates a temporary file in the target's folder and fills it through
 * CWorkbook, whose destructor closes the workbook on every early return. It then removes any old
 * target and renames the temporary file over it. IsWorkbookNumber decides for each cell whether
 * its text is written as a number or as a string. SheetName turns the given name into one the
 * sheet accepts.
 */
#include "lists/ListWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr int kMaxSheetName = 31;
constexpr qsizetype kMaxCellText = 32767;
// A double does not keep every digit of longer numbers, so a text such as 1234567890123456 (16
// digits) stays text.
constexpr int kMaxSignificantDigits = 15;
// Widths are in character units; every column ends up between 6 and 80 wide.
constexpr double kMaxColumnWidth = 80.0;
constexpr double kMinColumnWidth = 6.0;

// Stores the message only when an error string is given. It always returns false, so each failure
// is a single return statement.
bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString SheetName(const QString &name)
{
    QString sheet;
    for (const QChar c : name) {
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            continue;
        sheet += c;
    }
    sheet = sheet.trimmed().left(kMaxSheetName);
    // A sheet name may not start or end with an apostrophe.
    while (sheet.startsWith(QLatin1Char('\'')))
        sheet.remove(0, 1);
    while (sheet.endsWith(QLatin1Char('\'')))
        sheet.chop(1);
    // A name of only refused characters, such as *?, leaves nothing and becomes Sheet1.
    return sheet.isEmpty() ? QStringLiteral("Sheet1") : sheet;
}

// Closes the workbook however the writing ends; the close writes the file.
class CWorkbook
{
public:
    explicit CWorkbook(const QByteArray &path)
    {
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        // workbook_new_opt gives null on failure. m_book then stays null, and WriteListWorkbook
        // checks Get() before any use.
        m_book = workbook_new_opt(path.constData(), &options);
    }
    ~CWorkbook()
    {
        // Skipped once Close has run, so the workbook is closed once.
        if (m_book)
            workbook_close(m_book);
    }
    CWorkbook(const CWorkbook &) = delete;
    CWorkbook &operator=(const CWorkbook &) = delete;

    lxw_workbook *Get() const { return m_book; }
    // Hands the workbook over and returns the status of its close. After an earlier Close or a
    // failed open it returns LXW_ERROR_MEMORY_MALLOC_FAILED without closing anything.
    lxw_error Close()
    {
        lxw_workbook *book = m_book;
        m_book = nullptr;
        return book ? workbook_close(book) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    }

private:
    lxw_workbook *m_book = nullptr;
};

} // namespace

bool IsWorkbookNumber(const QString &text, double *value)
{
    // Digits with an optional leading minus, one decimal point and an exponent; no leading zero
    // before further digits, which a number would drop.
    const qsizetype size = text.size();
    // A quick bound: the longest text the rules below accept is 22 characters (a sign, 15 digits,
    // a point, e, a sign and 3 exponent digits).
    if (size == 0 || size > 32)
        return false;
    qsizetype i = 0;
    if (text.at(0) == QLatin1Char('-'))
        ++i;
    const qsizetype digitsStart = i;
    int digits = 0;
    while (i < size && text.at(i).isDigit() && text.at(i).unicode() < 0x80)
        ++i, ++digits;
    if (digits == 0)
        return false;
    // 007 and 00.5 are refused. 0.25 passes because only one digit comes before its point.
    if (digits > 1 && text.at(digitsStart) == QLatin1Char('0'))
        return false;
    if (i < size && text.at(i) == QLatin1Char('.')) {
        ++i;
        int fraction = 0;
        while (i < size && text.at(i).isDigit() && text.at(i).unicode() < 0x80)
            ++i, ++fraction;
        if (fraction == 0)
            return false;
        // Fraction digits count towards the 15 significant digits, so 123.456 counts 6.
        digits += fraction;
    }
    if (i < size && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < size && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
            ++i;
        int exponent = 0;
        while (i < size && text.at(i).isDigit() && text.at(i).unicode() < 0x80)
            ++i, ++exponent;
        // The exponent needs one to three digits, so 1e is refused. 1e999 passes this test but
        // fails the finiteness check below.
        if (exponent == 0 || exponent > 3)
            return false;
    }
    if (i != size || digits > kMaxSignificantDigits)
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    if (value)
        *value = number;
    return true;
}

bool WriteListWorkbook(const QString &path, const QString &sheetName, const QStringList &columns,
    const QList<QStringList> &rows, QString *error)
{
    if (columns.isEmpty())
        return Fail(error, QStringLiteral("There are no columns to write."));
    if (columns.size() > LXW_COL_MAX)
        return Fail(error, QStringLiteral("A sheet holds at most %1 columns.").arg(LXW_COL_MAX));
    // The header row takes one sheet row, so at most LXW_ROW_MAX - 1 data rows fit.
    if (rows.size() + 1 > LXW_ROW_MAX)
        return Fail(error, QStringLiteral("A sheet holds at most %1 rows.").arg(LXW_ROW_MAX - 1));

    // Written beside the target and moved over it once complete.
    const QFileInfo target(path);
    // QTemporaryFile replaces XXXXXX with a unique part. Being in the target's folder keeps the
    // later rename within one file system.
    QTemporaryFile temporary(target.absoluteDir().filePath(QStringLiteral(".zv-XXXXXX.xlsx")));
    if (!temporary.open())
        return Fail(error, QStringLiteral("Cannot write in %1.").arg(target.absolutePath()));
    // Closed at once because only its unique name is needed; libxlsxwriter opens the path itself.
    // The object stays alive so the failure paths below can still remove the file.
    temporary.close();
    const QString temporaryPath = temporary.fileName();

    {
        // The enclosing block ends the workbook's life, and with it any close, before the file is
        // moved.
        CWorkbook book(QFile::encodeName(temporaryPath));
        if (!book.Get())
            return Fail(error, QStringLiteral("Cannot create the workbook %1.").arg(path));
        lxw_worksheet *sheet
            = workbook_add_worksheet(book.Get(), SheetName(sheetName).toUtf8().constData());
        lxw_format *bold = workbook_add_format(book.Get());
        if (!sheet || !bold)
            return Fail(error, QStringLiteral("Cannot create the workbook %1.").arg(path));
        format_set_bold(bold);

        QList<double> widths(columns.size(), kMinColumnWidth);
        // A width grows to the longest text plus 2, between 6 and 80, so a column whose longest
        // cell has 10 characters gets 12.
        const auto measure = [&widths](qsizetype column, const QString &text) {
            widths[column]
                = std::min(kMaxColumnWidth, std::max(widths[column], double(text.size()) + 2.0));
        };
        // Column widths are set before the cells: the sheet is written row by row.
        for (qsizetype c = 0; c < columns.size(); ++c)
            measure(c, columns.at(c));
        for (const QStringList &row : rows)
            for (qsizetype c = 0; c < std::min(row.size(), columns.size()); ++c)
                measure(c, row.at(c).left(int(kMaxColumnWidth)));
        for (qsizetype c = 0; c < columns.size(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths.at(c), nullptr);
        // Splits after the first row and at no column.
        worksheet_freeze_panes(sheet, 1, 0);

        lxw_error status = LXW_NO_ERROR;
        // status stops the header loop and the row loop at the first error and is kept for the
        // message below.
        for (qsizetype c = 0; c < columns.size() && status == LXW_NO_ERROR; ++c)
            status = worksheet_write_string(sheet, 0, lxw_col_t(c),
                columns.at(c).left(kMaxCellText).toUtf8().constData(), bold);
        for (qsizetype r = 0; r < rows.size() && status == LXW_NO_ERROR; ++r) {
            const QStringList &row = rows.at(r);
            for (qsizetype c = 0; c < std::min(row.size(), columns.size()); ++c) {
                const QString &text = row.at(c);
                // An empty cell is not written at all and stays blank in the sheet.
                if (text.isEmpty())
                    continue;
                double number = 0;
                if (IsWorkbookNumber(text, &number))
                    status = worksheet_write_number(
                        sheet, lxw_row_t(r + 1), lxw_col_t(c), number, nullptr);
                else
                    status = worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                        text.left(kMaxCellText).toUtf8().constData(), nullptr);
                if (status != LXW_NO_ERROR)
                    break;
            }
        }
        // The close writes the file, so its status counts too. A writing error seen earlier is
        // still the one reported.
        const lxw_error closed = book.Close();
        if (status == LXW_NO_ERROR)
            status = closed;
        if (status != LXW_NO_ERROR) {
            // The partial file is removed at once instead of being left for the temporary file's
            // auto-removal.
            QFile::remove(temporaryPath);
            return Fail(error,
                QStringLiteral("The workbook %1 could not be written: %2")
                    .arg(path, QString::fromUtf8(lxw_strerror(status))));
        }
    }
    // QFile::rename does not replace an existing file, so the old one is removed first.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        QFile::remove(temporaryPath);
        return Fail(error, QStringLiteral("Cannot replace %1.").arg(path));
    }
    if (!QFile::rename(temporaryPath, path)) {
        QFile::remove(temporaryPath);
        return Fail(error, QStringLiteral("Cannot write %1.").arg(path));
    }
    // Auto-removal only served the failure paths; it is turned off once the file has been moved.
    temporary.setAutoRemove(false);
    return true;
}

} // namespace zv

// CTableReportRows: the rows of a PDF table report.

#pragma once

#include "reports/PdfReportTexts.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

class CGenericTableData;

// The rows of a table report: names with their strength (the table's "Strength" divided by 4,
// kept to 0..63) and their rank in each engine (kept to 0..255; 0: not ranked), in table order.
struct CTableReportRows
{
    QStringList names;
    QList<int> strengths;
    QList<int> googleRanks;
    QList<int> yahooRanks;
    QList<int> bingRanks;

    qsizetype Count() const { return names.size(); }
};

// Every row of a top-sites or top-URLs table: `nameColumn` ("Site" or "URL"), "Strength",
// "Google #", "Yahoo #" and "Bing #".
CTableReportRows GatherTableReportRows(const CGenericTableData &table, const QString &nameColumn);

// The PDF summary of a keyword: its suggestions, top sites (linked) and top titles in three
// columns beside a legend, on as many pages as the lists need. True when the file was written;
// false with the library's message in `error` otherwise (nothing useful is written then).
bool WriteSummaryPdf(const QString &path, const QString &keyword, const QStringList &words,
    const QStringList &sites, const QStringList &titles, const CPdfReportTexts &texts,
    QString *error = nullptr);
// The same with the texts of the program's settings.
bool WriteSummaryPdf(const QString &path, const QString &keyword, const QStringList &words,
    const QStringList &sites, const QStringList &titles, QString *error = nullptr);

// A table report (top sites or top URLs) titled `title`: names linked to their site address,
// strength bars and the three ranks ("-" for 0), continued on further pages. True when the file
// was written; false with the message in `error` otherwise.
bool WriteTablePdf(const QString &path, const QString &title, const QString &keyword,
    const CTableReportRows &rows, const CPdfReportTexts &texts, QString *error = nullptr);
bool WriteTablePdf(const QString &path, const QString &title, const QString &keyword,
    const CTableReportRows &rows, QString *error = nullptr);

// The message for an error code of the PDF library.
QString PdfErrorText(int errorCode);
// The message when no PDF document can be created.
QString PdfCreateErrorText();

} // namespace zv

#pragma once

#include "lists/ListText.h"

#include <QList>
#include <QString>
#include <QStringList>

// Texts of a report grid's rows as they leave the program. Report grid cells may hold markup
// ("<TextBlock><Bold>...</Bold><LineBreak/>...</TextBlock>"); copies and exports carry their
// plain text.
namespace zv {

// The plain text of a cell's caption as copies and exports carry it: markup::ToCopyText (every
// "<LineBreak/>" LF, every other tag one blank, entities decoded, trailing white space removed).
QString ReportCellPlainText(const QString &caption);

// The copy text of `rows` (indexes in the order given): the columns named in `columnList`
// (names separated by ",", matched against `columnNames` ignoring case; an empty list means every
// column) in column order; each cell's plain text CSV-quoted, cells joined by ",", each row
// followed by CR LF. `cellCaption` gives a cell's caption by row and column index.
QString ReportRowsText(const QStringList &columnNames, const ListCellText &cellCaption,
    const QString &columnList, const QList<int> &rows);

// The text of a CSV export of `rows` with every column, before it is written as UTF-16 with
// CR LF line ends: the header line of the column captions (CSV-quoted, joined by ",") and the
// rows as ReportRowsText gives them, with every CR LF turned into LF. Empty without rows.
QString ReportExportText(
    const QStringList &columnCaptions, const ListCellText &cellCaption, const QList<int> &rows);

} // namespace zv

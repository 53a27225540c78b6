// The Excel workbook (.xlsx) of a list or table: the export beside the CSV text.

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

// Whether a cell text is written as a number: a plain decimal number ("12", "-3", "0.25",
// "1e3"), not one that a number would change ("007", "+1", "1,5", " 2", 16 or more digits).
bool IsWorkbookNumber(const QString &text, double *value = nullptr);

// Writes one sheet named `sheetName` (cut to 31 characters, without []:*?/\): `columns` as a
// bold header row that stays in view when scrolling, then `rows` in order; cells that are
// numbers (IsWorkbookNumber) as numbers, all others as text (cut to the 32767 characters a cell
// holds); each column as wide as its longest text (at most 80 characters). The file replaces
// `path` only when complete. False, with the reason in `error`, when there are no columns, more
// rows or columns than a sheet holds, or the file cannot be written.
bool WriteListWorkbook(const QString &path, const QString &sheetName, const QStringList &columns,
    const QList<QStringList> &rows, QString *error = nullptr);

} // namespace zv

/*
 * Moves a list's rows out as clipboard text, a CSV file or an Excel workbook. CopyRows takes text
 * straight from the list's table data when it has one, and otherwise from RowsText; ExportCsv
 * always uses RowsText. RowsText reads the shown cells through the model's cell reader. When it
 * opens a progress window it records the model's generation first, because the events that window
 * runs can change the list underneath the reader. ExportXlsx builds its cells without a progress
 * window, under a wait cursor.
 */
#include "ui/lists/ListExporter.h"

#include "data/GenericTableData.h"
#include "lists/ListText.h"
#include "lists/ListWorkbook.h"
#include "settings/SettingsStore.h"
#include "store/SaveFilePrompts.h"
#include "store/TextFiles.h"
#include "ui/dialogs/ProgressDlg.h"
#include "ui/lists/ListBase.h"
#include "ui/models/GenericTableModel.h"
#include "ui/platform/Prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>

namespace zv {

namespace {
// How often a long copy or export lets events run.
constexpr qint64 kProgressEventsMs = 40;
} // namespace

CListExporter::CListExporter(CListBase &list)
    : m_list(list)
{ }

void CListExporter::PutOnClipboard(const QString &text)
{
    // Empty text leaves the clipboard as it was, so an aborted copy does not clear it.
    if (text.isEmpty())
        return;
    QApplication::clipboard()->setText(text);
}

void CListExporter::CopyRows(const QString &columns, bool allRows)
{
    if (CGenericTableData *table = m_list.Table()) {
        // With table data, all rows go through CopyText and a selection through CopyRowsText.
        PutOnClipboard(allRows ? table->CopyText(columns).text
                               : table->CopyRowsText(columns, m_list.SelectedRows()).text);
    } else {
        PutOnClipboard(RowsText(columns, allRows, QStringLiteral("Copying Data To Clipboard")));
    }
}

QString CListExporter::RowsText(const QString &columns, bool allRows, const QString &title)
{
    CGenericTableModel *model = m_list.ListModel();
    // This snapshot is what the progress callback compares against to detect a change to the list.
    const quint64 generation = model->Generation();
    const QList<int> rows = allRows ? AllRowIndexes(m_list.RowCount()) : m_list.SelectedRows();
    const QStringList headers = m_list.HeaderTexts();
    const ListCellText cellText = model->CellTextReader();
    // RowsTextNeedsProgress decides by row count alone; short runs are built with no window and no
    // events.
    if (!RowsTextNeedsProgress(rows.size()))
        return BuildRowsText(headers, cellText, columns, rows);

    CProgressDlg progress(&m_list);
    progress.SetOperationText(title);
    progress.setAccessibleName(title);
    bool cancelled = false;
    // Escape or the window's close button cancel as Cancel does.
    QObject::connect(&progress, &QDialog::rejected, &progress, [&cancelled] { cancelled = true; });
    progress.OpenProgress(&m_list);
    // The optional outside hook receives the window once it is open.
    if (CListBase::OutsideHooks().progressShown)
        CListBase::OutsideHooks().progressShown(progress);
    bool changed = false;
    // Starting at -1 makes the first reported percentage, even 0, reach the window.
    int shownPercent = -1;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const QString text = BuildRowsText(headers, cellText, columns, rows, [&](int percent) {
        // When the percentage moves, and then at most every few dozen milliseconds, events run:
        // often enough for the window to stay responsive, rarely enough that painting it costs
        // little beside the rows.
        if (percent != shownPercent) {
            shownPercent = percent;
            progress.SetProgress(percent);
            // With percentage steps 10 ms apart, events run on about every fourth step.
            if (sinceEvents.elapsed() >= kProgressEventsMs) {
                QApplication::processEvents();
                sinceEvents.restart();
            }
        }
        // Returning false stops BuildRowsText; the text it built so far is discarded below.
        if (model->Generation() != generation) {
            changed = true;
            return false;
        }
        // Cancelling is seen either through the rejected signal or through the window's own cancel
        // flag.
        return !cancelled && !progress.IsCancelled();
    });
    progress.CloseProgress();
    // A change reported by any callback wins over the text, and the user is told why nothing
    // happened.
    if (changed) {
        const QString message = QStringLiteral(
            "The list changed while its rows were being read, so nothing was copied or exported. "
            "Please try again.");
        CPrompts::Show(
            m_list.window(), message, QMessageBox::Information, QApplication::applicationName());
        return QString();
    }
    return text;
}

void CListExporter::ExportCsv(const QString &columns, bool allRows)
{
    const QString rows = RowsText(columns, allRows, QStringLiteral("Exporting Data"));
    // An empty result, from no rows or an aborted read, ends the export before any file prompt.
    if (rows.isEmpty())
        return;
    CSettingsStore &settings = AppSettings();
    const CSaveFilePrompt prompt = CSaveFilePrompt::Csv();
    const QString path
        = CPrompts::SaveFile(m_list.window(), prompt, prompt.InitialFolder(settings));
    if (path.isEmpty())
        return;
    // The chosen path is remembered only after the user picks one, so a cancelled prompt changes
    // no settings.
    prompt.Remember(settings, path);
    if (!WriteCsvExportFile(path, columns, rows)) {
        CPrompts::Show(m_list.window(),
            QStringLiteral("The file could not be written:\n%1").arg(path), QMessageBox::Warning,
            QApplication::applicationName());
    }
}

void CListExporter::ExportXlsx(const QString &columns, bool allRows)
{
    const QList<int> rows = allRows ? AllRowIndexes(m_list.RowCount()) : m_list.SelectedRows();
    const QStringList names = SplitColumnList(columns);
    // Nothing is asked or written when there are no rows or no columns are named.
    if (rows.isEmpty() || names.isEmpty())
        return;
    CSettingsStore &settings = AppSettings();
    const CSaveFilePrompt prompt = CSaveFilePrompt::Xlsx();
    const QString path = CPrompts::SaveFile(
        m_list.window(), prompt, prompt.SuggestedPath(settings, m_list.ProfileSection()));
    if (path.isEmpty())
        return;
    prompt.Remember(settings, path);
    // The wait cursor is restored before any error message, so the prompt shows a normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<QStringList> cells
        = BuildRowsCells(m_list.HeaderTexts(), m_list.ListModel()->CellTextReader(), columns, rows);
    QString error;
    // On failure, WriteListWorkbook fills `error`, which becomes the warning text.
    const bool written = WriteListWorkbook(path, m_list.ProfileSection(), names, cells, &error);
    QApplication::restoreOverrideCursor();
    if (!written)
        CPrompts::Show(
            m_list.window(), error, QMessageBox::Warning, QApplication::applicationName());
}

} // namespace zv

// CSitePopData: the site-analyzer table: one row per URL with its visibility figures, page
// analysis and snapshot.

#pragma once

#include "data/SimplePivotedTableData.h"

namespace zv {

// The site-analyzer table: one row per URL (found by exact text) with its web-visibility
// figures, the fetched page and its analysis, and the files of its snapshot. The selected URL is
// the current key (not saved).
//
// The store routines fill one kind of result into the URL's row and return the row index
// (appending the row when the URL has none), so that the document can tell its views which row
// changed.
class CSitePopData : public CSimplePivotedTableData
{
public:
    static QString UrlColumn() { return QStringLiteral("URL"); }

    int FindUrlRow(const QString &url) const;
    int FindOrAddUrlRow(const QString &url);

    // "PR" only for a rank of 0 to 10 (-1 stands for no rank found); "PR Checked At" always.
    int StorePageRank(const QString &url, int rank);
    // "Alexa Links" and "Alexa Rank" unless -1; "Alexa Checked At" always.
    int StoreAlexa(const QString &url, int rank, int links);
    // "%s Links" as delivered and "%s Checked At".
    int StoreLinkCount(const QString &url, const QString &engine, int count);
    // Figures of the open rank lists ("Tranco Rank" ...): each column set to its figure, or
    // emptied where the figure is -1 (the list has no entry or is not imported).
    int StoreListFigures(const QString &url, const QList<QPair<QString, qint64>> &figures);
    // "URL Checked At", "HTML" and "Header".
    int StorePage(const QString &url, const QString &body, const QString &headers);
    // Splits the converter's output "keywords->text" at the first "->" into "Keywords" and
    // "Text". False, storing nothing, when the URL has no row or the output has no "->".
    bool StorePageKeywords(const QString &url, const QString &converted);
    // The row's "Snapshot" and "Thumbnail" paths; false when the URL has no row.
    bool GetSnapshotFiles(const QString &url, QString &snapshotPath, QString &thumbnailPath) const;
    // The size to export the row's snapshot at ("Actual Size Screenshot..."): the image's own
    // size ("Image Width", "Image Height") where the page was larger than an image may be, the
    // page's size ("Page Width", "Page Height") otherwise. False when the row has no positive
    // size.
    bool GetSnapshotExportSize(int row, int &width, int &height) const;

    // Deletes the row, then its snapshot and thumbnail files. The paths come from project files,
    // which anyone may hand over, so only regular files inside the snapshot folder ("screen" of
    // the image folder) are deleted.
    bool DeleteRow(int index) override;

    // The folder that holds the snapshot images (with "screen" and "screen/thumbs" inside);
    // the product's application-data folder unless set.
    void SetImageFolder(const QString &folder) { m_imageFolder = folder; }
    QString ImageFolder() const;

private:
    bool MayDeleteImage(const QString &path) const;

    QString m_imageFolder;
};

} // namespace zv

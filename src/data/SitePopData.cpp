/*
 * Keeps one row per URL in the site-analyzer table and fills it from the lookups. Each store
 * routine finds the URL's row by exact text, appending the row when it is absent, writes its cells
 * and stamps the matching "Checked At" column from the stamp clock. The reader routines return a
 * row's snapshot paths and export size. Deleting a row also removes its image files, but only
 * those whose resolved path lies below the "screen" folder of the image folder.
 */
#include "data/SitePopData.h"

#include "data/ColumnNames.h"
#include "data/EngineNames.h"
#include "data/Stamps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <limits>

namespace zv {

int CSitePopData::FindUrlRow(const QString &url) const
{
    return FindRowByText(UrlColumn(), url);
}

int CSitePopData::FindOrAddUrlRow(const QString &url)
{
    int row = FindUrlRow(url);
    // The new row's index is the current row count. Writing the URL cell at that index appends the
    // row, so a later store for the same URL finds it.
    if (row < 0) {
        row = GetRowCount();
        SetText(row, UrlColumn(), url);
    }
    return row;
}

int CSitePopData::StorePageRank(const QString &url, int rank)
{
    const int row = FindOrAddUrlRow(url);
    // An out-of-range rank such as -1 leaves an earlier stored rank in place rather than clearing
    // it.
    if (rank >= 0 && rank <= 10)
        SetByte(row, column::PageRank, quint8(rank));
    SetDateTime(row, CheckedAtColumn(column::PageRank), StampNow());
    return row;
}

int CSitePopData::StoreAlexa(const QString &url, int rank, int links)
{
    const int row = FindOrAddUrlRow(url);
    // Only -1 leaves a stored figure as it was; any other value, including other negatives, is
    // written.
    if (links != -1)
        SetLong(row, LinksColumn(QStringLiteral("Alexa")), links);
    if (rank != -1)
        SetLong(row, column::AlexaRank, rank);
    SetDateTime(row, CheckedAtColumn(QStringLiteral("Alexa")), StampNow());
    return row;
}

int CSitePopData::StoreLinkCount(const QString &url, const QString &engine, int count)
{
    const int row = FindOrAddUrlRow(url);
    SetLong(row, LinksColumn(engine), count);
    SetDateTime(row, CheckedAtColumn(engine), StampNow());
    return row;
}

int CSitePopData::StoreListFigures(const QString &url, const QList<QPair<QString, qint64>> &figures)
{
    const int row = FindOrAddUrlRow(url);
    for (const auto &[column, value] : figures) {
        // Any negative figure empties the cell, not only -1. Larger figures are clamped to the
        // 32-bit cell, so 5000000000 is stored as 2147483647. No "Checked At" column is stamped
        // here.
        if (value < 0)
            SetValue(row, column, CGenericData());
        else
            SetLong(row, column, qint32(std::min<qint64>(value, INT32_MAX)));
    }
    return row;
}

int CSitePopData::StorePage(const QString &url, const QString &body, const QString &headers)
{
    const int row = FindOrAddUrlRow(url);
    // The page's check time goes into the "Checked At" column derived from the URL column's own
    // name.
    SetDateTime(row, CheckedAtColumn(UrlColumn()), StampNow());
    SetText(row, column::Html, body);
    SetText(row, column::Header, headers);
    return row;
}

bool CSitePopData::StorePageKeywords(const QString &url, const QString &converted)
{
    // Only looks the URL up and never appends a row.
    const int row = FindUrlRow(url);
    if (row < 0)
        return false;
    // Example: "seo,tools->Some text->more" gives Keywords "seo,tools" and Text "Some text->more";
    // the two characters of the arrow itself are dropped.
    const qsizetype arrow = converted.indexOf(QStringLiteral("->"));
    if (arrow < 0)
        return false;
    SetText(row, column::Keywords, converted.left(arrow));
    SetText(row, column::Text, converted.mid(arrow + 2));
    return true;
}

bool CSitePopData::GetSnapshotFiles(
    const QString &url, QString &snapshotPath, QString &thumbnailPath) const
{
    const int row = FindUrlRow(url);
    if (row < 0)
        return false;
    snapshotPath = GetText(row, column::Snapshot);
    thumbnailPath = GetText(row, column::Thumbnail);
    return true;
}

bool CSitePopData::GetSnapshotExportSize(int row, int &width, int &height) const
{
    // A zero or negative cell, or one too large for an int, counts as 0, which makes its pair
    // fail.
    const auto positive = [&](QStringView column) {
        const qint64 value = GetValue(row, column).ToInt64();
        return value > 0 && value <= std::numeric_limits<int>::max() ? int(value) : 0;
    };
    const auto size = [&](QStringView widthColumn, QStringView heightColumn) {
        width = positive(widthColumn);
        height = positive(heightColumn);
        return width > 0 && height > 0;
    };
    // The page pair is read only when the image pair fails, and it then overwrites both outputs.
    // For example, image 0 x 900 with page 1280 x 4000 yields 1280 x 4000. On false the outputs
    // may still hold one positive side.
    return size(u"Image Width", u"Image Height") || size(u"Page Width", u"Page Height");
}

QString CSitePopData::ImageFolder() const
{
    if (!m_imageFolder.isEmpty())
        return m_imageFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool CSitePopData::MayDeleteImage(const QString &path) const
{
    const QFileInfo file(path);
    if (!file.isFile() || file.isSymLink())
        return false;
    // Only the snapshot folder, which holds the thumbnail folder: the rest of the
    // application-data folder (settings, other files of the program) is never touched.
    const QString folder = QFileInfo(ImageFolder() + QStringLiteral("/screen")).canonicalFilePath();
    // The canonical path is empty when the folder does not exist, and then nothing is deleted.
    if (folder.isEmpty())
        return false;
    const QString canonical = file.canonicalFilePath();
    // Both paths are canonical, so ".." parts and symlinked folders cannot lead outside. The
    // trailing "/" keeps a sibling such as "screenshots" from matching "screen", while files of
    // "screen/thumbs" pass because they lie below it.
    return canonical.startsWith(folder + QLatin1Char('/'));
}

bool CSitePopData::DeleteRow(int index)
{
    if (index < 0 || index >= GetRowCount())
        return false;
    // The paths are read before the row is deleted, because its cells are gone afterwards.
    const QString snapshot = GetText(index, column::Snapshot);
    const QString thumbnail = GetText(index, column::Thumbnail);
    CSimplePivotedTableData::DeleteRow(index);
    // A failed removal is ignored: the row stays deleted and true is still returned.
    for (const QString &path : { snapshot, thumbnail }) {
        if (!path.isEmpty() && MayDeleteImage(path))
            QFile::remove(path);
    }
    return true;
}

} // namespace zv

/*
 * Shows the thumbnail of the document's current site-table key in a picture control. It falls back
 * to a placeholder when there is no document, no snapshot files, no thumbnail name or an
 * unreadable image; m_shownFile is set only on success and is cleared along with the placeholder.
 */
#include "ui/widgets/SnapshotPane.h"

#include "app/KovitaDoc.h"

#include <QImageReader>
#include <QPixmap>

namespace zv {

namespace {

// Thumbnails are 180 pixels wide; a taller picture than this is cut (a page can be very long).
constexpr int kMaxShownHeight = 4000;

} // namespace

CSnapshotPane::CSnapshotPane(QWidget *parent)
    : CPictureCtrl(parent)
{
    setObjectName(QStringLiteral("Snapshot"));
    setAccessibleName(QStringLiteral("Snapshot"));
    m_bFit = true;
    m_nHorzAlign = 0;
    m_nVertAlign = 0;
    setMinimumSize(120, 90);
    // Ignored vertically, so the picture's size hint never makes the pane taller.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    ShowPlaceholder();
}

void CSnapshotPane::Refresh(const zv::CKovitaDoc *document)
{
    QString snapshot;
    QString thumbnail;
    if (!document
        || !document->GetSnapshotFiles(document->SiteTable().GetCurrentKey(), snapshot, thumbnail)
        || thumbnail.isEmpty()) {
        ShowPlaceholder();
        return;
    }
    QImageReader reader(thumbnail);
    const QSize size = reader.size();
    // Example: a 180 by 12000 image is read as its top 180 by 4000; an image whose format reports
    // no size is read whole.
    if (size.isValid() && size.height() > kMaxShownHeight)
        reader.setClipRect(QRect(0, 0, size.width(), kMaxShownHeight));
    const QImage image = reader.read();
    if (image.isNull()) {
        ShowPlaceholder();
        return;
    }
    setPicture(QPixmap::fromImage(image));
    m_shownFile = thumbnail;
    setToolTip(document->SiteTable().GetCurrentKey());
    setAccessibleDescription(
        QStringLiteral("Snapshot of ") + document->SiteTable().GetCurrentKey());
}

void CSnapshotPane::ShowPlaceholder()
{
    m_shownFile.clear();
    LoadPictureResource(PlaceholderResource());
    setToolTip(QStringLiteral("No snapshot"));
    setAccessibleDescription(QStringLiteral("No snapshot"));
}

} // namespace zv

#pragma once

// The web page thumbnail pane: the thumbnail of the site analyzer's selected URL, or the
// placeholder picture when there is no selected URL, no snapshot yet, or the file cannot be
// read. The picture is fitted into the pane, so a long page never sizes the pane or the window.

#include "ui/widgets/PictureCtrl.h"

#include <QString>

namespace zv {

class CKovitaDoc;

class CSnapshotPane : public CPictureCtrl
{
    Q_OBJECT
public:
    static QString PlaceholderResource()
    {
        return QStringLiteral(":/zentravox/images/snapshot-placeholder.svg");
    }

    explicit CSnapshotPane(QWidget *parent = nullptr);

    // Loads the thumbnail of the document's selected URL (or the placeholder).
    void Refresh(const zv::CKovitaDoc *document);

    // The thumbnail file shown; empty while the placeholder is shown.
    const QString &ShownFile() const { return m_shownFile; }

    QSize sizeHint() const override { return { 190, 240 }; }

private:
    void ShowPlaceholder();

    QString m_shownFile;
};

} // namespace zv

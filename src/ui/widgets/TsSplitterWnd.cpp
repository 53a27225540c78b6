/*
 * Persists the first pane's size of a two-pane splitter in the settings store, under a row or
 * column section chosen by orientation. SavePaneSizes runs on destruction and on the owner's
 * request. LoadPaneSizes acts only once both panes are in and not hidden, and gives the first pane
 * a fixed size and the second the rest.
 */
#include "ui/widgets/TsSplitterWnd.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QList>

#include <algorithm>

namespace zv {

CTsSplitterWnd::CTsSplitterWnd(
    Qt::Orientation orientation, zv::CSettingsStore &settings, QWidget *parent)
    : QSplitter(orientation, parent)
    , m_settings(settings)
{
    // m_name already holds its default here, since members are initialised before the body runs.
    setObjectName(m_name);
    setChildrenCollapsible(false);
}

CTsSplitterWnd::~CTsSplitterWnd()
{
    SavePaneSizes();
}

void CTsSplitterWnd::SetSplitterName(const QString &name)
{
    m_name = name;
    setObjectName(name);
}

int CTsSplitterWnd::ShownPanes() const
{
    int shown = 0;
    for (int i = 0; i < count(); ++i) {
        // isHidden is true only for an explicitly hidden pane, so the panes of a splitter not yet
        // on screen still count.
        if (!widget(i)->isHidden())
            ++shown;
    }
    return shown;
}

int CTsSplitterWnd::FirstPaneSize() const
{
    const QList<int> paneSizes = sizes();
    return paneSizes.isEmpty() ? -1 : paneSizes.first();
}

void CTsSplitterWnd::SavePaneSizes()
{
    // Only a splitter that shows both panes and has been laid out has sizes worth keeping.
    if (count() < 2 || ShownPanes() != 2)
        return;
    const QList<int> paneSizes = sizes();
    if (paneSizes.size() < 2 || paneSizes.at(0) < 0 || paneSizes.at(0) + paneSizes.at(1) <= 0)
        return;
    const int size = paneSizes.at(0);
    if (orientation() == Qt::Vertical)
        m_settings.SetInt(RowSection(), zv::key::Height, size);
    else
        m_settings.SetInt(ColumnSection(), zv::key::Width, size);
}

void CTsSplitterWnd::LoadPaneSizes()
{
    if (count() < 2 || ShownPanes() != 2)
        return;
    const bool rows = orientation() == Qt::Vertical;
    // A negative stored size is taken as 0.
    const int size = std::max(0,
        rows ? m_settings.GetInt(RowSection(), zv::key::Height, kDefaultHeight)
             : m_settings.GetInt(ColumnSection(), zv::key::Width, kDefaultWidth));
    // The first pane keeps its size when the window grows; the second takes the rest.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    const int total = rows ? height() : width();
    // Example: height 600, a stored 250 and a 5-pixel handle give sizes {250, 345}; the second
    // pane never gets less than 1.
    const int rest = std::max(total - size - handleWidth(), 1);
    setSizes({ size, rest });
}

QSplitterHandle *CTsSplitterWnd::createHandle()
{
    QSplitterHandle *handle = QSplitter::createHandle();
    handle->setAccessibleName(orientation() == Qt::Vertical ? QStringLiteral("Row Divider")
                                                            : QStringLiteral("Column Divider"));
    handle->setAccessibleDescription(QStringLiteral("Drag to resize the panes"));
    return handle;
}

} // namespace zv

#pragma once

// A splitter that keeps the size of its first pane in the settings store: the height of the
// first row under "<name>-Row", "Height" (default 250) when it shows two rows, the width of the
// first column under "<name>-Column", "Width" (default 235) when it shows two columns. The
// sizes are saved when the splitter goes and whenever its owner asks (before the views change).

#include <QSplitter>
#include <QString>

namespace zv {

class CSettingsStore;

class CTsSplitterWnd : public QSplitter
{
    Q_OBJECT
public:
    static constexpr int kDefaultHeight = 250;
    static constexpr int kDefaultWidth = 235;

    // Qt::Vertical: rows; Qt::Horizontal: columns.
    CTsSplitterWnd(
        Qt::Orientation orientation, zv::CSettingsStore &settings, QWidget *parent = nullptr);
    ~CTsSplitterWnd() override;

    void SetSplitterName(const QString &name);
    const QString &SplitterName() const { return m_name; }
    QString RowSection() const { return m_name + QStringLiteral("-Row"); }
    QString ColumnSection() const { return m_name + QStringLiteral("-Column"); }

    // The panes that are shown (a hidden row or column does not count).
    int ShownPanes() const;

    void SavePaneSizes();
    void LoadPaneSizes();

    // The first pane's size along the splitter (the height of row 0 or the width of column 0).
    int FirstPaneSize() const;

protected:
    // Handles carry a name a screen reader can read ("Row Divider", "Column Divider").
    QSplitterHandle *createHandle() override;

private:
    zv::CSettingsStore &m_settings;
    QString m_name = QStringLiteral("Splitter");
};

} // namespace zv

#pragma once

// The word and phrase frequency lines of the selected URL's page: "#", "Keyword", "Frequency".
// The lines are the document's (no table is bound); sorting reorders them by the rules of the
// frequency lines.

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

namespace zv {
class CKovitaDoc;
class CSettingsStore;
} // namespace zv

class CKeywordLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CKeywordLinesModel(zv::CKovitaDoc *document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // The lines were replaced: the row count is read again.
    void Reload();

private:
    QPointer<zv::CKovitaDoc> m_document;
    QStringList m_columns;
};

class CWebPageKeywordsView : public QTableView
{
    Q_OBJECT
public:
    CWebPageKeywordsView(
        zv::CKovitaDoc *document, zv::CSettingsStore &settings, QWidget *parent = nullptr);

    CKeywordLinesModel *Model() const { return m_model; }

private:
    CKeywordLinesModel *m_model;
};

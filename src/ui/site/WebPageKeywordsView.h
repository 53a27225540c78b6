#pragma once

// The word and phrase frequency lines of the selected URL's page: "#", "Keyword", "Frequency",
// menu 135. No table is bound: the lines are the document's, and sorting reorders them by the
// rules of the frequency lines.

#include "ui/views/DocumentListView.h"

namespace zv {

class CWebPageKeywordsView : public CDocumentListView
{
    Q_OBJECT
public:
    explicit CWebPageKeywordsView(const CViewContext &context, QWidget *parent = nullptr);

    void OnInitialUpdate() override;
    void SortColumn(int column, bool ascending) override;

protected:
    void OnCreateList() override;
    QString GetCellText(int row, int column) const override;
    void OnDocumentUpdated(QObject *sender, qint64 hint, qint64 hintObject) override;

private:
    int LineCount() const;
};

} // namespace zv

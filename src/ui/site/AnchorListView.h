#pragma once

// The links of the selected URL's page: the document's page-links table ("Anchor", "URL",
// "Full URL", "Checked?"), menu 169.

#include "ui/views/DocumentListView.h"

namespace zv {

class CAnchorListView : public CDocumentListView
{
    Q_OBJECT
public:
    explicit CAnchorListView(const CViewContext &context, QWidget *parent = nullptr);

protected:
    void OnDocumentUpdated(QObject *sender, qint64 hint, qint64 hintObject) override;
};

} // namespace zv

#pragma once

// The links of the selected URL's page: the document's page-links table ("Anchor", "URL",
// "Full URL", "Checked?").

#include <QTableView>

namespace zv {
class CKovitaDoc;
class CSettingsStore;
} // namespace zv

class CAnchorListView : public QTableView
{
    Q_OBJECT
public:
    CAnchorListView(
        zv::CKovitaDoc *document, zv::CSettingsStore &settings, QWidget *parent = nullptr);
};

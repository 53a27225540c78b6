#pragma once

// The page views of the site analyzer: the stored data of the URL selected in the URL list, one
// tab each: "Page Text", "Keywords", "Page Links", "Headings", "HTTP Header", "HTML" and, when
// "Enable Web Page Preview" is on as the view is made, "Web Page" (a live browser view).

#include "ui/views/MultiTabView.h"
#include "ui/views/ViewContext.h"

namespace zv {

class CSettingsStore;

class CWebPageDataView : public CMultiTabView
{
    Q_OBJECT
public:
    CWebPageDataView(
        const CViewContext &context, zv::CSettingsStore &settings, QWidget *parent = nullptr);

    // The page with the tab title, or nullptr.
    QWidget *Page(const QString &title) const;

protected:
    int CreateTabs() override;

private:
    QWidget *AddPage(QWidget *page, const QString &title, int iconIndex);

    CViewContext m_context;
    zv::CSettingsStore &m_settings;
};

} // namespace zv

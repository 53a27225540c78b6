#pragma once

// The base keyword list of the task panel: a child list bound to the document's keyword table,
// column "Keyword". It copies the selected or all keywords (2240, 2241) and sets its colours and
// font (32783); the main window makes a selected keyword current and carries the other keyword
// commands.

#include "ui/lists/XTListCtrlEx.h"
#include "ui/views/ViewContext.h"

namespace zv {

namespace basekwcmd {
constexpr int ColorsAndFonts = 32783;
} // namespace basekwcmd

class CBaseKeywordList : public CXTListCtrlEx
{
    Q_OBJECT
public:
    explicit CBaseKeywordList(const CViewContext &context, QWidget *parent = nullptr);

    // Binds the document's keyword table (the odd rows white, as the list is built).
    void Bind();
    QString SelectedKeyword() const;
    // Selects the row of the keyword (ignoring case) without scrolling away from it; -1 clears.
    void SelectKeywordRow(int row);

    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

private:
    CViewContext m_context;
};

} // namespace zv

#pragma once

// The base keyword list of the task panel: a child list bound to the document's keyword table,
// column "Keyword". Selecting a row makes its keyword current; it copies keywords (2240, 2241),
// deletes them (32778, 32779), looks the selected one up again (32780), searches it in the
// engines (1487 to 1489) and sets its colours and font (32783).

#include "ui/views/ListCtrlEx.h"
#include "ui/views/ViewContext.h"

namespace basekwcmd {
constexpr int SelectionChanged = 32774;
constexpr int DeleteSelected = 32778;
constexpr int DeleteAll = 32779;
constexpr int LookupAgain = 32780;
constexpr int ColorsAndFonts = 32783;
constexpr int SearchGoogle = 1487;
constexpr int SearchYahoo = 1488;
constexpr int SearchBing = 1489;
} // namespace basekwcmd

class CBaseKeywordList : public CXTListCtrlEx
{
    Q_OBJECT
public:
    explicit CBaseKeywordList(const CViewContext &context, QWidget *parent = nullptr);

    // Binds the document's keyword table and selects the first row.
    void Bind();
    QString SelectedKeyword() const;

    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

    // Asks before every keyword is deleted; tests replace it.
    std::function<bool()> confirmDeleteAll;

protected:
    void OnSelectionChanged(int row) override;

private:
    void MakeSelectedCurrent();
    void DeleteSelectedKeyword();
    void DeleteAllKeywords();
    void Search(int engine);

    CViewContext m_context;
};

#pragma once

// An editable combo box that keeps the texts typed into it as a history in the settings store
// (most recent first, never sorted). The rules are CPersistentHistory's; this widget shows the
// entries and hands the edit text over. The history is written when the box is destroyed.

#include "store/PersistentHistory.h"

#include <QComboBox>

#include <memory>

namespace zv {

class CSettingsStore;

class CPersistentComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CPersistentComboBox(QWidget *parent = nullptr);
    ~CPersistentComboBox() override;

    // Loads the history of `section` (limit entries plus one at most; trimming of texts).
    void setUp(zv::CSettingsStore &settings, const QString &section, int limit, bool trimming);

    // The step before a typed text is acted on: "<clear>" empties the history, an empty text
    // does nothing; both give false. Otherwise the text goes first into the history.
    bool commitText(const QString &text);
    bool addToHistory(const QString &text);

    // Writes the history now (the destructor does it too).
    void saveHistory();

    QStringList entries() const;

private:
    void showEntries(const QString &editText);

    std::unique_ptr<zv::CPersistentHistory> m_history;
};

} // namespace zv

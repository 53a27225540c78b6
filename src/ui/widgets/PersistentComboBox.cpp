/*
 * Shows a CPersistentHistory's entries in an editable combo box: setUp creates the history and
 * shows what it loaded, commitText and addToHistory pass text to it and rebuild the list, and the
 * destructor saves the current edit text with it. Before setUp the history calls do nothing or
 * return false.
 */
#include "ui/widgets/PersistentComboBox.h"

#include <QLineEdit>

namespace zv {

CPersistentComboBox::CPersistentComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // The list is filled only from the history, never by the combo box itself on Enter.
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(false);
    setMaxVisibleItems(20);
}

CPersistentComboBox::~CPersistentComboBox()
{
    saveHistory();
}

void CPersistentComboBox::setUp(
    zv::CSettingsStore &settings, const QString &section, int limit, bool trimming)
{
    m_history = std::make_unique<zv::CPersistentHistory>(settings, section, limit, trimming);
    const QString selection = m_history->Load();
    showEntries(selection);
}

bool CPersistentComboBox::commitText(const QString &text)
{
    if (!m_history)
        return false;
    const bool ok = m_history->CommitText(text);
    // After "<clear>" the box is empty; a refused blank text leaves the edit text alone.
    if (ok)
        showEntries(m_history->Entries().value(0));
    else if (m_history->Entries().isEmpty())
        showEntries(QString());
    return ok;
}

bool CPersistentComboBox::addToHistory(const QString &text)
{
    if (!m_history)
        return false;
    const bool ok = m_history->AddToHistory(text);
    if (ok)
        showEntries(m_history->Entries().value(0));
    return ok;
}

void CPersistentComboBox::saveHistory()
{
    if (m_history)
        m_history->Save(currentText());
}

QStringList CPersistentComboBox::entries() const
{
    return m_history ? m_history->Entries() : QStringList();
}

void CPersistentComboBox::showEntries(const QString &editText)
{
    // Blocked signals keep clear and addItems from reporting index and text changes while the list
    // is rebuilt.
    const QSignalBlocker blocker(this);
    clear();
    if (m_history)
        addItems(m_history->Entries());
    setCurrentIndex(-1);
    setEditText(editText);
}

} // namespace zv

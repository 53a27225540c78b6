/*
 * Keeps a most-recent-first list of typed texts in memory and mirrors it to one settings section.
 * Load replaces the list from the stored keys, AddToHistory and CommitText change only memory, and
 * Save writes the list back. An empty section name makes loading, adding and saving do nothing.
 * m_currentIndex is 0 after an add and -1 after a load or clear.
 */
#include "store/PersistentHistory.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

namespace zv {

CPersistentHistory::CPersistentHistory(
    CSettingsStore &settings, const QString &sectionName, int limit, bool trimming)
    : m_settings(settings)
    , m_section(sectionName)
    , m_limit(limit)
    , m_trimming(trimming)
{ }

QString CPersistentHistory::Prepare(const QString &text) const
{
    // With trimming, "  abc " and "abc" count as the same entry.
    return m_trimming ? text.trimmed() : text;
}

QString CPersistentHistory::Load()
{
    m_entries.clear();
    m_currentIndex = -1;
    if (m_section.isEmpty())
        return {};
    // Blank stored entries are skipped, so the loaded list can be shorter than Count.
    const int count = m_settings.GetInt(m_section, key::Count, 0);
    for (int i = 1; i <= count; ++i) {
        const QString entry = Prepare(m_settings.GetText(m_section, QString::number(i), {}));
        if (!entry.isEmpty())
            m_entries.append(entry);
    }
    return m_settings.GetText(m_section, key::Selection, {});
}

bool CPersistentHistory::AddToHistory(const QString &rawText)
{
    if (m_section.isEmpty())
        return false;
    const QString text = Prepare(rawText);
    if (text.isEmpty())
        return false;
    qsizetype existing = -1;
    // Case-insensitive matching: typing "Foo" after "foo" removes "foo" and puts "Foo" first.
    for (qsizetype i = 0; i < m_entries.size() && existing < 0; ++i) {
        if (m_entries.at(i).compare(text, Qt::CaseInsensitive) == 0)
            existing = i;
    }
    // Moving an entry keeps the size; only a new text can drop the last one. With limit 10 and 11
    // entries, the eleventh is dropped and the new text prepended, leaving 11.
    if (existing >= 0)
        m_entries.removeAt(existing);
    else if (m_entries.size() > m_limit)
        m_entries.removeLast();
    m_entries.prepend(text);
    m_currentIndex = 0;
    return true;
}

bool CPersistentHistory::CommitText(const QString &rawText)
{
    const QString text = Prepare(rawText);
    if (text.isEmpty())
        return false;
    // The text is compared after Prepare, so with trimming "  <CLEAR> " also clears.
    if (text.compare(QStringLiteral("<clear>"), Qt::CaseInsensitive) == 0) {
        ClearHistory();
        return false;
    }
    return AddToHistory(text);
}

void CPersistentHistory::ClearHistory()
{
    if (!m_section.isEmpty()) {
        const int oldCount = m_settings.GetInt(m_section, key::Count, 0);
        m_settings.SetInt(m_section, key::Count, 0);
        // Deletes up to the larger of the stored and in-memory counts, so no numbered key from
        // either survives.
        const int last = std::max<int>(oldCount, static_cast<int>(m_entries.size()));
        for (int i = 1; i <= last; ++i)
            m_settings.DeleteKey(m_section, QString::number(i));
    }
    m_entries.clear();
    m_currentIndex = -1;
}

void CPersistentHistory::Save(const QString &editText)
{
    if (m_section.isEmpty())
        return;
    if (!editText.isEmpty()) {
        AddToHistory(editText);
        // Stores the prepared form, the same text AddToHistory put first.
        m_settings.SetText(m_section, key::Selection, Prepare(editText));
    } else {
        m_settings.SetText(m_section, key::Selection, QString());
    }
    // Numbered keys above the new count stay in the store, but Load reads only up to Count.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_settings.SetText(m_section, QString::number(i + 1), m_entries.at(i));
    m_settings.SetInt(m_section, key::Count, static_cast<int>(m_entries.size()));
}

} // namespace zv

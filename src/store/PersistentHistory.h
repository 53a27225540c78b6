// CPersistentHistory: the typed history of a combo box, kept in the settings.

#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class CSettingsStore;

// The typed history of a combo box, kept in one section of the settings store: "Count", the
// entries under "1", "2", ... (most recent first) and "Selection" (the last edit text).
// The combo-box widget shows Entries() and forwards its edit text; this class holds the rules.
class CPersistentHistory
{
public:
    CPersistentHistory(
        CSettingsStore &settings, const QString &sectionName, int limit, bool trimming);

    // Replaces the list with the stored history and returns the stored edit text ("Selection").
    QString Load();

    // Puts the text first (moving an entry equal ignoring case); drops the last entry when the
    // list already holds more than the limit. False without a section or for an empty text.
    bool AddToHistory(const QString &text);

    // The step before a text is acted on: "<clear>" empties the history (and gives false), an
    // empty text gives false, anything else goes to AddToHistory.
    bool CommitText(const QString &text);

    // Writes the history; a non-empty edit text is added first and kept as "Selection".
    void Save(const QString &editText);

    const QStringList &Entries() const { return m_entries; }
    int CurrentIndex() const { return m_currentIndex; }
    const QString &SectionName() const { return m_section; }

private:
    QString Prepare(const QString &text) const;
    void ClearHistory();

    CSettingsStore &m_settings;
    QString m_section;
    int m_limit;
    bool m_trimming;
    QStringList m_entries;
    int m_currentIndex = -1;
};

} // namespace zv

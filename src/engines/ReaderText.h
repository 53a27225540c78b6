#pragma once

#include "page/TextUtils.h"

#include <QString>
#include <QStringView>

// Small text steps that the result-page readers share, on top of the text helpers of page/.
namespace zv::reader {

// Every span from a "<" to the next ">" becomes one blank.
QString TagBlank(QStringView text);

// HTML character references decoded (line breaks kept).
QString Decode(QStringView text);

// Every occurrence of `oldText` replaced (the shared ReplaceAll: case-sensitive, no rescanning).
void Replace(QString &text, const QString &oldText, const QString &newText);

// "<br>" and "\n " turned into line feeds.
void BreaksToLineFeeds(QString &text);

// " \r\n" turned into a blank.
void SpacedLineEndsToBlanks(QString &text);

// Punctuation replaced by blanks, blank runs collapsed, ends trimmed.
QString Punctuation(const QString &text);

// TextBetween of the shared helpers (markers ignoring case, entities decoded); empty when either
// marker is missing.
QString Between(QStringView text, const QString &start, const QString &end);

// The index of the earliest of the markers in `text` from `from` on, or -1.
qsizetype IndexOfEarliest(QStringView text, std::initializer_list<QStringView> markers,
    qsizetype from = 0, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The text with every character of `characters` removed.
QString WithoutCharacters(QStringView text, QStringView characters);

// Finds the occurrences of one marker in a text front to back and remembers the last answer, so
// that a scan which asks again from a later position never searches the same text twice.
class MarkerCursor
{
public:
    MarkerCursor(QStringView text, QStringView marker, Qt::CaseSensitivity cs)
        : m_text(text)
        , m_marker(marker)
        , m_cs(cs)
    { }

    // The first occurrence at or after `from`, or -1. `from` must not decrease between calls.
    qsizetype Next(qsizetype from)
    {
        if (m_exhausted)
            return -1;
        if (m_found < from) {
            m_found = m_cs == Qt::CaseSensitive ? FindText(m_text, m_marker, from)
                                                : FindMarker(m_text, m_marker, from);
            m_exhausted = m_found < 0;
        }
        return m_found;
    }

private:
    QStringView m_text;
    QStringView m_marker;
    Qt::CaseSensitivity m_cs;
    qsizetype m_found = -1;
    bool m_exhausted = false;
};

// "http://" put in front of a URL that contains neither "http://" nor "https://" (ignoring case).
QString WithScheme(const QString &url);

} // namespace zv::reader

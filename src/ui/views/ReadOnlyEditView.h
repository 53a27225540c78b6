#pragma once

// A read-only multi-line text view: Verdana 14 pixels on a pale cyan-white background
// (0xFFFFF5 as the settings write colours). The base of the page views that show text.

#include <QPlainTextEdit>

namespace zv {

class CReadOnlyEditView : public QPlainTextEdit
{
    Q_OBJECT
public:
    // The background as a colour reference (0x00BBGGRR).
    static constexpr quint32 kBackground = 16777205;

    explicit CReadOnlyEditView(QWidget *parent = nullptr);

    // Replaces the whole text; does nothing when it is the text shown already (large pages are
    // not laid out again on every notice).
    void ReplaceText(const QString &text);
    const QString &ShownText() const { return m_shown; }

private:
    QString m_shown;
};

} // namespace zv

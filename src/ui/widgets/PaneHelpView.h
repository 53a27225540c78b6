#pragma once

// The help pane's view: shows one topic of the program's help text (a resource of the program)
// as HTML. Links of the form "command:N" run the main window's command N; other links open in
// the browser.

#include <QTextBrowser>

class CPaneHelpView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit CPaneHelpView(QWidget *parent = nullptr);

    // The help text: by default the program's own; tests give their own.
    void setHelpText(const QString &text);
    const QString &helpText();

    // Shows the topic; false (and "Help Not Available") when the marker does not occur.
    bool ShowHelpTopic(const QString &marker);
    void SetBodyHtml(const QString &html);
    const QString &bodyHtml() const { return m_body; }

signals:
    void commandRequested(int id);

private:
    QString m_helpText;
    bool m_loaded = false;
    QString m_body;
};

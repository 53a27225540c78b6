#pragma once

// The help pane's view: shows one topic of the program's help text (a resource of the program)
// as HTML. Links of the form "command:N" run the main window's command N; "#Topic" links show
// another topic, which then offers a way back (a "Back" link, Alt+Left, Backspace); other links
// open in the browser.

#include <QTextBrowser>

namespace zv {

class CPaneHelpView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit CPaneHelpView(QWidget *parent = nullptr);

    // The help text: by default the program's own; tests give their own.
    void setHelpText(const QString &text);
    const QString &helpText();

    // Shows the topic; false (and "Help Not Available") when the marker does not occur. The
    // way back is forgotten: this is where the user starts.
    bool ShowHelpTopic(const QString &marker);
    // Shows a topic reached by a link of the shown one, remembering the way back.
    bool FollowTopicLink(const QString &marker);
    // Back to the topic the last link left; false when there is none.
    bool GoBack();
    bool canGoBack() const { return !m_trail.isEmpty(); }
    const QString &shownTopic() const { return m_shown; }
    void SetBodyHtml(const QString &html);
    const QString &bodyHtml() const { return m_body; }

signals:
    void commandRequested(int id);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool ShowTopic(const QString &marker);

    QString m_helpText;
    bool m_loaded = false;
    QString m_body;
    QString m_shown;
    QStringList m_trail;
};

} // namespace zv

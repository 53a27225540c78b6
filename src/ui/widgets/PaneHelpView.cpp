/*
 * Shows topics cut out of one help text as HTML in a QTextBrowser and handles every link itself.
 * The text is read lazily from a resource unless setHelpText supplied one, and ShowTopic extracts
 * a topic and records it as shown. ShowHelpTopic starts afresh, FollowTopicLink pushes the shown
 * topic onto a trail and GoBack pops it, so the Back link and keys act only while the trail has
 * entries.
 */
#include "ui/widgets/PaneHelpView.h"

#include "app/HelpText.h"
#include "page/BrowserLauncher.h"

#include <QFile>
#include <QKeyEvent>
#include <QUrl>

namespace zv {

namespace {
// Gives an empty string when the resource cannot be opened, so a missing style sheet or help text
// just yields nothing.
QString ReadResourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}
} // namespace

CPaneHelpView::CPaneHelpView(QWidget *parent)
    : QTextBrowser(parent)
{
    setAccessibleName(QStringLiteral("Help"));
    // Clicked anchors go to the lambda below instead of QTextBrowser navigating by itself.
    setOpenLinks(false);
    document()->setDefaultStyleSheet(ReadResourceText(QStringLiteral(":/zentravox/help/help.css")));
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme() == QLatin1String("command")) {
            bool ok = false;
            // For "command:12" the path is "12"; a path that is not a number requests nothing.
            const int id = url.path().toInt(&ok);
            if (ok)
                emit commandRequested(id);
            return;
        }
        if (url.scheme() == QLatin1String("back")) {
            GoBack();
            return;
        }
        if (url.isRelative() || url.scheme().isEmpty()) {
            // A link to another topic: "#Topic Name" shows "[[Topic Name]]".
            FollowTopicLink(QStringLiteral("[[") + url.fragment() + QStringLiteral("]]"));
            return;
        }
        zv::OpenUrlInBrowser(url.toString());
    });
    SetBodyHtml(QStringLiteral("<h4>ZENTRAVOX</h4>"));
}

void CPaneHelpView::setHelpText(const QString &text)
{
    m_helpText = text;
    m_loaded = true;
}

const QString &CPaneHelpView::helpText()
{
    if (!m_loaded) {
        m_helpText = ReadResourceText(QStringLiteral(":/zentravox/help/help.txt"));
        m_loaded = true;
    }
    return m_helpText;
}

bool CPaneHelpView::ShowHelpTopic(const QString &marker)
{
    m_trail.clear();
    return ShowTopic(marker);
}

bool CPaneHelpView::FollowTopicLink(const QString &marker)
{
    // Following a link to the topic already shown adds no entry, so Back never returns to the same
    // page.
    if (!m_shown.isEmpty() && marker != m_shown)
        m_trail.append(m_shown);
    return ShowTopic(marker);
}

bool CPaneHelpView::GoBack()
{
    if (m_trail.isEmpty())
        return false;
    return ShowTopic(m_trail.takeLast());
}

bool CPaneHelpView::ShowTopic(const QString &marker)
{
    QString html;
    const bool found = zv::ExtractHelpTopic(helpText(), marker, html);
    m_shown = marker;
    if (!m_trail.isEmpty())
        html.prepend(QStringLiteral("<p><a href=\"back:\">&larr; Back</a></p>"));
    SetBodyHtml(html);
    return found;
}

void CPaneHelpView::keyPressEvent(QKeyEvent *event)
{
    const bool back = (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier)
        || (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier)
        || event->matches(QKeySequence::Back);
    if (back && GoBack()) {
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void CPaneHelpView::SetBodyHtml(const QString &html)
{
    m_body = html;
    setHtml(html);
}

} // namespace zv

/*
 * Caption bar with an icon label and a text label centred between two stretches. It takes its
 * colours from the palette's Dark and Base roles and is outlined in the Button colour.
 */
#include "ui/widgets/CaptionBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zv {

CCaptionBar::CCaptionBar(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    // The background comes from Dark and the text from Base, the reverse of a normal field.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Base));
    setPalette(palette);
    setAutoFillBackground(true);

    // The label gets the same palette, so its text also uses the Base colour.
    m_text->setPalette(palette);
    QFont font = m_text->font();
    font.setBold(true);
    m_text->setFont(font);
    m_icon->setFixedSize(16, 16);
    m_icon->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addStretch();
    layout->addWidget(m_icon);
    layout->addWidget(m_text);
    layout->addStretch();
    SetCaption(text);
}

void CCaptionBar::SetCaption(const QString &text, const QIcon &icon, const QString &iconMeaning)
{
    m_text->setText(text);
    m_hasIcon = !icon.isNull();
    m_icon->setPixmap(m_hasIcon ? icon.pixmap(16, 16) : QPixmap());
    m_icon->setVisible(m_hasIcon);
    m_icon->setAccessibleName(iconMeaning);
    // Screen readers hear "text: meaning" when the icon has a meaning, and the text alone
    // otherwise.
    setAccessibleName(iconMeaning.isEmpty() ? text : text + QStringLiteral(": ") + iconMeaning);
}

QString CCaptionBar::Text() const
{
    return m_text->text();
}

void CCaptionBar::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Button));
    // Shrinking the rectangle by one pixel keeps the right and bottom edges of the 1-pixel outline
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace zv

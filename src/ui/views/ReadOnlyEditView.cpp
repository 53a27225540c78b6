/*
 * Read-only plain-text view with a fixed font and background colour; ReplaceText skips
 * setPlainText when the text is unchanged.
 */
#include "ui/views/ReadOnlyEditView.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace zv {

namespace {

QColor FromColorRef(quint32 ref)
{
    // The low byte is red, the next green, the next blue: 0x00332211 gives red 0x11, green 0x22,
    // blue 0x33.
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

} // namespace

CReadOnlyEditView::CReadOnlyEditView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::Serif);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, FromColorRef(kBackground));
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
}

void CReadOnlyEditView::ReplaceText(const QString &text)
{
    // An equal text is skipped, with one exception: an empty text while the widget still shows
    // something is applied, so text set some other way can still be cleared.
    if (text == m_shown && !(text.isEmpty() && !toPlainText().isEmpty()))
        return;
    m_shown = text;
    setPlainText(text);
}

} // namespace zv

#pragma once

// A caption above a pane: a centred text with an optional 16x16 icon, drawn in the system's
// button-shadow colour with window-coloured text inside a button-face border.

#include <QIcon>
#include <QWidget>

class QLabel;

namespace zv {

class CCaptionBar : public QWidget
{
    Q_OBJECT
public:
    explicit CCaptionBar(const QString &text, QWidget *parent = nullptr);

    // Sets the text and the icon (a null icon shows none); `iconMeaning` is what a screen reader
    // says for the icon.
    void SetCaption(const QString &text, const QIcon &icon = {}, const QString &iconMeaning = {});
    QString Text() const;
    bool HasIcon() const { return m_hasIcon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_icon;
    QLabel *m_text;
    bool m_hasIcon = false;
};

} // namespace zv

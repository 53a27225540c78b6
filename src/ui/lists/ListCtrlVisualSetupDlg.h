#pragma once

// "Colors and Font": the six row colours and the font of a list's profile section, with a
// preview list of 40 rows. OK writes them to the section.

#include "lists/ListProfile.h"

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace zv {

class CListBase;

class CListCtrlVisualSetupDlg : public QDialog
{
    Q_OBJECT
public:
    CListCtrlVisualSetupDlg(const QString &section, bool specialRows, QWidget *parent = nullptr);

    const zv::CListLook &Look() const { return m_look; }
    // Sets the colours and font shown (as the pickers and the font chooser do).
    void SetLook(const zv::CListLook &look);

    // The six colour buttons, in the order even back, even text, odd back, odd text, special
    // back, special text; the font button; the preview.
    QPushButton *ColorButton(int index) const { return m_colorButtons.at(index); }
    QPushButton *FontButton() const { return m_fontButton; }
    CListBase *Preview() const { return m_preview; }
    QGroupBox *SpecialGroup() const { return m_specialGroup; }

    void accept() override;

private:
    quint32 &ColorOf(int index);
    void PickColor(int index);
    void PickFont();
    void ShowLook();

    QString m_section;
    bool m_specialRows;
    zv::CListLook m_look;
    QList<QPushButton *> m_colorButtons;
    QPushButton *m_fontButton;
    QGroupBox *m_specialGroup;
    CListBase *m_preview;
};

} // namespace zv

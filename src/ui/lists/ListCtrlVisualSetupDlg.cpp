/*
 * Edits the row colours and font of a list profile section. The constructor reads the section's
 * look into m_look, builds six colour buttons in three groups plus a font button, and sets a
 * preview list beside them. Every change, whether from a colour picker, the font chooser or
 * SetLook, writes into m_look and then calls ShowLook, which repaints every swatch and hands the
 * look to the preview. Buttons and colours share one index from 0 to 5, so the order in which the
 * groups are built must match ColorOf. Only accept writes the look back to the section; Cancel
 * writes nothing.
 */
#include "ui/lists/ListCtrlVisualSetupDlg.h"

#include "settings/SettingsStore.h"
#include "ui/lists/ListFont.h"
#include "ui/lists/XTHeaderCtrlEx.h"
#include "ui/lists/XTListCtrlEx.h"
#include "ui/models/GenericTableModel.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kPreviewRows = 40;
// Zero-based rows 7 to 10 inclusive (numbered 8 to 11 in the first column) are special, and only
// when the dialog was opened with special rows.
constexpr int kFirstSpecialRow = 7;
constexpr int kLastSpecialRow = 10;

// The preview: 40 rows "Odd Row", "Even Row" and, when special rows apply, "Special Row".
class CPreviewList : public CXTListCtrlEx
{
public:
    CPreviewList(bool specialRows, QWidget *parent)
        : CXTListCtrlEx(parent)
        , m_specialRows(specialRows)
    {
        // A row-number column and a text column; resizeEvent stretches the text column to the
        // viewport.
        ApplyColumnSpec(QStringLiteral("#:w50f,Column:w200"));
        RefreshItemCount(kPreviewRows);
        setAccessibleName(QObject::tr("Preview"));
    }

protected:
    QString GetCellText(int row, int column) const override
    {
        if (column == 0)
            return QString::number(row + 1);
        if (IsSpecialRow(row))
            return QStringLiteral("Special Row");
        // Row 0 is numbered 1, so it reads "Odd Row", and row 1 reads "Even Row".
        return row % 2 == 0 ? QStringLiteral("Odd Row") : QStringLiteral("Even Row");
    }
    bool IsSpecialRow(int row) const override
    {
        return m_specialRows && row >= kFirstSpecialRow && row <= kLastSpecialRow;
    }
    void resizeEvent(QResizeEvent *event) override
    {
        CXTListCtrlEx::resizeEvent(event);
        // The text column gets the viewport width less 70, with a floor of 20: a 400-pixel
        // viewport gives 330, and anything under 90 gives 20.
        Header()->resizeSection(1, std::max(viewport()->width() - 70, 20));
    }

private:
    bool m_specialRows;
};

// ColorFromRef turns the stored quint32 colour into the QColor that fills the 28 by 14 icon.
void PaintSwatch(QPushButton *button, quint32 color)
{
    QPixmap swatch(28, 14);
    swatch.fill(ColorFromRef(color));
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
}

} // namespace

// m_look starts as the section's stored look, with a default-constructed CListLook passed to Look.
CListCtrlVisualSetupDlg::CListCtrlVisualSetupDlg(
    const QString &section, bool specialRows, QWidget *parent)
    : QDialog(parent)
    , m_section(section)
    , m_specialRows(specialRows)
    , m_look(CListProfile(AppSettings(), section).Look(CListLook()))
    , m_fontButton(new QPushButton(tr("Font..."), this))
    , m_specialGroup(new QGroupBox(tr("Special Row Colors"), this))
    , m_preview(new CPreviewList(specialRows, this))
{
    setWindowTitle(tr("Colors & Fonts (%1)").arg(section));
    // Appends a Back and a Text button to m_colorButtons, so `firstButton` must equal the list's
    // size at each call; PickColor and ShowLook look buttons up by that same index.
    const auto group = [this](QGroupBox *box, int firstButton) {
        auto *layout = new QHBoxLayout(box);
        const char *names[] = { "Back", "Text" };
        for (int i = 0; i < 2; ++i) {
            auto *button = new QPushButton(tr(names[i]), box);
            button->setAccessibleName(box->title() + QLatin1Char(' ') + tr(names[i]));
            layout->addWidget(button);
            const int index = firstButton + i;
            m_colorButtons.append(button);
            connect(button, &QPushButton::clicked, this, [this, index] { PickColor(index); });
        }
        return box;
    };
    auto *even = group(new QGroupBox(tr("Even Row Colors"), this), 0);
    auto *odd = group(new QGroupBox(tr("Odd Row Colors"), this), 2);
    // The special group is built even when it is disabled, so indexes 4 and 5 always exist for
    // ShowLook and ColorOf.
    group(m_specialGroup, 4);
    m_specialGroup->setEnabled(specialRows);
    connect(m_fontButton, &QPushButton::clicked, this, &CListCtrlVisualSetupDlg::PickFont);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->addWidget(even);
    left->addWidget(odd);
    left->addWidget(m_specialGroup);
    left->addWidget(m_fontButton);
    left->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addWidget(m_preview, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(560, 380);
    // Paints the swatches and the preview with the loaded look before the dialog is first shown.
    ShowLook();
}

quint32 &CListCtrlVisualSetupDlg::ColorOf(int index)
{
    // Indexes 0 and 1 are even, 2 and 3 odd, 4 and 5 special; an even index is the background. For
    // example, 3 selects odd text and 4 selects special background.
    CRowColors &pair = index < 2 ? m_look.even : index < 4 ? m_look.odd : m_look.special;
    return index % 2 == 0 ? pair.back : pair.text;
}

void CListCtrlVisualSetupDlg::SetLook(const CListLook &look)
{
    m_look = look;
    ShowLook();
}

void CListCtrlVisualSetupDlg::ShowLook()
{
    for (int i = 0; i < m_colorButtons.size(); ++i)
        PaintSwatch(m_colorButtons.at(i), ColorOf(i));
    m_preview->SetLook(m_look);
}

void CListCtrlVisualSetupDlg::PickColor(int index)
{
    // The dialog title is the button's accessible name, for example "Odd Row Colors Back".
    const QColor chosen = QColorDialog::getColor(
        ColorFromRef(ColorOf(index)), this, m_colorButtons.at(index)->accessibleName());
    // An invalid colour means the user cancelled the colour dialog, so m_look stays as it was.
    if (!chosen.isValid())
        return;
    ColorOf(index) = RefFromColor(chosen);
    ShowLook();
}

void CListCtrlVisualSetupDlg::PickFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, FontFromLogical(m_look.font), this);
    if (!ok)
        return;
    // The current font is the base, so fields a QFont cannot hold keep their stored values.
    m_look.font = LogicalFromFont(font, m_look.font);
    ShowLook();
}

void CListCtrlVisualSetupDlg::accept()
{
    // Colours and font go to the section through a new profile before the dialog closes.
    CListProfile profile(AppSettings(), m_section);
    profile.SaveColors(m_look);
    profile.SaveFont(m_look);
    QDialog::accept();
}

} // namespace zv

// The pages of CKovitaView that other views fill in. Each returns a placeholder until its view
// exists.

#include "ui/views/KovitaView.h"

#include <QLabel>

namespace {

QWidget *Placeholder(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(QObject::tr("%1 will be shown here.").arg(name), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleName(name);
    return label;
}

} // namespace

QWidget *CreateStatisticsPage(const CViewContext &, QWidget *parent)
{
    return Placeholder(QObject::tr("Statistics"), parent);
}

QWidget *CreateCompareRanksPage(const CViewContext &, QWidget *parent)
{
    return Placeholder(QObject::tr("Compare Ranks"), parent);
}

QWidget *CreateAdvertisersGridPage(const CViewContext &, QWidget *parent)
{
    return Placeholder(QObject::tr("Advertisers (View B)"), parent);
}

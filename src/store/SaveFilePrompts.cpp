#include "store/SaveFilePrompts.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QFileInfo>
#include <QStringList>

namespace zv {

CSaveFilePrompt CSaveFilePrompt::Csv()
{
    return { QStringLiteral("Save File Name"), QStringLiteral("csv"),
        QStringLiteral("CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||") };
}

CSaveFilePrompt CSaveFilePrompt::Xlsx()
{
    return { QStringLiteral("Save File Name"), QStringLiteral("xlsx"),
        QStringLiteral("Excel Workbooks (*.xlsx)|*.xlsx|All Files (*.*)|*.*||") };
}

CSaveFilePrompt CSaveFilePrompt::Html()
{
    return { QStringLiteral("Save File Name"), QStringLiteral("htm"),
        QStringLiteral("HTML Files (*.htm)|*.htm|All Files (*.*)|*.*||") };
}

CSaveFilePrompt CSaveFilePrompt::Pdf()
{
    return { QString(), QStringLiteral("pdf"),
        QStringLiteral("PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||") };
}

CSaveFilePrompt CSaveFilePrompt::Image()
{
    // The extension "Bmp" is also the settings key, so image folders are remembered under "Bmp".
    // WithExtension lowers it to ".bmp".
    return { QStringLiteral("Save To"), QStringLiteral("Bmp"),
        QStringLiteral("Bmp Files (*.bmp)|*.bmp|Gif Files (*.gif)|*.gif|JPG Files "
                       "(*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG Files (*.png)|*.png|All Files "
                       "(*.*)|*.*||") };
}

QString CSaveFilePrompt::DialogFilter() const
{
    return ToDialogFilter(filter);
}

QString CSaveFilePrompt::InitialPattern(const CSettingsStore &settings) const
{
    // An empty stored value also falls back to the table default, so a cleared setting gives the
    // default pattern again.
    const QString fallback = DefaultText(section::FilePath, extension);
    const QString stored = settings.GetText(section::FilePath, extension, fallback);
    return stored.isEmpty() ? fallback : stored;
}

QString CSaveFilePrompt::InitialFolder(const CSettingsStore &settings) const
{
    return QFileInfo(InitialPattern(settings)).path();
}

void CSaveFilePrompt::Remember(CSettingsStore &settings, const QString &chosenPath) const
{
    if (chosenPath.isEmpty())
        return;
    const QString folder = QFileInfo(chosenPath).absolutePath();
    settings.SetText(section::FilePath, extension, folder + QStringLiteral("/*.") + extension);
}

QString CSaveFilePrompt::SuggestedPath(const CSettingsStore &settings, const QString &name) const
{
    // simplified() trims and collapses whitespace, and unfit characters become dashes, so " Q3:
    // sales " becomes "Q3- sales".
    QString file = name.simplified();
    static const QString kUnfit = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : file) {
        if (kUnfit.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('-');
    }
    // Leading dots are removed: "..x" becomes "x".
    while (file.startsWith(QLatin1Char('.')))
        file.remove(0, 1);
    // A name that cleans to nothing, such as "...", falls back to the initial pattern.
    if (file.isEmpty())
        return InitialPattern(settings);
    return InitialFolder(settings) + QLatin1Char('/') + file + QLatin1Char('.') + extension;
}

QString CSaveFilePrompt::WithExtension(const QString &chosenPath) const
{
    // suffix() looks only at the file name, so a dot in a folder name does not count as an
    // extension.
    if (chosenPath.isEmpty() || !QFileInfo(chosenPath).suffix().isEmpty())
        return chosenPath;
    return chosenPath + QLatin1Char('.') + extension.toLower();
}

QString ToDialogFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Walks description and pattern pairs. The closing "||" yields an empty description, which
    // ends the loop. "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||" gives "CSV Files (*.csv);;All
    // Files (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        if (description.isEmpty())
            break;
        // A list such as "*.jpg;*.jpeg" becomes two patterns joined by a space.
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // The pattern text inside the description is dropped and rebuilt from the pattern field. A
        // description that starts with "(" keeps it, since paren is then 0.
        const qsizetype paren = description.indexOf(QLatin1Char('('));
        if (paren > 0)
            description = description.left(paren).trimmed();
        filters.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
            + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace zv

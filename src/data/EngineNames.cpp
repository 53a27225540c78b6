/*
 * Maps engine indices to the fixed names Google, Yahoo and Bing, and builds column names by
 * appending a fixed suffix to an engine or service name.
 */
#include "data/EngineNames.h"

namespace zv {

const QStringList &EngineNames()
{
    static const QStringList names { QStringLiteral("Google"), QStringLiteral("Yahoo"),
        QStringLiteral("Bing") };
    return names;
}

QString EngineName(int engine)
{
    // QStringList::value gives an empty string for an index outside 0 to 2, so EngineName(3) and
    // EngineName(-1) both return "".
    return EngineNames().value(engine);
}

int FindEngine(const QString &name)
{
    const QStringList &names = EngineNames();
    // Linear search: "bing" and "BING" both give 2, while the legacy "Live" is not matched and
    // gives -1.
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString LegacyBingName()
{
    return QStringLiteral("Live");
}

QString DataColumn(const QString &engine)
{
    return engine + QStringLiteral(" Data");
}

QString LookupAtColumn(const QString &engine)
{
    return engine + QStringLiteral(" Lookup At");
}

QString StatusColumn(const QString &engine)
{
    return engine + QStringLiteral(" Status");
}

QString RankColumn(const QString &engine)
{
    return engine + QStringLiteral(" #");
}

QString LinksColumn(const QString &service)
{
    return service + QStringLiteral(" Links");
}

QString CheckedAtColumn(const QString &service)
{
    return service + QStringLiteral(" Checked At");
}

} // namespace zv

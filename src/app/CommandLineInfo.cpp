/*
 * Turns the program's argument list into start-up flags, a settings file path, a project file and
 * leftover lists: Parse decides for each argument whether it is a switch, strips one leading
 * character and hands it to ParseParam.
 */
#include "app/CommandLineInfo.h"

#include <QFileInfo>

namespace zv {

void CTsCommandLineInfo::Parse(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // A trailing "--settings" with no value falls through and, as a "-" switch, lands in
        // m_otherSwitches as "-settings".
        if (arg == QStringLiteral("--settings") && i + 1 < arguments.size()) {
            m_strSettingsFile = arguments.at(++i);
            continue;
        }
        if (arg.startsWith(QStringLiteral("--settings="))) {
            // 11 is the length of "--settings=", so "--settings=a.ini" yields "a.ini".
            m_strSettingsFile = arg.mid(11);
            continue;
        }
        bool isSwitch = arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
        // "/" also starts a switch, unless the argument reads as a path ("/home/me/x.zvx").
        if (arg.size() > 1 && arg.startsWith(QLatin1Char('/'))) {
            // E.g. "/pso" gives "pso" and is a switch, while "/x.zvx" or "/home/me" stays a file
            // argument.
            const QString word = arg.mid(1);
            isSwitch = !word.contains(QLatin1Char('/')) && !word.contains(QLatin1Char('.'))
                && !QFileInfo::exists(arg);
        }
        ParseParam(isSwitch ? arg.mid(1) : arg, isSwitch);
    }
}

void CTsCommandLineInfo::ParseParam(const QString &param, bool isSwitch)
{
    if (isSwitch) {
        if (param == QStringLiteral("pso")) {
            m_bSkipPaneLayout = true;
            return;
        }
        if (param == QStringLiteral("cbso")) {
            m_bSkipCommandBarState = true;
            return;
        }
        if (param == QStringLiteral("dlo")) {
            m_bSkipAutoLoad = true;
            return;
        }
        if (param == QStringLiteral("init")) {
            m_bSkipPaneLayout = true;
            m_bSkipCommandBarState = true;
            m_bSkipAutoLoad = true;
            return;
        }
        m_otherSwitches.append(param);
        return;
    }
    if (m_strFileName.isEmpty())
        m_strFileName = param;
    else
        m_otherArguments.append(param);
}

} // namespace zv

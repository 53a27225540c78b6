// CTsCommandLineInfo: the desktop program's command line: start-up switches and the project to
// open.

#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// The program's command line: the start-up switches "pso", "cbso", "dlo" and "init", the
// settings file (--settings FILE) and a project file to open. Arguments that are neither go to
// the remaining lists, as the toolkit's own parser would take them.
class CTsCommandLineInfo
{
public:
    // Parses the arguments after the program name.
    void Parse(const QStringList &arguments);

    // One argument; `isSwitch` when it came with a leading "/" or "-", which is already removed.
    void ParseParam(const QString &param, bool isSwitch);

    bool m_bSkipCommandBarState = false; // "cbso"
    bool m_bSkipPaneLayout = false; // "pso"
    bool m_bSkipAutoLoad = false; // "dlo"

    QString m_strFileName; // the project file to open
    QString m_strSettingsFile; // --settings FILE; empty for the user's own store
    QStringList m_otherSwitches; // switches this program does not act on
    QStringList m_otherArguments; // further non-switch arguments
};

} // namespace zv

// CSaveFilePrompt: what a save-file dialog shows and the folder it remembers.

#pragma once

#include <QString>

namespace zv {

class CSettingsStore;

// What a save-file prompt shows, and the folder it remembers per extension in section
// "File Path" (key: the extension; value: folder + "*." + extension). The window shows the
// file dialog; this class holds the rules.
struct CSaveFilePrompt
{
    QString title;
    QString extension; // without the dot: "csv"
    QString filter; // "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||"

    static CSaveFilePrompt Csv();
    static CSaveFilePrompt Html();
    static CSaveFilePrompt Pdf();
    static CSaveFilePrompt Image();

    // The filter in the file dialog's form: "CSV Files (*.csv);;All Files (*)".
    QString DialogFilter() const;

    // The initial name of the dialog: the remembered pattern, or the program's folder +
    // "/*." + extension.
    QString InitialPattern(const CSettingsStore &settings) const;
    // The folder of the initial pattern.
    QString InitialFolder(const CSettingsStore &settings) const;
    // Remembers the folder of the chosen file + "/*." + extension.
    void Remember(CSettingsStore &settings, const QString &chosenPath) const;
};

// Converts a filter of "description|patterns|" pairs ending in "||" into the file dialog's
// form; "*.*" becomes "*".
QString ToDialogFilter(const QString &pairs);

} // namespace zv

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
    static CSaveFilePrompt Xlsx();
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
    // A file name to offer: `name` with the characters a file name cannot hold replaced, plus
    // the extension, in the initial folder; the initial pattern when `name` is empty.
    QString SuggestedPath(const CSettingsStore &settings, const QString &name) const;
    // The chosen path with the extension, in lower case, added when its file name has none
    // ("report" becomes "report.pdf"; "report.v2" and "a.dir/report.csv" stay as they are).
    QString WithExtension(const QString &chosenPath) const;
};

// Converts a filter of "description|patterns|" pairs ending in "||" into the file dialog's
// form; "*.*" becomes "*".
QString ToDialogFilter(const QString &pairs);

} // namespace zv

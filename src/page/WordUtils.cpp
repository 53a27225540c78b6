#include "page/WordUtils.h"

namespace zv {

const QString &StopWordList() { static const QString list; return list; }
QString ToTitleCase(const QString &text) { return text; }
int CountWords(const QString &) { return 0; }
bool HasRepeatedWord(const QString &) { return false; }
bool IsStopPhrase(const QString &, const QString &) { return false; }
int FindInList(const QStringList &, const QString &) { return -1; }
int FindContaining(const QStringList &, const QString &) { return -1; }
void SortList(QStringList &, bool) {}
int SortUnique(QStringList &list) { return int(list.size()); }
void SortByLength(QStringList &, bool) {}

}  // namespace zv

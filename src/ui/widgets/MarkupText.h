#pragma once

// The markup of the program's texts ("<TextBlock>", "<Bold>", "<LineBreak/>",
// "<Run Foreground='Red'>", "<StackPanel ...>", "<Hyperlink NavigateUri='...'>") turned into Qt
// rich text. Grids, tooltips, message boxes and task dialogs all show markup through this one
// converter. Unknown elements are dropped and their content kept; text is escaped, so a
// markup text can never inject HTML of its own.

#include <QString>

namespace ZvMarkup {

// True when the text is markup (starts with "<TextBlock" or "<StackPanel", after blanks).
bool IsMarkup(const QString &text);

// Qt rich text (HTML subset) of a markup text.
QString ToRichText(const QString &markup);

// The text a reader hears and a copy gives: "<LineBreak/>" becomes a line break, other tags
// go, entities are decoded.
QString ToPlainText(const QString &markup);

// For texts that may or may not be markup: markup is converted, plain text is escaped with its
// line breaks kept. The result is always rich text.
QString AnyToRichText(const QString &text);

} // namespace ZvMarkup

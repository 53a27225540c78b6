#pragma once

// The markup of the program's texts ("<TextBlock>", "<Bold>", "<LineBreak/>",
// "<Run Foreground='Red'>", "<StackPanel ...>", "<Hyperlink NavigateUri='...'>"), read by one
// tokenizer into the rich text a grid, tooltip or message box shows, the plain text a reader
// hears, and the text a copy or export carries. Unknown elements are dropped and their content
// kept; text is escaped, so a markup text can never inject HTML of its own.

#include <QString>

namespace zv::markup {

// True when the text is markup (starts with "<TextBlock" or "<StackPanel", after blanks).
bool IsMarkup(const QString &text);

// Qt rich text (HTML subset) of a markup text.
QString ToRichText(const QString &markup);

// The text a reader hears and a copy gives: "<LineBreak/>" becomes a line break, other tags
// go, entities are decoded.
QString ToPlainText(const QString &markup);

// The text of a copy or an export: every "<LineBreak/>" becomes LF, every other tag one blank,
// entities are decoded as for the plain text, trailing white space goes. Any text may be given;
// a "<" that starts no tag stays as it is.
QString ToCopyText(const QString &text);

// For texts that may or may not be markup: markup is converted, plain text is escaped with its
// line breaks kept. The result is always rich text.
QString AnyToRichText(const QString &text);

} // namespace zv::markup

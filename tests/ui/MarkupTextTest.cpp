/*
 * Checks how ZvMarkup turns the element markup into Qt rich text and into plain text. A table of
 * cases is run through one parameterised test, each checking both conversions. The cases cover
 * known elements, colours, entities, broken nesting, unknown elements and values that must not
 * reach the output unescaped. Separate tests cover recognising markup, converting any text to rich
 * text, and rendering a long message through QTextDocument so its plain text matches ToPlainText.
 */
#include "ui/widgets/MarkupText.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace {

// The name becomes the suffix of the generated test name, so it must be unique and hold only
// letters, digits and underscores.
struct MarkupCase
{
    const char *name;
    const char *markup;
    const char *richText;
    const char *plainText;
};

class MarkupConversion : public ::testing::TestWithParam<MarkupCase>
{
};

// Both expected outputs are compared as QStrings built from UTF-8, so a failure prints the exact
// text that differs.
TEST_P(MarkupConversion, GivesRichAndPlainText)
{
    const MarkupCase &c = GetParam();
    const QString markup = QString::fromUtf8(c.markup);
    EXPECT_EQ(ZvMarkup::ToRichText(markup), QString::fromUtf8(c.richText));
    EXPECT_EQ(ZvMarkup::ToPlainText(markup), QString::fromUtf8(c.plainText));
}

// Worked examples: the eight-digit colour #FF00AA11 comes out as #00AA11, with its first two
// digits dropped. A Foreground holding a semicolon gives a span with no style at all. Elements
// left open are closed innermost first, so Bold then Italic ends with </i></b>. A closing tag with
// no opening tag is dropped. Unknown elements vanish but keep their text. Of the numeric entities,
// &#65; and &#x42; become A and B, while &#0; and &#xD800; stay as literal text, escaped again in
// the rich text.
const MarkupCase kMarkupCases[] = {
    { "bold", "<TextBlock><Bold>Specify a path!</Bold></TextBlock>", "<b>Specify a path!</b>",
        "Specify a path!" },
    { "line_break", "<TextBlock>one<LineBreak/>two</TextBlock>", "one<br/>two", "one\ntwo" },
    { "run_colour", "<TextBlock>a <Run Foreground='Red'>base store path</Run></TextBlock>",
        "a <span style=\"color:Red\">base store path</span>", "a base store path" },
    { "nested_bold_run", "<Bold><Run Foreground='Red'>just once</Run></Bold>",
        "<b><span style=\"color:Red\">just once</span></b>", "just once" },
    { "alpha_first_colour", "<Run Foreground=\"#FF00AA11\">x</Run>",
        "<span style=\"color:#00AA11\">x</span>", "x" },
    { "entities", "<TextBlock>Tom &amp; Jerry &lt;3</TextBlock>", "Tom &amp; Jerry &lt;3",
        "Tom & Jerry <3" },
    { "bare_ampersand", "<TextBlock>A & B</TextBlock>", "A &amp; B", "A & B" },
    { "stack_panel",
        "<StackPanel VerticalAlignment='Top' HorizontalAlignment='Left'><TextBlock><Bold>T</Bold>"
        "<LineBreak/>s</TextBlock></StackPanel>",
        "<div><b>T</b><br/>s</div>", "T\ns" },
    { "unclosed_elements_closed", "<TextBlock><Bold><Italic>x", "<b><i>x</i></b>", "x" },
    { "stray_closing_tag", "a</Bold>b", "ab", "ab" },
    { "lone_less_than", "a < b", "a &lt; b", "a < b" },
    { "unknown_element_keeps_text", "<Image Source='x'/><Foo>text</Foo>", "text", "text" },
    { "hyperlink_escaped", "<Hyperlink NavigateUri='a&quot;b'>go</Hyperlink>",
        "<a href=\"a&quot;b\">go</a>", "go" },
    { "style_injection_refused", "<Run Foreground='red;position:absolute'>x</Run>",
        "<span>x</span>", "x" },
    { "html_in_text_escaped", "<TextBlock>&lt;script&gt;</TextBlock>", "&lt;script&gt;",
        "<script>" },
    { "numeric_entities", "&#65;&#x42;&#0;&#xD800;", "AB&amp;#0;&amp;#xD800;", "AB&#0;&#xD800;" },
};

// The lambda names each instantiated test after its case, such as
// Markup/MarkupConversion.GivesRichAndPlainText/bold.
INSTANTIATE_TEST_SUITE_P(Markup, MarkupConversion, ::testing::ValuesIn(kMarkupCases),
    [](const auto &info) { return std::string(info.param.name); });

// Leading spaces before TextBlock still count as markup, and so does a StackPanel root. HTML tags
// in plain text do not, and an empty string is not markup either.
TEST(Markup, RecognisesMarkupTexts)
{
    EXPECT_TRUE(ZvMarkup::IsMarkup(QStringLiteral("  <TextBlock>x</TextBlock>")));
    EXPECT_TRUE(ZvMarkup::IsMarkup(QStringLiteral("<StackPanel><TextBlock/></StackPanel>")));
    EXPECT_FALSE(ZvMarkup::IsMarkup(QStringLiteral("Plain <b>text</b>")));
    EXPECT_FALSE(ZvMarkup::IsMarkup(QString()));
}

// Plain text is escaped, and each newline becomes <br/>; text that is markup goes through
// ToRichText instead, so no <br/> appears there.
TEST(Markup, PlainTextKeepsLineBreaksAsRichText)
{
    EXPECT_EQ(
        ZvMarkup::AnyToRichText(QStringLiteral("a < b\nc")), QStringLiteral("a &lt; b<br/>c"));
    EXPECT_EQ(ZvMarkup::AnyToRichText(QStringLiteral("<TextBlock><Bold>x</Bold></TextBlock>")),
        QStringLiteral("<b>x</b>"));
}

TEST(Markup, DataStoreMessageRendersAsQtShowsIt)
{
    const QString markup = QStringLiteral(
        "<TextBlock>The software uses multiple files to save projects and will create a "
        "new<LineBreak/>directory within the <Run Foreground='Red'>base store path</Run> for each "
        "new project.<LineBreak/><LineBreak/>Use this option <Bold><Run Foreground='Red'>just "
        "once</Run></Bold> and permanently set a directory</TextBlock>");
    QTextDocument document;
    document.setHtml(ZvMarkup::ToRichText(markup));
    // Qt gives a line break inside a paragraph as U+2028.
    const QString shown = document.toPlainText().replace(QChar(0x2028), QLatin1Char('\n'));
    EXPECT_EQ(shown.toStdString(), ZvMarkup::ToPlainText(markup).toStdString());
    // A single block shows that the LineBreak elements became breaks inside one paragraph, not
    // separate paragraphs.
    EXPECT_EQ(document.blockCount(), 1);
}

} // namespace

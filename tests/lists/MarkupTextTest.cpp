/*
 * Tests converting the element markup of list cells into HTML-like rich text, plain text for a
 * reader, and copy text. The parameterised suite runs every MarkupCase through ToRichText,
 * ToPlainText and ToCopyText and compares all three outputs. The remaining tests check IsMarkup
 * and AnyToRichText, which also accepts text that is not markup.
 */
#include "lists/MarkupText.h"

#include <gtest/gtest.h>

namespace {

// The name becomes the test's suffix, so under gtest's rules it must be unique and consist only of
// letters, digits and underscores.
struct MarkupCase
{
    const char *name;
    const char *markup;
    const char *richText;
    const char *plainText; // what a reader hears
    const char *copyText; // what a copy or an export carries
};

class MarkupConversion : public ::testing::TestWithParam<MarkupCase>
{
};

TEST_P(MarkupConversion, GivesRichPlainAndCopyText)
{
    const MarkupCase &c = GetParam();
    const QString markup = QString::fromUtf8(c.markup);
    EXPECT_EQ(zv::markup::ToRichText(markup), QString::fromUtf8(c.richText));
    EXPECT_EQ(zv::markup::ToPlainText(markup), QString::fromUtf8(c.plainText));
    EXPECT_EQ(zv::markup::ToCopyText(markup), QString::fromUtf8(c.copyText));
}

// Rich text maps Bold to b, LineBreak to br, StackPanel to div and a Foreground colour to a span
// colour. An 8-digit colour drops its first two hex digits, so "#FF00AA11" becomes "#00AA11". A
// colour containing ';' gives a bare span. Unknown elements are dropped but their text is kept,
// and unclosed elements are closed at the end. In copy text, closing tags leave a blank too
// ("a</Bold>b" gives "a b"), LineBreak gives a newline, and trailing blanks are trimmed. Numeric
// entities for 0 and for a lone surrogate stay as literal text.
const MarkupCase kMarkupCases[] = {
    { "bold", "<TextBlock><Bold>Specify a path!</Bold></TextBlock>", "<b>Specify a path!</b>",
        "Specify a path!", "  Specify a path!" }, // a copy keeps a blank for each tag
    { "line_break", "<TextBlock>one<LineBreak/>two</TextBlock>", "one<br/>two", "one\ntwo",
        " one\ntwo" },
    { "run_colour", "<TextBlock>a <Run Foreground='Red'>base store path</Run></TextBlock>",
        "a <span style=\"color:Red\">base store path</span>", "a base store path",
        " a  base store path" },
    { "nested_bold_run", "<Bold><Run Foreground='Red'>just once</Run></Bold>",
        "<b><span style=\"color:Red\">just once</span></b>", "just once", "  just once" },
    { "alpha_first_colour", "<Run Foreground=\"#FF00AA11\">x</Run>",
        "<span style=\"color:#00AA11\">x</span>", "x", " x" },
    { "entities", "<TextBlock>Tom &amp; Jerry &lt;3</TextBlock>", "Tom &amp; Jerry &lt;3",
        "Tom & Jerry <3", " Tom & Jerry <3" },
    { "bare_ampersand", "<TextBlock>A & B</TextBlock>", "A &amp; B", "A & B", " A & B" },
    { "stack_panel",
        "<StackPanel VerticalAlignment='Top' HorizontalAlignment='Left'><TextBlock><Bold>T</Bold>"
        "<LineBreak/>s</TextBlock></StackPanel>",
        "<div><b>T</b><br/>s</div>", "T\ns", "   T \ns" },
    { "unclosed_elements_closed", "<TextBlock><Bold><Italic>x", "<b><i>x</i></b>", "x", "   x" },
    { "stray_closing_tag", "a</Bold>b", "ab", "ab", "a b" },
    { "lone_less_than", "a < b", "a &lt; b", "a < b", "a < b" },
    { "unknown_element_keeps_text", "<Image Source='x'/><Foo>text</Foo>", "text", "text",
        "  text" },
    { "hyperlink_escaped", "<Hyperlink NavigateUri='a&quot;b'>go</Hyperlink>",
        "<a href=\"a&quot;b\">go</a>", "go", " go" },
    { "style_injection_refused", "<Run Foreground='red;position:absolute'>x</Run>",
        "<span>x</span>", "x", " x" },
    { "html_in_text_escaped", "<TextBlock>&lt;script&gt;</TextBlock>", "&lt;script&gt;", "<script>",
        " <script>" },
    { "numeric_entities", "&#65;&#x42;&#0;&#xD800;", "AB&amp;#0;&amp;#xD800;", "AB&#0;&#xD800;",
        "AB&#0;&#xD800;" },
    // An advertisement's caption: the cell and a reader give one text, a copy the same words.
    { "ad_caption", "<TextBlock><Bold>Ad</Bold>Text&#233;</TextBlock>", "<b>Ad</b>Text\u00e9",
        "AdText\u00e9", "  Ad Text\u00e9" },
    { "trailing_blanks", "plain \t\r\n", "plain \t\r\n", "plain \t\r\n", "plain" },
};

// Each instance is named from its case's name field instead of its index.
INSTANTIATE_TEST_SUITE_P(Markup, MarkupConversion, ::testing::ValuesIn(kMarkupCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Markup, RecognisesMarkupTexts)
{
    // Leading blanks do not stop recognition. Text that opens with ordinary words is not markup
    // even when it contains a tag, and empty text is not markup either.
    EXPECT_TRUE(zv::markup::IsMarkup(QStringLiteral("  <TextBlock>x</TextBlock>")));
    EXPECT_TRUE(zv::markup::IsMarkup(QStringLiteral("<StackPanel><TextBlock/></StackPanel>")));
    EXPECT_FALSE(zv::markup::IsMarkup(QStringLiteral("Plain <b>text</b>")));
    EXPECT_FALSE(zv::markup::IsMarkup(QString()));
}

TEST(Markup, PlainTextKeepsLineBreaksAsRichText)
{
    // Plain text is escaped and its LF becomes br. Markup goes through the same rich-text
    // conversion as ToRichText.
    EXPECT_EQ(
        zv::markup::AnyToRichText(QStringLiteral("a < b\nc")), QStringLiteral("a &lt; b<br/>c"));
    EXPECT_EQ(zv::markup::AnyToRichText(QStringLiteral("<TextBlock><Bold>x</Bold></TextBlock>")),
        QStringLiteral("<b>x</b>"));
}

} // namespace

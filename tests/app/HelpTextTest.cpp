/*
 * Runs ExtractHelpTopic over a table of cases. Each case gives the help text, the marker to look
 * for, whether the topic should be found and the HTML it should produce, and is named after its
 * own entry.
 */
#include "app/HelpText.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

struct TopicCase
{
    const char *name;
    const char *helpText;
    const char *marker;
    bool found;
    const char *html;
};

class HelpTopics : public ::testing::TestWithParam<TopicCase>
{
};

TEST_P(HelpTopics, ExtractsTheTopicAfterItsFirstMarker)
{
    const TopicCase &c = GetParam();
    QString html;
    EXPECT_EQ(ExtractHelpTopic(QString::fromUtf8(c.helpText), QString::fromUtf8(c.marker), html),
        c.found);
    EXPECT_EQ(html.toStdString(), std::string(c.html));
}

// The cases show the rules. The first occurrence of the marker wins, and without "[[end]]" the
// topic runs to the end of the text. A "<" or ">" touching a marker is cut, and comment marks
// around markers go. Markers are compared with case. An empty marker looks up "[[na]]". Every
// failure returns false with the "Help Not Available" paragraph.
const TopicCase kTopics[] = {
    { "plain", "[[A]]\n<p>a</p>\n[[end]][[B]]\n<p>b</p>\n[[end]]", "[[B]]", true, "\n<p>b</p>\n" },
    { "first_occurrence_wins", "[[A]]\none[[end]][[A]]\ntwo[[end]]", "[[A]]", true, "\none" },
    { "without_end_to_the_end", "x [[A]]\n<p>rest</p>\n", "[[A]]", true, "\n<p>rest</p>\n" },
    { "tag_marks_at_both_ends_go", "[[A]]<p>x</p>[[end]]", "[[A]]", true, "p>x</p" },
    { "comment_marks_stripped", "<!--[[A]]-->\n<p>a</p>\n<!--[[end]]-->", "[[A]]", true,
        "\n<p>a</p>\n" },
    { "case_sensitive", "[[a]]\nx[[end]]", "[[A]]", false,
        "<p>Help Not Available for this Topic</p>" },
    { "empty_marker_is_na", "[[na]]\nnothing here[[end]]", "", true, "\nnothing here" },
    { "empty_marker_without_na", "[[A]]\nx[[end]]", "", false,
        "<p>Help Not Available for this Topic</p>" },
    { "empty_help_text", "", "[[A]]", false, "<p>Help Not Available for this Topic</p>" },
};

// The generated test names come from each case's name, which is why those names use only letters
// and underscores.
INSTANTIATE_TEST_SUITE_P(Help, HelpTopics, ::testing::ValuesIn(kTopics),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

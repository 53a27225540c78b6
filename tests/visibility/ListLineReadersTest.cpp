// The line readers of the three lists: entries, headers, and the lines they refuse.

#include "visibility/ListLineReaders.h"

#include <gtest/gtest.h>

#include <string>

using namespace zv;

namespace {

struct LineCase
{
    const char *name;
    VisibilityList list;
    std::string line;
    qint64 lineNumber;
    ListLineKind kind;
    std::string host; // for an entry
    std::array<quint32, kMaxListFigures> figures; // for an entry
};

const std::string kMajesticHeader
    = "GlobalRank,TldRank,Domain,TLD,RefSubNets,RefIPs,IDN_Domain,IDN_TLD,PrevGlobalRank,"
      "PrevTldRank,PrevRefSubNets,PrevRefIPs";
const std::string kWebGraphHeader
    = "#harmonicc_pos\t#harmonicc_val\t#pr_pos\t#pr_val\t#host_rev\t#n_hosts";

const LineCase kCases[] = {
    // Tranco
    { "TrancoEntry", VisibilityList::Tranco, "1,google.com", 1, ListLineKind::Entry, "google.com",
        { 1, 0, 0 } },
    { "TrancoCrLf", VisibilityList::Tranco, "17,Example.ORG\r", 5, ListLineKind::Entry,
        "example.org", { 17, 0, 0 } },
    { "TrancoTrailingDot", VisibilityList::Tranco, "3,example.com.", 2, ListLineKind::Entry,
        "example.com", { 3, 0, 0 } },
    { "TrancoBom", VisibilityList::Tranco,
        "\xEF\xBB\xBF"
        "1,a.com",
        1, ListLineKind::Entry, "a.com", { 1, 0, 0 } },
    { "TrancoUtf8Name", VisibilityList::Tranco,
        "9,b\xC3\xBC"
        "cher.de",
        2, ListLineKind::Entry, "xn--bcher-kva.de", { 9, 0, 0 } },
    { "TrancoHeader", VisibilityList::Tranco, "rank,domain", 1, ListLineKind::Header, "", {} },
    { "TrancoHeaderLater", VisibilityList::Tranco, "rank,domain", 2, ListLineKind::Bad, "", {} },
    { "TrancoBlank", VisibilityList::Tranco, "  \r", 4, ListLineKind::Blank, "", {} },
    { "TrancoZeroRank", VisibilityList::Tranco, "0,a.com", 2, ListLineKind::Bad, "", {} },
    { "TrancoNegativeRank", VisibilityList::Tranco, "-1,a.com", 2, ListLineKind::Bad, "", {} },
    { "TrancoRankTooBig", VisibilityList::Tranco, "99999999999,a.com", 2, ListLineKind::Bad, "",
        {} },
    { "TrancoThreeColumns", VisibilityList::Tranco, "1,a.com,x", 2, ListLineKind::Bad, "", {} },
    { "TrancoNoDomain", VisibilityList::Tranco, "1,", 2, ListLineKind::Bad, "", {} },
    { "TrancoEmptyLabel", VisibilityList::Tranco, "1,a..com", 2, ListLineKind::Bad, "", {} },
    { "TrancoSpaceInName", VisibilityList::Tranco, "1,a b.com", 2, ListLineKind::Bad, "", {} },
    { "TrancoHtml", VisibilityList::Tranco, "<!DOCTYPE html>", 1, ListLineKind::Bad, "", {} },
    { "TrancoTooLongName", VisibilityList::Tranco, "1," + std::string(250, 'a') + ".com", 2,
        ListLineKind::Bad, "", {} },
    // Majestic Million
    { "MajesticHeader", VisibilityList::Majestic, kMajesticHeader + "\r", 1, ListLineKind::Header,
        "", {} },
    { "MajesticOtherHeader", VisibilityList::Majestic, "rank,domain", 1, ListLineKind::NotTheList,
        "", {} },
    { "MajesticDataOnFirstLine", VisibilityList::Majestic,
        "1,1,google.com,com,1,2,google.com,com,1,1,1,2", 1, ListLineKind::NotTheList, "", {} },
    { "MajesticEntry", VisibilityList::Majestic,
        "2,1,Facebook.com,com,474939,2185218,facebook.com,com,2,1,475015,2188044", 2,
        ListLineKind::Entry, "facebook.com", { 2, 474939, 2185218 } },
    { "MajesticZeroLinks", VisibilityList::Majestic, "7,3,a.org,org,0,0,a.org,org,7,3,0,0", 9,
        ListLineKind::Entry, "a.org", { 7, 0, 0 } },
    { "MajesticEleven", VisibilityList::Majestic, "7,3,a.org,org,0,0,a.org,org,7,3,0", 9,
        ListLineKind::Bad, "", {} },
    { "MajesticSubnetsNotANumber", VisibilityList::Majestic,
        "7,3,a.org,org,many,0,a.org,org,7,3,0,0", 9, ListLineKind::Bad, "", {} },
    // Web graph
    { "WebGraphHeader", VisibilityList::WebGraph, kWebGraphHeader, 1, ListLineKind::Header, "",
        {} },
    { "WebGraphSpacesNotTabs", VisibilityList::WebGraph,
        "#harmonicc_pos #harmonicc_val #pr_pos #pr_val #host_rev #n_hosts", 1,
        ListLineKind::NotTheList, "", {} },
    { "WebGraphEntry", VisibilityList::WebGraph, "1\t3.3E7\t5\t0.008\tcom.facebook\t3101", 2,
        ListLineKind::Entry, "facebook.com", { 1, 5, 0 } },
    { "WebGraphDeepName", VisibilityList::WebGraph, "12\t1.0\t30\t0.1\tuk.co.bbc\t7", 3,
        ListLineKind::Entry, "bbc.co.uk", { 12, 30, 0 } },
    { "WebGraphOneLabel", VisibilityList::WebGraph, "4\t1.0\t9\t0.1\tlocalhost\t1", 3,
        ListLineKind::Entry, "localhost", { 4, 9, 0 } },
    { "WebGraphLeadingDot", VisibilityList::WebGraph, "4\t1.0\t9\t0.1\t.com.a\t1", 3,
        ListLineKind::Bad, "", {} },
    { "WebGraphTrailingDot", VisibilityList::WebGraph, "4\t1.0\t9\t0.1\tcom.a.\t1", 3,
        ListLineKind::Bad, "", {} },
    { "WebGraphFiveColumns", VisibilityList::WebGraph, "4\t1.0\t9\t0.1\tcom.a", 3,
        ListLineKind::Bad, "", {} },
    { "WebGraphNoPageRank", VisibilityList::WebGraph, "4\t1.0\t\t0.1\tcom.a\t1", 3,
        ListLineKind::Bad, "", {} },
};

class ListLineReaderTest : public testing::TestWithParam<LineCase>
{
};

TEST_P(ListLineReaderTest, ReadsTheLine)
{
    const LineCase &c = GetParam();
    ListEntry entry;
    entry.host = "untouched";
    const ListLineResult result = ReadListLine(c.list, c.line, c.lineNumber, entry);
    EXPECT_EQ(int(result.kind), int(c.kind));
    if (c.kind == ListLineKind::Entry) {
        EXPECT_EQ(entry.host, c.host);
        EXPECT_EQ(entry.figures, c.figures);
    } else {
        EXPECT_EQ(entry.host, "untouched") << "a line that is no entry leaves the entry alone";
    }
    if (c.kind == ListLineKind::Bad || c.kind == ListLineKind::NotTheList) {
        EXPECT_STRNE(result.reason, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ListLineReaderTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

} // namespace

// Each list reads as many figures as it names columns for, and no more than an entry holds.
TEST(ListFigures, CountEqualsTheNamedColumns)
{
    for (VisibilityList list :
        { VisibilityList::Tranco, VisibilityList::Majestic, VisibilityList::WebGraph }) {
        SCOPED_TRACE(int(list));
        EXPECT_EQ(ListFigureCount(list), ListFigureColumns(list).size());
        EXPECT_LE(ListFigureCount(list), kMaxListFigures);
    }
}

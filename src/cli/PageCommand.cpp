/*
 * Implements "page analyze FILE": reads a stored page and prints JSON with its converted text, its
 * headings and its links. With --url, the links come from the page-links analysis of a one-row
 * site table, each with its absolute URL and checked status. Without --url, they are the plain
 * anchor and target pairs found in the HTML.
 */
#include "cli/Commands.h"
#include "data/ColumnNames.h"
#include "data/GenericTableData.h"
#include "engines/StoredPage.h"
#include "page/PageConverter.h"
#include "page/PageLinks.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zv::cli {

namespace {

// The links as the page-links table shows them for a site-analyzer table that holds only this
// page: the absolute URL and the status of each.
QJsonArray CheckedLinks(const QString &html, const QString &url)
{
    // Row 0 holds the given URL and the HTML, which makes a site table of just this page for
    // AnalyzePageLinks.
    CGenericTableData siteTable;
    siteTable.SetText(0, column::Url, url);
    siteTable.SetText(0, column::Html, html);
    CGenericTableData linksTable;
    AnalyzePageLinks(url, siteTable, linksTable);
    QJsonArray links;
    for (int i = 0; i < linksTable.GetRowCount(); ++i) {
        QJsonObject link { { QStringLiteral("anchor"), linksTable.GetText(i, column::Anchor) },
            { QStringLiteral("url"), linksTable.GetText(i, column::Url) } };
        const QString fullUrl = linksTable.GetText(i, column::FullUrl);
        // The fullUrl key is left out for links whose full-URL column is empty.
        if (!fullUrl.isEmpty())
            link.insert(QStringLiteral("fullUrl"), fullUrl);
        link.insert(QStringLiteral("status"), linksTable.GetText(i, column::Checked));
        links.append(link);
    }
    return links;
}

QJsonArray PlainLinks(const QString &html)
{
    QStringList anchors;
    QStringList targets;
    // The returned count bounds the loop; anchors and targets are read at the same index.
    const int count = ExtractLinks(html, anchors, targets);
    QJsonArray links;
    for (int i = 0; i < count; ++i) {
        links.append(QJsonObject { { QStringLiteral("anchor"), anchors.at(i) },
            { QStringLiteral("url"), targets.at(i) } });
    }
    return links;
}

int Analyze(CliContext &ctx, const CliArgs &args)
{
    // Exactly two positionals are taken: the verb and the stored page file.
    args.ExpectPositionalCount(2, 2);
    QString html;
    QString error;
    if (!ReadStoredPage(args.Positional(1), &html, &error))
        return Fail(ctx, error);

    QString headings;
    ExtractHeadings(html, headings);
    const QString url = args.Value(QStringLiteral("--url"));
    QJsonObject document {
        { QStringLiteral("converted"), ConvertPage(html) },
        { QStringLiteral("headings"), headings },
        { QStringLiteral("links"), url.isEmpty() ? PlainLinks(html) : CheckedLinks(html, url) },
    };
    PrintJson(ctx, QJsonDocument(document));
    return kExitOk;
}

int Run(CliContext &ctx, const CliArgs &args)
{
    // "analyze" is the only verb; anything else is a usage error.
    const QString verb = args.Required(0, QStringLiteral("analyze"));
    if (verb == QStringLiteral("analyze"))
        return Analyze(ctx, args);
    throw UsageError { QStringLiteral("unknown page command %1").arg(verb) };
}

} // namespace

const Command &PageCommand()
{
    static const Command command { "page", { { "--url", "URL" } }, { "analyze FILE --url" }, &Run };
    return command;
}

} // namespace zv::cli

#include "cli/Commands.h"

namespace zv::cli {

const QList<Command> &AllCommands()
{
    static const QList<Command> commands = {
        { "settings",
            "settings get SECTION KEY\n"
            "settings set SECTION KEY VALUE [--int]",
            &RunSettingsCommand },
        { "table",
            "table dump FILE [--with-key]\n"
            "table copy IN OUT [--with-key]",
            &RunTableCommand },
        { "page", "page analyze FILE [--url URL]", &RunPageCommand },
        { "url",
            "url google|yahoo|bing KEYWORD [--region R] [--count N]\n"
            "url google-links|bing-links|blekko-links|altavista-links|alexa|pagerank URL",
            &RunUrlCommand },
        { "checksum", "checksum TEXT", &RunChecksumCommand },
        { "parse",
            "parse google|yahoo|bing|google-ads FILE\n"
            "parse google-count|blekko-count|bing-links|altavista-count|alexa|pagerank FILE",
            &RunParseCommand },
        { "fetch", "fetch URL [--no-redirect] [--content-type T] [--timeout S]", &RunFetchCommand },
        { "competition", "competition --keyword K --google F --yahoo F --bing F",
            &RunCompetitionCommand },
        { "project",
            "project new NAME [--overwrite]\n"
            "project list\n"
            "project show NAME",
            &RunProjectCommand },
        { "report",
            "report --project NAME --keyword K --kind html|pdf-summary|pdf-sites|pdf-urls "
            "--output FILE",
            &RunReportCommand },
        { "lookup",
            "lookup --project NAME [--region R] [--engines all|google,yahoo,bing] [--force] "
            "KEYWORD...",
            &RunLookupCommand },
        { "site", "site --project NAME [--only visibility|page|snapshot] URL...", &RunSiteCommand },
        { "show",
            "show --project NAME --keyword K --table "
            "sites|urls|titles|suggestions|ads|statistics|google|yahoo|bing "
            "[--format json|csv|text]",
            &RunShowCommand },
    };
    return commands;
}

} // namespace zv::cli

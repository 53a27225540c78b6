// Column names of the tables, in one place: the competition tables, the keyword table, the
// site-analyzer table and the page-links table. Names built from an engine or service name
// ("Google #", "Alexa Links", "Google Lookup At") come from the functions of EngineNames.h.

#pragma once

#include <QString>

namespace zv::column {

// Competition tables: top URLs, sites and titles, keyword suggestions, advertisements.
inline const QString Url = QStringLiteral("URL");
inline const QString Site = QStringLiteral("Site");
inline const QString Title = QStringLiteral("Title");
inline const QString RawStrength = QStringLiteral("Raw Strength");
inline const QString Strength = QStringLiteral("Strength");
inline const QString Keyword = QStringLiteral("Keyword");
inline const QString Frequency = QStringLiteral("Frequency");
inline const QString Rank = QStringLiteral("Rank");
inline const QString DisplayUrl = QStringLiteral("Display URL");
inline const QString LandingUrl = QStringLiteral("Landing URL");
inline const QString Snippet = QStringLiteral("Snippet");

// Keyword table.
inline const QString KeywordSuggestions = QStringLiteral("Keyword Suggestions");

// Site-analyzer table (besides "URL").
inline const QString PageRank = QStringLiteral("PR");
inline const QString AlexaRank = QStringLiteral("Alexa Rank");
inline const QString Html = QStringLiteral("HTML");
inline const QString Header = QStringLiteral("Header");
inline const QString Keywords = QStringLiteral("Keywords");
inline const QString Text = QStringLiteral("Text");
inline const QString Snapshot = QStringLiteral("Snapshot");
inline const QString Thumbnail = QStringLiteral("Thumbnail");
inline const QString LastSnap = QStringLiteral("Last Snap");
inline const QString PageWidth = QStringLiteral("Page Width");
inline const QString PageHeight = QStringLiteral("Page Height");
inline const QString Links = QStringLiteral("Links");
inline const QString LinkCount = QStringLiteral("Link #");
// Site-analyzer figures from the open rank lists of the visibility store.
inline const QString TrancoRank = QStringLiteral("Tranco Rank");
inline const QString MajesticRank = QStringLiteral("Majestic Rank");
inline const QString ReferringSubnets = QStringLiteral("Referring Subnets");
inline const QString ReferringIps = QStringLiteral("Referring IPs");
inline const QString WebGraphRank = QStringLiteral("Web Graph Rank");
inline const QString WebGraphPageRank = QStringLiteral("Web Graph PageRank");

// Page-links table (besides "URL").
inline const QString Anchor = QStringLiteral("Anchor");
inline const QString FullUrl = QStringLiteral("Full URL");
inline const QString Checked = QStringLiteral("Checked?");

// Further columns that may carry a row's address (RowUrl.h).
inline const QString HostName = QStringLiteral("Host Name");
inline const QString DomainName = QStringLiteral("Domain Name");
inline const QString Domain = QStringLiteral("Domain");
inline const QString Host = QStringLiteral("Host");
inline const QString Ip = QStringLiteral("IP");
inline const QString IpAddress = QStringLiteral("IP Address");

// Rank history: one lookup's time (UTC), engine and page status; with Keyword, Site, Rank, URL
// and Title above; the rank list's change since the lookup before and best rank.
inline const QString Time = QStringLiteral("Time");
inline const QString Engine = QStringLiteral("Engine");
inline const QString Status = QStringLiteral("Status");
inline const QString Date = QStringLiteral("Date");
inline const QString Change = QStringLiteral("Change");
inline const QString Best = QStringLiteral("Best");

} // namespace zv::column

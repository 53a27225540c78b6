// CTrackedSites: a project's tracked sites: the user's own domain first, then competitors.

#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// The domains whose ranks a project follows over time, in order (the first is the user's own
// site). Domains are kept as SiteDomainOf gives them: lower case, each once. Kept in the project
// folder as the UTF-8 text file "tracked-sites.txt", one domain a line.
class CTrackedSites
{
public:
    static QString FileName() { return QStringLiteral("tracked-sites.txt"); }
    // Most domains a project keeps; more are refused.
    static constexpr int kMaxSites = 1000;

    const QStringList &Domains() const { return m_domains; }
    bool IsEmpty() const { return m_domains.isEmpty(); }
    // The first tracked site (the user's own), or empty.
    QString OwnSite() const { return m_domains.value(0); }

    // Adds each URL, host or domain reduced to its domain, at the end, unless it is tracked
    // already. Texts that name no host go to `refused`. Returns the number added.
    int Add(const QStringList &texts, QStringList *refused = nullptr);
    // Removes the domains of the texts; the number removed.
    int Remove(const QStringList &texts);
    // Replaces the whole list (each reduced, duplicates dropped).
    void SetDomains(const QStringList &texts);
    void Clear() { m_domains.clear(); }

    // The index of the tracked site that `host` (lower case) belongs to, or -1.
    int SiteOfHost(const QString &host) const;

    // The file's text, and the list read from such a text (blank lines and lines that name no
    // host are skipped; at most kMaxSites).
    QByteArray ToText() const;
    static CTrackedSites FromText(const QByteArray &text);
    // Reads the file of the project folder (ending with "/"); a missing file gives an empty list.
    // False, with the reason, when the file exists but cannot be read.
    bool Load(const QString &folder, QString *error = nullptr);

private:
    QStringList m_domains;
};

} // namespace zv

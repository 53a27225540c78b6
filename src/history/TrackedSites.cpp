/*
 * Keeps a project's ordered tracked domains. Every text goes in through Add, which reduces it by
 * SiteDomainOf, skips domains already held and refuses texts once kMaxSites is reached.
 * SetDomains, FromText and Load all fill the list through Add. ToText and FromText give and read
 * the one-domain-a-line file, which Load reads from the project folder.
 */
#include "history/TrackedSites.h"

#include "history/SiteDomain.h"

#include <QFile>
#include <QFileInfo>

namespace zv {

namespace {

// Largest tracked-sites file read: kMaxSites domains of a few hundred characters.
constexpr qint64 kMaxFileBytes = 1 << 20;

} // namespace

int CTrackedSites::Add(const QStringList &texts, QStringList *refused)
{
    int added = 0;
    for (const QString &text : texts) {
        const QString domain = SiteDomainOf(text);
        // Once the list is full, every later text is refused, even one naming a tracked domain.
        if (domain.isEmpty() || m_domains.size() >= kMaxSites) {
            if (refused)
                refused->append(text);
            continue;
        }
        if (m_domains.contains(domain))
            continue;
        m_domains.append(domain);
        ++added;
    }
    return added;
}

int CTrackedSites::Remove(const QStringList &texts)
{
    int removed = 0;
    for (const QString &text : texts)
        removed += int(m_domains.removeAll(SiteDomainOf(text)));
    return removed;
}

void CTrackedSites::SetDomains(const QStringList &texts)
{
    m_domains.clear();
    Add(texts);
}

int CTrackedSites::SiteOfHost(const QString &host) const
{
    // Returns the first match in list order.
    for (qsizetype i = 0; i < m_domains.size(); ++i) {
        if (HostBelongsTo(host, m_domains.at(i)))
            return int(i);
    }
    return -1;
}

QByteArray CTrackedSites::ToText() const
{
    QByteArray text;
    for (const QString &domain : m_domains)
        text += domain.toUtf8() + '\n';
    return text;
}

CTrackedSites CTrackedSites::FromText(const QByteArray &text)
{
    CTrackedSites sites;
    QStringList lines;
    for (const QByteArray &line : text.split('\n')) {
        const QString trimmed = QString::fromUtf8(line).trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
        // Stops after kMaxSites non-blank lines; Add then refuses lines naming no host, so the
        // list may come out shorter.
        if (lines.size() >= kMaxSites)
            break;
    }
    sites.Add(lines);
    return sites;
}

bool CTrackedSites::Load(const QString &folder, QString *error)
{
    m_domains.clear();
    const QString path = folder + FileName();
    const QFileInfo info(path);
    // A missing file is no error; a dangling symlink fails exists() but passes isSymLink(), so it
    // goes on to be refused.
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(path);
    // Symlinks, non-regular files and files over 1 MiB are refused before opening.
    if (info.isSymLink() || !info.isFile() || info.size() > kMaxFileBytes
        || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The tracked sites in %1 cannot be read.").arg(path);
        return false;
    }
    *this = FromText(file.read(kMaxFileBytes));
    return true;
}

} // namespace zv

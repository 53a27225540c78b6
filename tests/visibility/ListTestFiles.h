// Small list files made in the tests: gzip and zip containers and the three lists' texts.

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zvtest {

// `data` as one gzip member.
QByteArray Gzip(const QByteArray &data);
// A zip archive of the entries (name, bytes), deflated or stored.
QByteArray Zip(const QList<QPair<QString, QByteArray>> &entries, bool deflate = true);

// A Tranco text "rank,domain" of `rows` generated names (site1.example ... ), each line ended
// by `lineEnd`.
QByteArray TrancoText(int rows, const QByteArray &lineEnd = "\n");
// The Majestic Million header line.
QByteArray MajesticHeader();
// One Majestic line: rank, domain, referring subnets and IPs (the other columns made up).
QByteArray MajesticLine(int rank, const QByteArray &domain, int subnets, int ips);
// The web-graph header line.
QByteArray WebGraphHeader();
// One web-graph line: harmonic-centrality position, PageRank position, the reversed name.
QByteArray WebGraphLine(int harmonic, int pageRank, const QByteArray &reversedName);

} // namespace zvtest

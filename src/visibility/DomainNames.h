// Hosts to the names the visibility lists are looked up by: the host without "www." and its
// registrable domain (Public Suffix List through libpsl).

#pragma once

#include <QString>

namespace zv {

// The names one host or URL is looked up by.
struct HostNames
{
    QString host; // the argument's host: lower case, punycode, no port, no trailing dot
    QString lookupHost; // the host without a leading "www."
    QString domain; // the registrable domain; the host itself for an address or a bare suffix
};

// The host of `argument`, a host name or a URL ("https://www.example.com/a", "example.com:8080",
// "bücher.de"), and the names it is looked up by. The host is empty when the argument names none.
HostNames HostNamesOf(const QString &argument);

// The registrable domain of a host (lower case, punycode) by the Public Suffix List, private
// suffixes included ("news.bbc.co.uk" gives "bbc.co.uk", "foo.blogspot.com" stays
// "foo.blogspot.com"); empty for a public suffix itself, an address or a name without a dot.
// The list is the system's newest (Debian's publicsuffix package), else libpsl's built-in one.
QString RegistrableDomain(const QString &host);

} // namespace zv

// SiteDomain: the domain a URL or host belongs to, and whether a host lies under a domain.

#pragma once

#include <QString>

namespace zv {

// The host of a URL ("https://Shop.Example.com/a" gives "shop.example.com") or of a bare host
// ("www.example.com:8080" gives "www.example.com"), in lower case; empty when there is none.
QString HostOfUrlOrHost(const QString &text);

// The registrable domain of a URL or host, in lower case, by the public suffix list:
// "https://www.example.co.uk/x" and "shop.example.co.uk" give "example.co.uk". A host that has
// no registrable domain (an address, "localhost", a public suffix itself) stays as it is. Empty
// when the text names no host.
QString SiteDomainOf(const QString &text);

// Whether `host` (lower case) is `domain` or lies under it: "www.example.com" and
// "shop.example.com" lie under "example.com", "badexample.com" does not.
bool HostBelongsTo(const QString &host, const QString &domain);

} // namespace zv

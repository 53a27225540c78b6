#pragma once

#include <QString>

namespace zv {

class CGenericTableData;

// The address a row stands for: the text of the first non-empty cell among "Full URL", "URL",
// "Display URL", "Host Name", "Domain Name", "Domain", "Site", "Host", "IP" and "IP Address".
// A text containing "http://" or "https://" (ignoring case) is kept, any other gets "http://" in
// front. False, and `url` untouched, when the text has fewer than 4 characters.
bool GetRowUrl(const CGenericTableData &table, int row, QString *url);

} // namespace zv

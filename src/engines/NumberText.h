#pragma once

#include <QStringView>

// Number texts of result pages and service answers turned into integers.
namespace zv {

// White space at the start skipped, an optional sign, then decimal digits up to the first other
// character. No digits give 0; a value beyond the signed 32-bit range gives INT_MAX (INT_MIN for
// a negative one). Thousands separators are not skipped: "1,234" gives 1.
int TextToInt(QStringView text);

// The leading decimal digits of the text ("12abc" gives 12, "abc" gives 0), capped at INT_MAX.
int LeadingDigitsToInt(QStringView text);

} // namespace zv

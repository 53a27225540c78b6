#pragma once

// The font of a list's profile section (the fields of a logical font description) as a QFont,
// and back.

#include "lists/ListProfile.h"

#include <QFont>

namespace zv {

QFont FontFromLogical(const zv::CLogicalFont &logical);
// `base` keeps the fields a QFont has no counterpart for (escapement, character set ...).
zv::CLogicalFont LogicalFromFont(const QFont &font, const zv::CLogicalFont &base = {});

} // namespace zv

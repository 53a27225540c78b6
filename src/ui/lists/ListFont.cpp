/*
 * Converts between the stored logical font description and a QFont. Missing fields fall back to
 * Arial, 12 pixels and weight 400; heights are stored as negative pixel counts.
 */
#include "ui/lists/ListFont.h"

#include <QFontInfo>

#include <cmath>

namespace zv {

namespace {
constexpr int kDefaultPixelHeight = 12;
constexpr int kNormalWeight = 400;
constexpr double kPointsPerInch = 72.0;
constexpr double kPixelsPerInch = 96.0;
} // namespace

QFont FontFromLogical(const CLogicalFont &logical)
{
    QFont font(logical.faceName.isEmpty() ? QStringLiteral("Arial") : logical.faceName);
    // The sign is ignored: 15 and -15 both give 15 pixels, and 0 gives 12.
    const int height = std::abs(logical.height);
    font.setPixelSize(height > 0 ? height : kDefaultPixelHeight);
    // Zero or a negative weight gives 400; 1500 is clamped to 1000.
    const int weight = logical.weight <= 0 ? kNormalWeight : std::clamp(logical.weight, 1, 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(logical.italic != 0);
    font.setUnderline(logical.underline != 0);
    font.setStrikeOut(logical.strikeOut != 0);
    return font;
}

CLogicalFont LogicalFromFont(const QFont &font, const CLogicalFont &base)
{
    CLogicalFont logical = base;
    int pixels = font.pixelSize();
    // A font sized in points has no pixel size: 9 pt × 96 / 72 gives 12 pixels.
    if (pixels <= 0)
        pixels = int(std::lround(font.pointSizeF() * kPixelsPerInch / kPointsPerInch));
    logical.height = -std::max(pixels, 1);
    logical.width = 0;
    logical.weight = int(font.weight());
    logical.italic = font.italic() ? 1 : 0;
    logical.underline = font.underline() ? 1 : 0;
    logical.strikeOut = font.strikeOut() ? 1 : 0;
    // The face name is cut to at most 31 characters.
    logical.faceName = font.family().left(31);
    return logical;
}

} // namespace zv

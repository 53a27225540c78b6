#pragma once

#include "SnapResult.h"

#include <QString>

namespace zv::snap {

// Largest image side the helper reads or writes, and the largest image in pixels.
constexpr int kMaxImageSide = 32767;
constexpr qint64 kMaxImagePixels = qint64(64) * 1024 * 1024;

// Writes `source` resized to width x height into `target`, in the format its name asks for
// (".jpg", ".png", ".bmp", ".gif" ...). Fills width and height of the result with the written
// size; the status tells what failed.
SnapResult ScaleImage(const QString &source, const QString &target, int width, int height);

} // namespace zv::snap

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <span>

// The program's pictures as ready pixels, decoded from assets/*.png when the
// program is built (tools/artwork_pixels), so that none is decoded at start-up.
namespace ArtworkPixels {
struct Picture
{
    const char* path; ///< the PNG's resource path, ":/wyrmhold/banner.png"
    int width;
    int height;
    qreal devicePixelRatio; ///< 2 for a name@2x.png
    QImage::Format format;  ///< RGB32 or ARGB32_Premultiplied: four bytes a pixel, no padding
    const quint32* pixels;
    const unsigned char* iccProfile; ///< the colour space the PNG was decoded with; nullptr for none
    int iccProfileSize;
};

/// Every picture of assets/, in the order of the build's list.
std::span<const Picture> pictures();
} // namespace ArtworkPixels

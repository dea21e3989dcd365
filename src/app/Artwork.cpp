// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Artwork.h"

#include "app/ArtworkPixels.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmapCache>

namespace {
// The same picture twice as large: name@2x.png.
QString doubleSize(const QString& path)
{
    QString large = path;
    const qsizetype dot = large.lastIndexOf(QLatin1Char('.'));
    large.insert(dot < 0 ? large.size() : dot, QStringLiteral("@2x"));
    return large;
}

const ArtworkPixels::Picture* builtIn(const QString& path)
{
    for (const ArtworkPixels::Picture& picture : ArtworkPixels::pictures()) {
        if (path == QLatin1String(picture.path))
            return &picture;
    }
    return nullptr;
}

bool exists(const QString& path)
{
    return builtIn(path) || QFile::exists(path);
}

QPixmap decode(const QString& path)
{
    // Read as the format its name gives: left to guess, Qt would load every
    // image format plugin on the system to ask it.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    // The reader gives a file named name@2x.png a device pixel ratio of 2.
    return QPixmap::fromImage(reader.read());
}

QPixmap read(const QString& path)
{
    // Windows are built again at every opening: make each picture once.
    const QString key = QStringLiteral("wyrmhold:") + path;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    if (const ArtworkPixels::Picture* picture = builtIn(path)) {
        // The program's own artwork was decoded when it was built: the image
        // stands on the pixels in place, and no decoder runs before the menu's first paint.
        QImage image(reinterpret_cast<const uchar*>(picture->pixels), picture->width, picture->height,
                     picture->width * 4, picture->format);
        if (picture->iccProfile)
            image.setColorSpace(QColorSpace::fromIccProfile(
                QByteArray::fromRawData(reinterpret_cast<const char*>(picture->iccProfile), picture->iccProfileSize)));
        pixmap = QPixmap::fromImage(std::move(image));
        pixmap.setDevicePixelRatio(picture->devicePixelRatio);
    } else {
        pixmap = decode(path);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
} // namespace

QPixmap Artwork::picture(const QString& path)
{
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        const QString large = doubleSize(path);
        if (exists(large))
            return read(large);
    }
    return read(path);
}

QCursor Artwork::swordCursor()
{
    // Every window takes this pointer; building a pointer from a picture
    // derives its mask each time, so build it once and share it.
    static const QCursor sword(picture(QStringLiteral(":/wyrmhold/cursor-sword.png")), 0, 0);
    return sword;
}

QIcon Artwork::icon(const QString& path)
{
    // Built from the cached pictures, so a window's icon is decoded once.
    QIcon icon;
    icon.addPixmap(read(path));
    if (const QString large = doubleSize(path); exists(large))
        icon.addPixmap(read(large));
    return icon;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Artwork.h"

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

QPixmap read(const QString& path)
{
    // Windows are built again at every opening: decode each picture once.
    const QString key = QStringLiteral("wyrmhold:") + path;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Read as the format its name gives: left to guess, Qt would load every
    // image format plugin on the system to ask it, the first time, which
    // costs the menu milliseconds before its first paint.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    // The reader gives a file named name@2x.png a device pixel ratio of 2.
    pixmap = QPixmap::fromImage(reader.read());
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
} // namespace

QPixmap Artwork::picture(const QString& path)
{
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        const QString large = doubleSize(path);
        if (QFile::exists(large))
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
    if (const QString large = doubleSize(path); QFile::exists(large))
        icon.addPixmap(read(large));
    return icon;
}

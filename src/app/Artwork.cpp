// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Artwork.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>

QPixmap Artwork::picture(const QString& path)
{
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        QString large = path;
        const qsizetype dot = large.lastIndexOf(QLatin1Char('.'));
        large.insert(dot < 0 ? large.size() : dot, QStringLiteral("@2x"));
        // QImageReader gives a file named name@2x.png a device pixel ratio of 2.
        if (QFile::exists(large))
            return QPixmap(large);
    }
    return QPixmap(path);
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
    // A window's icon is decoded at its first loading only, not at every one.
    static QHash<QString, QIcon> decoded;
    auto found = decoded.constFind(path);
    if (found == decoded.constEnd())
        found = decoded.insert(path, QIcon(path));
    return *found;
}

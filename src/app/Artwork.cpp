#include "app/Artwork.h"

#include <QFile>
#include <QGuiApplication>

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
    static const QPixmap sword = picture(QStringLiteral(":/wyrmhold/cursor-sword.png"));
    return QCursor(sword, 0, 0);
}

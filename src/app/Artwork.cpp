#include "app/Artwork.h"

QCursor Artwork::swordCursor()
{
    static const QPixmap picture(QStringLiteral(":/wyrmhold/cursor-sword.png"));
    return QCursor(picture, 0, 0);
}

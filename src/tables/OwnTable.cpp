// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/OwnTable.h"

#include <QUuid>

namespace Tables {
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
} // namespace Tables

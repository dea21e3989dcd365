// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notation/NotationRoll.h"

#include <QList>
#include <QTest>

/// Faces for Notation::roll(expression, draw): the ones given, in order; it
/// records how many faces each draw was asked for.
class ScriptedFaces
{
public:
    explicit ScriptedFaces(QList<int> faces) : m_faces(std::move(faces)) {}

    Notation::Draw draw()
    {
        return [this](int count) {
            m_counts << count;
            if (m_next >= m_faces.size()) {
                QTest::qFail("ScriptedFaces ran out of faces", __FILE__, __LINE__);
                return 1;
            }
            const int face = m_faces.at(m_next++);
            if (face < 1 || face > count)
                QTest::qFail("a scripted face beyond the die", __FILE__, __LINE__);
            return face;
        };
    }

    /// How many faces each draw was asked for, in order.
    QList<int> counts() const { return m_counts; }
    qsizetype remaining() const { return m_faces.size() - m_next; }

private:
    QList<int> m_faces;
    qsizetype m_next = 0;
    QList<int> m_counts;
};

/// The source value whose 24-bit draw lands in the middle of `face`'s run of
/// 2^24 / sides values (see Notation::uniformDraw).
inline float valueForFace(int sides, int face)
{
    const int run = (1 << 24) / sides;
    return static_cast<float>((face - 1) * run + run / 2) / 16777216.0f;
}

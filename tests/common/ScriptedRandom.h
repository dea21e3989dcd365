// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/RandomSource.h"

#include <QList>
#include <QTest>

/// A random source for tests: returns the values it was given, in order,
/// and counts draws and reseeds. Installs itself while it lives.
class ScriptedRandom final : public RandomSource
{
public:
    explicit ScriptedRandom(QList<float> values = {}) : m_values(std::move(values)) { setRandomSource(this); }
    ~ScriptedRandom() override { setRandomSource(nullptr); }

    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    /// Values still to come, after those already given.
    void append(std::initializer_list<float> values) { m_values.append(values); }
    void append(const QList<float>& values) { m_values.append(values); }

    /// When the script runs out, every further draw returns `value`.
    void setFallback(float value) { m_fallback = value; }

    float next() override
    {
        ++m_draws;
        if (m_next < m_values.size())
            return m_values.at(m_next++);
        if (m_fallback >= 0)
            return m_fallback;
        QTest::qFail("ScriptedRandom ran out of values", __FILE__, __LINE__);
        return 0.0f;
    }

    void reseed() override
    {
        ++m_reseeds;
        m_reseedAtDraw.append(m_draws);
    }

    int draws() const { return m_draws; }
    int reseeds() const { return m_reseeds; }
    /// How many draws had been made at each reseed.
    QList<int> reseedAtDraw() const { return m_reseedAtDraw; }
    qsizetype remaining() const { return m_values.size() - m_next; }

private:
    QList<float> m_values;
    qsizetype m_next = 0;
    float m_fallback = -1.0f;
    int m_draws = 0;
    int m_reseeds = 0;
    QList<int> m_reseedAtDraw;
};

/// The value that makes FlooredRoll(n, b) give `result`, in the middle of its slot.
inline float drawForFloored(int n, int b, int result)
{
    return (static_cast<float>(result - b) + 0.5f) / static_cast<float>(n);
}

/// Draws that make FlooredRoll(100, 1) give each of `rolls`.
inline QList<float> d100(std::initializer_list<int> rolls)
{
    QList<float> draws;
    for (const int roll : rolls)
        draws << drawForFloored(100, 1, roll);
    return draws;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class QIODevice;
class SvgPaintEngine;

/// A paint device that writes what is painted on it as an SVG drawing of
/// `size` CSS pixels: filled rectangles, lines and text, each with the
/// painter's transformation and colours. Text is escaped for XML. Enough for
/// charts; images, paths and gradients are left out. Written when the painter ends.
class SvgWriter : public QPaintDevice
{
public:
    SvgWriter(QIODevice* device, const QSize& size, const QString& title = {}, const QString& description = {});
    ~SvgWriter() override;
    SvgWriter(const SvgWriter&) = delete;
    SvgWriter& operator=(const SvgWriter&) = delete;

    QPaintEngine* paintEngine() const override;

    /// `text` with the characters XML gives a meaning to escaped, and those it
    /// does not allow at all left out.
    static QString escaped(const QString& text);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<SvgPaintEngine> m_engine;
    QSize m_size;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/StatsChart.h"

#include "stats/SvgWriter.h"

#include "app/Palette.h"

#include <QFontMetrics>
#include <QIODevice>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// 1, 2 or 5 times a power of ten: the step of the count axis for about `ticks` lines.
double niceStep(double top, int ticks)
{
    // A step below 1 would label fractions of a result, so it stops at 1, which also keeps log10
    // from going negative. For a top of 37 and 5 ticks, raw is 7.4 and magnitude 1, so 1, 2 and 5
    // are too small and the step is 10.
    const double raw = std::max(top / ticks, 1.0);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (raw <= factor * magnitude)
            return factor * magnitude;
    // Reached only if rounding in log10 or pow leaves raw just above ten times the magnitude.
    return 10.0 * magnitude;
}

QColor dim(const QColor& colour)
{
    QColor c = colour;
    c.setAlpha(90);
    return c;
}
} // namespace

// Measures the text first, since the label sizes fix the margins and the margins fix the scale. It
// then paints back to front: grid, bars, expected marks, axes, labels and legend. The observed
// counts are read by the index of the distribution, so they need at least as many entries.
void paintStatsChart(QPainter& painter, const QRect& area, const ResultGroup& group, const QFont& font)
{
    painter.save();
    painter.fillRect(area, WyrmholdPalette::black());
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int line = metrics.height();
    const qsizetype bins = group.distribution.size();

    // Starting at 1 keeps the divisions by top valid for a group with no bins or no counts.
    double top = 1;
    for (qsizetype k = 0; k < bins; ++k)
        top = std::max({top, static_cast<double>(group.observed[k]), group.expected(k)});
    const double step = niceStep(top, 5);
    // Rounds the axis up to a whole number of steps, so that the highest grid line is the top of
    // the plot: 37 with step 10 becomes 40.
    top = std::ceil(top / step) * step;

    // Room for the count labels on the left, the legend on top, the value labels and axis title below.
    const QString topLabel = QLocale().toString(top, 'f', 0);
    // One line height for the upright axis title, then the widest count label, then 10 pixels of
    // air.
    const int left = area.left() + line + metrics.horizontalAdvance(topLabel) + 10;
    const int right = area.right() - 10;
    const int plotWidth = std::max(1, right - left);
    const double slot = bins > 0 ? static_cast<double>(plotWidth) / static_cast<double>(bins) : plotWidth;

    int widest = 0;
    for (const auto& outcome : group.distribution)
        widest = std::max(widest, metrics.horizontalAdvance(outcome.label));
    // Names that do not fit stand upright; numbers stay level, every k-th where they crowd.
    const bool named = std::any_of(group.distribution.begin(), group.distribution.end(),
                                   [](const auto& outcome) { return outcome.label != QString::number(outcome.value); });
    const bool upright = named && widest + 4 > slot;
    const int labelSpan = upright ? line : widest + 8;
    // Number of slots one label needs. Level labels 14 wide span 22, so slots of 6 give 3.67,
    // rounded up to every fourth label.
    const int every = std::max(1, static_cast<int>(std::ceil(labelSpan / std::max(slot, 1e-9))));
    // Upright names may take at most a third of the height; longer ones are elided when drawn.
    const int labelHeight = upright ? std::min(widest, area.height() / 3) : line;
    const int plotTop = area.top() + line + 8;
    const int plotBottom = area.bottom() - (labelHeight + line + 12);
    const int plotHeight = std::max(1, plotBottom - plotTop);
    // Screen y grows downwards, so count 0 lies on plotBottom and top on plotTop. With top 40 and
    // a plot 200 high, a count of 10 is 50 pixels above the axis.
    const auto yFor = [&](double count) {
        return plotBottom - static_cast<int>(std::lround(count / top * plotHeight));
    };

    // Grid and count labels.
    painter.setPen(dim(WyrmholdPalette::yellow()));
    // The half step of slack keeps the top line even if the repeated addition drifts a little.
    for (double v = 0; v <= top + step / 2; v += step)
        painter.drawLine(left, yFor(v), right, yFor(v));
    painter.setPen(WyrmholdPalette::yellow());
    for (double v = 0; v <= top + step / 2; v += step) {
        const QRect box(area.left() + line, yFor(v) - line / 2, left - area.left() - line - 6, line);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QLocale().toString(v, 'f', 0));
    }

    // Bars, then the expected marks over them, on whole pixels.
    const auto xFor = [&](qsizetype k) { return left + static_cast<int>(std::lround(static_cast<double>(k) * slot)); };
    // Slots under 6 pixels get no gap, as it would eat too much of the bar. A slot of 30 gives 5
    // on either side.
    const int gap = slot >= 6 ? std::max(1, static_cast<int>(slot / 6)) : 0;
    for (qsizetype k = 0; k < bins; ++k) {
        const int x0 = xFor(k) + gap;
        // Both edges come from rounding k times slot, so errors do not add up along the axis; a
        // bar is at least one pixel wide.
        const int x1 = std::max(x0 + 1, xFor(k + 1) - gap);
        const int y = yFor(static_cast<double>(group.observed[k]));
        // A QRect built from two points includes both, hence the minus ones. A bar without height
        // is skipped, as its corners would be the wrong way round.
        if (y < plotBottom)
            painter.fillRect(QRect(QPoint(x0, y), QPoint(x1 - 1, plotBottom - 1)), WyrmholdPalette::red());
    }
    const int mark = std::max(2, line / 6);
    for (qsizetype k = 0; k < bins; ++k) {
        // Half the gap makes the mark a little wider than its bar, so it stays visible on both
        // sides.
        const int x0 = xFor(k) + gap / 2;
        const int x1 = std::max(x0 + 1, xFor(k + 1) - gap / 2);
        const int y = yFor(group.expected(k));
        painter.fillRect(QRect(x0, y - mark / 2, x1 - x0, mark), WyrmholdPalette::white());
    }

    // Axes.
    painter.fillRect(QRect(left - 1, plotTop, 1, plotBottom - plotTop + 1), WyrmholdPalette::yellow());
    painter.fillRect(QRect(left - 1, plotBottom, right - left + 1, 1), WyrmholdPalette::yellow());

    // Value labels.
    painter.setPen(WyrmholdPalette::yellow());
    for (qsizetype k = 0; k < bins; k += every) {
        const QString& label = group.distribution[k].label;
        const int centre = (xFor(k) + xFor(k + 1)) / 2;
        if (upright) {
            // After the quarter turn the text runs down and its line height extends to the left,
            // so the origin sits about half a line right of the centre.
            painter.save();
            painter.translate(centre + line / 2 - 2, plotBottom + 4);
            painter.rotate(90);
            painter.drawText(QRect(0, 0, labelHeight, line), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(label, Qt::ElideRight, labelHeight));
            painter.restore();
        } else {
            painter.drawText(QRect(centre - labelSpan / 2, plotBottom + 4, labelSpan, line), Qt::AlignCenter, label);
        }
    }

    // Axis titles and the legend.
    painter.drawText(QRect(left, area.bottom() - line - 2, plotWidth, line), Qt::AlignCenter, group.axis);
    painter.save();
    // Turned the other way, the title reads upwards and fills the strip one line wide that the
    // left margin reserved.
    painter.translate(area.left(), (plotTop + plotBottom) / 2);
    painter.rotate(-90);
    painter.drawText(QRect(-plotHeight / 2, 0, plotHeight, line), Qt::AlignCenter, QStringLiteral("Results"));
    painter.restore();

    const QString rolled = QStringLiteral("rolled");
    const QString expected = QStringLiteral("expected");
    const int swatch = line * 2 / 3;
    // The legend is laid out from the right edge leftwards, so "expected" is placed before
    // "rolled".
    int x = right - metrics.horizontalAdvance(expected) - swatch - 6;
    painter.fillRect(QRect(x, area.top() + 4 + line / 2 - mark / 2, swatch, mark), WyrmholdPalette::white());
    painter.drawText(QPoint(x + swatch + 4, area.top() + 4 + metrics.ascent()), expected);
    x -= metrics.horizontalAdvance(rolled) + swatch + 18;
    painter.fillRect(QRect(x, area.top() + 4 + (line - swatch) / 2, swatch, swatch), WyrmholdPalette::red());
    painter.drawText(QPoint(x + swatch + 4, area.top() + 4 + metrics.ascent()), rolled);
    painter.restore();
}

QImage statsChartImage(const ResultGroup& group, const QSize& size, qreal devicePixelRatio, const QFont& font)
{
    // The pixel buffer starts out undefined; paintStatsChart fills the whole area first. A size of
    // 800 by 500 at ratio 2 gives 1600 by 1000 pixels, still painted in 800 by 500 coordinates.
    QImage image(size * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    paintStatsChart(painter, QRect(QPoint(), size), group, font);
    return image;
}

bool writeStatsChartSvg(QIODevice& device, const ResultGroup& group, const QSize& size, const QFont& font)
{
    // Our own writer, not Qt Svg: the chart is rectangles, lines and text, and
    // the program starts without loading a library it needs only here.
    SvgWriter svg(&device, size, group.title, figureLines(group).join(QLatin1Char('\n')));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    paintStatsChart(painter, QRect(QPoint(), size), group, font);
    // Ended by hand because the engine writes the drawing only now, and this result is the only
    // sign of a failed write.
    return painter.end();
}

StatsChart::StatsChart(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent must cover all of the exposed area in both
    // of its branches.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// Keeps a bare pointer that is read again at each repaint, so the group must outlive its display
// or be replaced here first.
void StatsChart::setGroup(const ResultGroup* group)
{
    m_group = group;
    update();
}

QSize StatsChart::sizeHint() const
{
    return {560, 300};
}

QSize StatsChart::minimumSizeHint() const
{
    return {240, 160};
}

void StatsChart::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_group) {
        painter.fillRect(event->rect(), WyrmholdPalette::black());
        return;
    }
    // Lays out over the full widget even for a partial repaint, since the scale depends on the
    // whole size; Qt clips to the exposed part.
    paintStatsChart(painter, rect(), *m_group, font());
}

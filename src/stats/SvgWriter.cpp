// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/SvgWriter.h"

#include <QIODevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <QTransform>

namespace {
// Lengths as short decimal texts, in the C locale whatever the user's.
QString num(qreal value)
{
    // Turns minus zero and tiny rounding remains, such as 6e-17 from a rotation, into a plain 0.
    if (std::abs(value) < 1e-9)
        value = 0;
    return QString::number(value, 'g', 10);
}

// Builds the attributes for `what`, "fill" or "stroke", with a leading space so that they can be
// appended to an open tag. The hex name carries no alpha, so a translucent colour gets a separate
// opacity attribute: alpha 90 becomes about 0.353.
QString colourAttributes(const char* what, const QColor& colour)
{
    QString text = QStringLiteral(" %1=\"%2\"").arg(QLatin1String(what), colour.name(QColor::HexRgb));
    if (colour.alpha() < 255)
        text += QStringLiteral(" %1-opacity=\"%2\"").arg(QLatin1String(what), num(colour.alphaF()));
    return text;
}

// QTransform's members in this order match SVG's matrix(a b c d e f). Moving to (100, 50) and then
// rotating by 90 degrees gives matrix(0 1 -1 0 100 50).
QString transformAttribute(const QTransform& t)
{
    if (t.isIdentity())
        return {};
    if (t.type() == QTransform::TxTranslate)
        return QStringLiteral(" transform=\"translate(%1 %2)\"").arg(num(t.dx()), num(t.dy()));
    return QStringLiteral(" transform=\"matrix(%1 %2 %3 %4 %5 %6)\"")
        .arg(num(t.m11()), num(t.m12()), num(t.m21()), num(t.m22()), num(t.dx()), num(t.dy()));
}
} // namespace

// Collects the drawing as SVG elements in m_body and sends nothing to the device before end().
// QPainter reports pen, brush, font and transformation through updateState, and the draw calls
// that follow read the stored copies. Coordinates are written as painted, with the transformation
// as an attribute of each element.
class SvgPaintEngine : public QPaintEngine
{
public:
    // QPainter emulates or refuses the features taken out here. Primitive transformation stays
    // claimed, so coordinates arrive untransformed. The device is not owned and must outlive the
    // painting.
    SvgPaintEngine(QIODevice* device, const QSize& size, QString title, QString description)
        : QPaintEngine(QPaintEngine::AllFeatures & ~(QPaintEngine::PatternBrush | QPaintEngine::PerspectiveTransform |
                                                     QPaintEngine::ConicalGradientFill | QPaintEngine::PorterDuff)),
          m_device(device), m_size(size), m_title(std::move(title)), m_description(std::move(description))
    {
    }

    // Dropping the old body lets the same engine be painted on again. Returning false makes
    // QPainter::begin fail, which is how an unwritable device is noticed.
    bool begin(QPaintDevice*) override
    {
        m_body.clear();
        return m_device && m_device->isWritable();
    }

    bool end() override
    {
        // Width and height also form the viewBox, so one painter unit is one CSS pixel.
        QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1\" "
                                     "height=\"%2\" viewBox=\"0 0 %1 %2\">\n")
                          .arg(m_size.width())
                          .arg(m_size.height());
        if (!m_title.isEmpty())
            svg += QStringLiteral("<title>%1</title>\n").arg(SvgWriter::escaped(m_title));
        if (!m_description.isEmpty())
            svg += QStringLiteral("<desc>%1</desc>\n").arg(SvgWriter::escaped(m_description));
        // The body goes in as it is: its texts were escaped when they were added, and escaping
        // again would spoil the tags.
        svg += m_body;
        svg += QStringLiteral("</svg>\n");
        const QByteArray bytes = svg.toUtf8();
        // A short write and the -1 of an error both differ from the size, so both report failure.
        return m_device->write(bytes) == bytes.size();
    }

    void updateState(const QPaintEngineState& state) override
    {
        // Only the parts flagged dirty are taken over; the others keep the value from an earlier
        // call.
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyFont)
            m_font = state.font();
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int k = 0; k < count; ++k) {
            const QRectF& r = rects[k];
            m_body += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                          .arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()));
            // SVG fills with black when no fill is given, so an absent brush has to be written out
            // as "none". An absent stroke needs nothing, since none is SVG's default.
            m_body += m_brush.style() == Qt::NoBrush ? QStringLiteral(" fill=\"none\"")
                                                     : colourAttributes("fill", m_brush.color());
            m_body += strokeAttributes() + transformAttribute(m_transform) + QStringLiteral("/>\n");
        }
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int k = 0; k < count; ++k) {
            // The conversion takes the QRect's width and height, not its inclusive corners: from
            // (2, 3) to (5, 9) gives 4 by 7.
            const QRectF r(rects[k]);
            drawRects(&r, 1);
        }
    }

    void drawLines(const QLineF* lines, int count) override
    {
        // A line has no fill, so without a pen there is nothing to see.
        if (m_pen.style() == Qt::NoPen)
            return;
        for (int k = 0; k < count; ++k) {
            const QLineF& l = lines[k];
            m_body += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"")
                          .arg(num(l.x1()), num(l.y1()), num(l.x2()), num(l.y2()));
            m_body += strokeAttributes() + transformAttribute(m_transform) + QStringLiteral("/>\n");
        }
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int k = 0; k < count; ++k) {
            const QLineF l(lines[k]);
            drawLines(&l, 1);
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFont font = item.font();
        // pixelSize() is -1 for a font set in points. Those are converted at the 96 dpi that
        // SvgWriter::metric reports: 9 points become 12 pixels.
        const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
        m_body += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"%3\" font-size=\"%4\"")
                      .arg(num(p.x()), num(p.y()), SvgWriter::escaped(font.family()), num(pixels));
        if (font.bold())
            m_body += QStringLiteral(" font-weight=\"bold\"");
        if (font.italic())
            m_body += QStringLiteral(" font-style=\"italic\"");
        // Qt draws text in the pen's colour, whereas SVG colours glyphs by their fill.
        m_body += colourAttributes("fill", m_pen.color()) + transformAttribute(m_transform);
        // Without xml:space, a viewer may collapse runs of spaces.
        m_body += QStringLiteral(" xml:space=\"preserve\">%1</text>\n").arg(SvgWriter::escaped(item.text()));
    }

    void drawPath(const QPainterPath& path) override
    {
        QString d;
        for (int k = 0; k < path.elementCount(); ++k) {
            const QPainterPath::Element e = path.elementAt(k);
            switch (e.type) {
            case QPainterPath::MoveToElement:
                d += QStringLiteral("M%1 %2 ").arg(num(e.x), num(e.y));
                break;
            case QPainterPath::LineToElement:
                d += QStringLiteral("L%1 %2 ").arg(num(e.x), num(e.y));
                break;
            // Qt stores a cubic curve as three elements: this one holds the first control point,
            // and the two data elements after it hold the second control point and the end.
            // Together they form one C command with three pairs.
            case QPainterPath::CurveToElement:
                d += QStringLiteral("C%1 %2 ").arg(num(e.x), num(e.y));
                break;
            case QPainterPath::CurveToDataElement:
                d += QStringLiteral("%1 %2 ").arg(num(e.x), num(e.y));
                break;
            }
        }
        m_body += QStringLiteral("<path d=\"%1\"").arg(d.trimmed());
        m_body += m_brush.style() == Qt::NoBrush ? QStringLiteral(" fill=\"none\"")
                                                 : colourAttributes("fill", m_brush.color());
        // SVG's default is the nonzero rule, Qt's winding fill, so only even-odd is named.
        if (path.fillRule() == Qt::OddEvenFill)
            m_body += QStringLiteral(" fill-rule=\"evenodd\"");
        m_body += strokeAttributes() + transformAttribute(m_transform) + QStringLiteral("/>\n");
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // The path starts from points[0], so at least one point is needed.
        if (count < 1)
            return;
        QPainterPath path(points[0]);
        for (int k = 1; k < count; ++k)
            path.lineTo(points[k]);
        if (mode != PolylineMode)
            path.closeSubpath();
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        const QBrush brush = m_brush;
        // A polyline is open and must not be filled. drawPath reads m_brush, so the brush is
        // swapped for the call and put back afterwards, as updateState would not send it again
        // unchanged.
        if (mode == PolylineMode)
            m_brush = Qt::NoBrush;
        drawPath(path);
        m_brush = brush;
    }

    // What a chart does not draw.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    Type type() const override { return QPaintEngine::User; }

private:
    QString strokeAttributes() const
    {
        if (m_pen.style() == Qt::NoPen)
            return {};
        // Width 0 is Qt's cosmetic pen, drawn one pixel wide; in SVG a zero width would hide the
        // stroke.
        return colourAttributes("stroke", m_pen.color()) +
               QStringLiteral(" stroke-width=\"%1\"").arg(num(m_pen.widthF() > 0 ? m_pen.widthF() : 1.0));
    }

    QIODevice* m_device;
    QSize m_size;
    QString m_title;
    QString m_description;
    QString m_body;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
};

SvgWriter::SvgWriter(QIODevice* device, const QSize& size, const QString& title, const QString& description)
    : m_engine(std::make_unique<SvgPaintEngine>(device, size, title, description)), m_size(size)
{
}

// Defined here because unique_ptr needs the complete SvgPaintEngine to delete it, and the header
// only declares that class.
SvgWriter::~SvgWriter() = default;

QPaintEngine* SvgWriter::paintEngine() const
{
    return m_engine.get();
}

int SvgWriter::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // 96 pixels make an inch of 25.4 mm, so a width of 800 gives 212 mm.
        return qRound(m_size.width() * 25.4 / 96);
    case PdmHeightMM:
        return qRound(m_size.height() * 25.4 / 96);
    case PdmNumColors:
        return 0xffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt reads this metric as a fixed-point number, in which the scale itself stands for a
        // ratio of 1.
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}

// Serves element text and quoted attribute values alike, which is why both kinds of quote are
// replaced. One pass over the input means that the ampersands it adds are not escaped again: a<b
// becomes a&lt;b.
QString SvgWriter::escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&apos;");
            break;
        default:
            // XML 1.0 allows tab, line feed and carriage return of the control characters, and no
            // non-characters U+FFFE and U+FFFF.
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) ||
                c.unicode() == 0xfffe || c.unicode() == 0xffff)
                break;
            // Reached only by allowed characters, as the break above leaves the switch before the
            // append. Surrogate pairs pass through as their two units.
            out += c;
        }
    }
    return out;
}

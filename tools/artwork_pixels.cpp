// SPDX-License-Identifier: GPL-3.0-or-later
// A build step: decodes the program's PNG artwork once, at build time, into a
// C++ source of ready pixels. The program then draws its pictures without a
// decoder, which the main menu's first paint would otherwise wait for.
//
// Usage: artwork_pixels OUTPUT.cpp RESOURCE_PREFIX PICTURE.png...
// Each picture is known to the program by RESOURCE_PREFIX + its file name.
#include <QByteArray>
#include <QByteArrayList>
#include <QColorSpace>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>

#include <cstdio>

namespace {
const char* formatName(QImage::Format format)
{
    return format == QImage::Format_RGB32 ? "QImage::Format_RGB32" : "QImage::Format_ARGB32_Premultiplied";
}

QByteArray cArray(const QByteArray& bytes)
{
    QByteArray text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0)
            text += "\n   ";
        text += " " + QByteArray::number(static_cast<uchar>(bytes[i])) + ",";
    }
    return text;
}

// The colour space a picture was decoded with (its ICC profile), each distinct
// one written once; "nullptr, 0" for a picture without one.
QByteArray profileOf(const QImage& image, QByteArray& arrays, QByteArrayList& profiles)
{
    if (!image.colorSpace().isValid())
        return "nullptr, 0";
    const QByteArray profile = image.colorSpace().iccProfile();
    qsizetype index = profiles.indexOf(profile);
    if (index < 0) {
        index = profiles.size();
        profiles << profile;
        arrays += "const unsigned char kProfile" + QByteArray::number(index) + "[] = {" + cArray(profile) + "\n};\n\n";
    }
    return "kProfile" + QByteArray::number(index) + ", " + QByteArray::number(profile.size());
}

bool appendPicture(QByteArray& arrays, QByteArray& table, QByteArrayList& profiles, int index, const QString& path,
                   const QString& prefix)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "artwork_pixels: %s: %s\n", qPrintable(path), qPrintable(reader.errorString()));
        return false;
    }
    // The formats a raster pixmap keeps: opaque pictures as RGB32, the rest premultiplied.
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    image.convertTo(format);

    const QByteArray name = "kPixels" + QByteArray::number(index);
    arrays += "const quint32 " + name + "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((y * image.width() + x) % 8 == 0)
                arrays += "\n   ";
            arrays += " 0x" + QByteArray::number(line[x], 16).rightJustified(8, '0') + "u,";
        }
    }
    arrays += "\n};\n\n";

    const QByteArray profile = profileOf(image, arrays, profiles);
    const QByteArray resource = (prefix + QFileInfo(path).fileName()).toUtf8();
    table += "    {\"" + resource + "\", " + QByteArray::number(image.width()) + ", " +
             QByteArray::number(image.height()) + ", " + QByteArray::number(image.devicePixelRatio()) + ", " +
             formatName(format) + ", " + name + ", " + profile + "},\n";
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: artwork_pixels OUTPUT.cpp RESOURCE_PREFIX PICTURE.png...\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    QByteArray arrays;
    QByteArray table;
    QByteArrayList profiles;
    for (int i = 3; i < argc; ++i) {
        if (!appendPicture(arrays, table, profiles, i - 3, QString::fromLocal8Bit(argv[i]), prefix))
            return 1;
    }

    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "artwork_pixels: %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    out.write("// Made by tools/artwork_pixels from assets/*.png at build time; not to be edited.\n"
              "#include \"app/ArtworkPixels.h\"\n\n"
              "namespace {\n");
    out.write(arrays);
    out.write("const ArtworkPixels::Picture kPictures[] = {\n");
    out.write(table);
    out.write("};\n} // namespace\n\n"
              "std::span<const ArtworkPixels::Picture> ArtworkPixels::pictures()\n"
              "{\n"
              "    return kPictures;\n"
              "}\n");
    if (!out.commit()) {
        std::fprintf(stderr, "artwork_pixels: %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}

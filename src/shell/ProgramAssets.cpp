/*
 * Draws the device pictures and the busy animation in code and writes into a folder only those
 * files that are not there yet. WriteMissing takes each name from DevicePictures, gets its label
 * from PictureLabel by base name and draws it with DevicePicture; the animation is an eight-frame
 * GIF built by BusyGif. Existing files are never overwritten, and only the paths written
 * successfully are returned.
 */
#include "shell/ProgramAssets.h"

#include "platform/GifWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

namespace ProgramAssets {

QStringList DevicePictures()
{
    return {QStringLiteral("Moss.jpg"),  QStringLiteral("Fern.jpg"),  QStringLiteral("Gorse.jpg"),
            QStringLiteral("Reed.jpg"),  QStringLiteral("Sedge.jpg"), QStringLiteral("Thorn.jpg")};
}

// The model a picture shows, as the series chooser and the main window name it:
// the chooser shows Moss.jpg above "T-Sedge시리즈", Fern.jpg above "T-Reed시리즈",
// Gorse.jpg above "T-Rush시리즈" and Thorn.jpg above the RFID choice.
QString PictureLabel(const QString& baseName)
{
    // Any base name not listed here, Thorn included, gives "RFID".
    if (baseName == QLatin1String("Moss") || baseName == QLatin1String("Sedge"))
        return QStringLiteral("T-Sedge");
    if (baseName == QLatin1String("Fern") || baseName == QLatin1String("Reed"))
        return QStringLiteral("T-Reed");
    if (baseName == QLatin1String("Gorse"))
        return QStringLiteral("T-Rush");
    return QStringLiteral("RFID");
}

QImage DevicePicture(const QString& label)
{
    // Every picture is 800x600 and drawn at fixed coordinates, with the reader centred on x = 400.
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, image.height());
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    gradient.setColorAt(1, QColor(0xdd, 0xe8, 0xf3));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    // A hand-held reader, drawn plainly.
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 4));
    painter.setBrush(QColor(0x3a, 0x3a, 0x3a));
    painter.drawRoundedRect(QRectF(330, 140, 140, 300), 30, 30);
    painter.setBrush(QColor(0x9c, 0xd3, 0x8f));
    painter.drawRect(QRectF(355, 180, 90, 60));
    painter.setBrush(QColor(0xc0, 0xc0, 0xc0));
    painter.drawEllipse(QPointF(400, 380), 32, 32);
    QFont font = painter.font();
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The label is centred in an 80-pixel band starting at y = 470, below the reader.
    painter.drawText(QRectF(0, 470, image.width(), 80), Qt::AlignCenter, label);
    return image;
}

namespace {

QByteArray BusyGif()
{
    const QList<QRgb> palette = {qRgb(255, 255, 255), qRgb(0x1f, 0x4e, 0x79), qRgb(0x8f, 0xaa, 0xc8),
                                 qRgb(0xd0, 0xdc, 0xe8)};
    QList<QImage> frames;
    // steps is both the frame count and the number of dots on the ring.
    const int steps = 8;
    for (int frame = 0; frame < steps; ++frame) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(palette[0]);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        for (int dot = 0; dot < steps; ++dot) {
            const double angle = 2 * M_PI * dot / steps;
            // age counts how many frames ago a dot led. At frame 2: dot 2 has age 0 (darkest),
            // dots 1 and 0 have ages 1 and 2 (middle colour), the rest the palest, so the lead
            // advances one dot per frame.
            const int age = (frame - dot + steps) % steps;
            painter.setBrush(QColor(palette[age == 0 ? 1 : age < 3 ? 2 : 3]));
            // Dots of radius 6 on a ring of radius 22 round (32, 32) reach at most 60 pixels,
            // inside the 64-pixel frame.
            painter.drawEllipse(QPointF(32 + 22 * qCos(angle), 32 + 22 * qSin(angle)), 6, 6);
        }
        frames << image;
    }
    return platform::EncodeAnimatedGif(frames, palette, 10);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written; a short write counts as a
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

QStringList WriteMissing(const QString& folder)
{
    // The result of mkpath is not checked; a folder that cannot be made shows up as failed saves.
    QDir().mkpath(folder);
    const QDir dir(folder);
    QStringList written;
    for (const QString& name : DevicePictures()) {
        const QString path = dir.filePath(name);
        // Any file already present is kept, whatever it holds.
        if (QFileInfo::exists(path))
            continue;
        const QString label = PictureLabel(QFileInfo(name).baseName());
        if (DevicePicture(label).save(path, "JPG"))
            written << path;
    }
    const QString gif = dir.filePath(BusyAnimation);
    // The existence check comes first, so the GIF is only built when it is missing.
    if (!QFileInfo::exists(gif) && WriteFile(gif, BusyGif()))
        written << gif;
    return written;
}

} // namespace ProgramAssets

#pragma once

#include "program/ProgramState.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A program folder with checkpoints, tour records and small map pictures.
struct MapFixture {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();

    explicit MapFixture(const QString& series = QStringLiteral("0"), const QString& role = QStringLiteral("최고관리자"))
    {
        program::Program().CurrentSeries = series;
        program::Program().UserRole = role;
    }

    // A checkpoint as registration leaves it (dwz "0", no position) unless
    // a map path or a position is given.
    QVariant Checkpoint(const QString& place, const QVariant& dwz = {}, const QVariant& x = {}, const QVariant& y = {},
                        const QString& series = QStringLiteral("0"))
    {
        if (dwz.isValid())
            db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, x, y, dwz, sblb) VALUES ('00001234', ?, ?, ?, ?, ?)"),
                     {place, x, y, dwz, series});
        else
            db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, x, y, sblb) VALUES ('00001234', ?, ?, ?, ?)"),
                     {place, x, y, series});
        return db->lastInsertId();
    }

    QString MapOf(const QVariant& id) { return db->scalar(QStringLiteral("SELECT dwz FROM gtnhdd WHERE id = ?"), {id}).toString(); }
    QPoint PlaceOf(const QVariant& id)
    {
        platform::Statement st = db->prepare(QStringLiteral("SELECT x, y FROM gtnhdd WHERE id = ?"));
        st.bind(1, id);
        return st.step() ? QPoint(st.value(0).toInt(), st.value(1).toInt()) : QPoint(-1, -1);
    }

    void Record(const QString& card, const QString& place, const QString& time, const QString& series = QStringLiteral("0"))
    {
        db->exec(QStringLiteral("INSERT INTO gtmain (nh, ry, dd, xjsj, bhsx, sj, sblb) VALUES (?, ' 김 ', ?, ?, '본관', '없음', ?)"),
                 {card, place, time, series});
    }

    // A small one-colour picture in the program folder; format "JPG" or "BMP".
    QString Picture(const QString& name, const QColor& colour, const char* format = "JPG")
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(env.programFolder()).filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    // A small JPEG whose header claims 60,000 × 60,000 pixels: a few hundred
    // bytes that would take minutes and gigabytes to decode.
    QString HugeHeaderJpeg(const QString& name)
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "JPG"));
        const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2)); // baseline frame: length, precision, height, width
        EXPECT_GT(frame, 0);
        bytes.replace(frame + 5, 4, QByteArray("\xEA\x60\xEA\x60", 4));
        return File(name, bytes);
    }

    // A file in the program folder with these bytes.
    QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(env.programFolder()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

// The colour the box shows at a point given in twips from its drawing area.
inline QColor DrawnAt(QWidget& box, const QRect& drawingArea, const QPoint& twips)
{
    const QImage image = box.grab().toImage();
    const QPointF pixel = (QPointF(drawingArea.topLeft()) + QPointF(twips) / 15) * image.devicePixelRatio();
    return image.pixelColor(pixel.toPoint());
}

// Colours as a JPEG keeps them: within a few steps.
inline bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

inline const QColor MarkerColour(255, 255, 128);

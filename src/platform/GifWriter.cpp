/*
 * Builds a looping GIF89a in memory. It writes a header with a 16-entry global palette, then for
 * each frame a delay block, a full-size image descriptor and the pixel codes from EncodePixels.
 * Each pixel is mapped to its nearest palette colour.
 */
#include "platform/GifWriter.h"

namespace platform {

namespace {

void PutShort(QByteArray& out, int value)
{
    // GIF stores 16-bit fields low byte first.
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// LZW without compression: the code width stays fixed because a clear code is
// sent before the table would grow. Simple, and every decoder reads it.
QByteArray EncodePixels(const QByteArray& indices, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int codeSize = minCodeSize + 1;
    // With minCodeSize 4, the clear code is 16, the end code 17, and codes are 5 bits wide. maxRun
    // is 32 - 16 - 2 = 14 pixels between clear codes. This keeps the decoder's table, which holds
    // 18 entries after a clear, below the 32 entries that 5 bits can name.
    const int maxRun = (1 << codeSize) - clear - 2;

    QByteArray data;
    quint32 bitBuffer = 0;
    int bitCount = 0;
    auto put = [&](int code) {
        // Codes are packed least significant bit first, each new code placed above the bits still
        // waiting.
        bitBuffer |= quint32(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            data.append(char(bitBuffer & 0xFF));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    int run = 0;
    put(clear);
    for (char index : indices) {
        if (run == maxRun) {
            put(clear);
            run = 0;
        }
        put(static_cast<unsigned char>(index));
        ++run;
    }
    put(clear + 1);
    // The last partial byte is written with its unused high bits set to zero.
    if (bitCount > 0)
        data.append(char(bitBuffer & 0xFF));

    QByteArray blocks;
    blocks.append(char(minCodeSize));
    // The code stream goes out in sub-blocks of at most 255 bytes, each led by its length, and a
    // zero-length block ends it.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray chunk = data.mid(i, 255);
        blocks.append(char(chunk.size()));
        blocks.append(chunk);
    }
    blocks.append(char(0));
    return blocks;
}

} // namespace

QByteArray EncodeAnimatedGif(const QList<QImage>& frames, const QList<QRgb>& palette, int delayCentiseconds)
{
    QByteArray out("GIF89a");
    // With no frames, only the six signature bytes are returned.
    if (frames.isEmpty())
        return out;
    const int width = frames.first().width();
    const int height = frames.first().height();
    PutShort(out, width);
    PutShort(out, height);
    out.append(char(0xF3)); // global table of 16 colours
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 16; ++i) {
        // Missing palette entries are filled with black, so the table always has 16 colours.
        const QRgb colour = i < palette.size() ? palette.at(i) : qRgb(0, 0, 0);
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    out.append(QByteArray::fromHex("21FF0B4E45545343415045322E300301000000")); // loop forever

    for (const QImage& frame : frames) {
        out.append(QByteArray::fromHex("21F904"));
        out.append(char(0x00));
        PutShort(out, delayCentiseconds);
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2C));
        PutShort(out, 0);
        PutShort(out, 0);
        PutShort(out, width);
        PutShort(out, height);
        out.append(char(0));
        QByteArray indices;
        indices.reserve(width * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = frame.pixel(x, y);
                int best = 0;
                int bestDistance = INT_MAX;
                // The distance is the sum of absolute channel differences. On a tie the lower
                // index wins, because only a strictly smaller distance replaces the best so far.
                for (int i = 0; i < palette.size() && i < 16; ++i) {
                    const QRgb c = palette.at(i);
                    const int d = qAbs(qRed(c) - qRed(pixel)) + qAbs(qGreen(c) - qGreen(pixel))
                        + qAbs(qBlue(c) - qBlue(pixel));
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                indices.append(char(best));
            }
        }
        out.append(EncodePixels(indices, 4));
    }
    out.append(char(0x3B));
    return out;
}

} // namespace platform

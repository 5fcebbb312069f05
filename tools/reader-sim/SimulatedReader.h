#pragma once

#include <QByteArray>

class Line;

// One kind of reader on the simulated line: it is handed every read of the
// line and answers through it. Each kind lives in its own files and adds its
// own switches in main.cpp.
class SimulatedReader {
public:
    explicit SimulatedReader(Line& line)
        : m_line(line)
    {
    }
    virtual ~SimulatedReader() = default;

    virtual void received(const QByteArray& bytes) = 0;

protected:
    Line& line() { return m_line; }

private:
    Line& m_line;
};

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace registration {

// The log list a registration run writes its progress and findings into.
class RegistrationLog {
public:
    virtual ~RegistrationLog() = default;
    virtual void clear() = 0;
    virtual void add(const QStringList& lines) = 0;
};

// A log kept as plain lines (tests, and runs without a window).
class LogLines : public RegistrationLog {
public:
    void clear() override { lines.clear(); }
    void add(const QStringList& more) override { lines += more; }
    QStringList lines;
};

// Called once per record so the window keeps answering during a long run;
// returns false when the run must stop (the window is being closed).
using EventPump = std::function<bool()>;

} // namespace registration

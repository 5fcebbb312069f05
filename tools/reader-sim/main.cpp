// reader-sim: plays a guard-tour reader on a pseudo-terminal, so that the
// program can be tried, tested and measured without hardware. The first line
// it prints is the path of the terminal to use as the serial port; it then
// answers as the reader of its fixture file until it is stopped.

#include "DisplayReader.h"
#include "Fixture.h"
#include "Line.h"
#include "PolledReader.h"
#include "Pty.h"
#include "StreamReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

// Prints the text to standard error after the tool's name and returns 2, which main hands straight
// back, so every setup failure ends the process with status 2 before the event loop starts.
int Fail(const QString& text)
{
    std::fprintf(stderr, "reader-sim: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("reader-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays a reader on a pseudo-terminal; prints the terminal's path on its first line."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("fixture"), QStringLiteral("The reader's fixture file."));
    parser.addOption({QStringLiteral("log"),
                      QStringLiteral("Log every byte to this file instead of standard error."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("baud"),
                      QStringLiteral("Carry the line at this many baud (10 bits a byte) instead of at once."),
                      QStringLiteral("rate")});
    parser.addOption({QStringLiteral("reply-delay"),
                      QStringLiteral("Send each answer this many milliseconds after the bytes it answers came."),
                      QStringLiteral("ms")});
    parser.addOption({QStringLiteral("silent"),
                      QStringLiteral("Take every byte and answer nothing at all, as a reader switched off.")});
    // All three reader kinds add their switches to the same parser, so any of them is accepted
    // whatever kind the fixture holds; only the kind chosen below reads its own.
    PolledReader::addOptions(parser);
    StreamReader::addOptions(parser);
    DisplayReader::addOptions(parser);
    // process() handles --help and unknown switches itself by ending the program, so the checks
    // below see only known switches.
    parser.process(app);

    if (parser.positionalArguments().size() != 1)
        return Fail(QStringLiteral("one fixture file expected (--help)"));
    const QString fixturePath = parser.positionalArguments().constFirst();
    // The display reader's fixture has records of its own.
    const bool display = DisplayFixture::Declared(fixturePath);
    Fixture fixture;
    DisplayFixture displayFixture;
    QString error;
    if (display ? !displayFixture.load(fixturePath, error) : !fixture.load(fixturePath, error))
        return Fail(error);

    Pty pty;
    if (!pty.open())
        return Fail(QStringLiteral("no pseudo-terminal: ") + pty.error());
    // The simulator works on the master side; the program under test opens the slave path printed
    // at the end.
    Line line(pty.masterFd(), parser.value(QStringLiteral("log")));
    if (!line.logOpen())
        return Fail(QStringLiteral("cannot write the log"));
    if (parser.isSet(QStringLiteral("baud"))) {
        bool ok = false;
        const int baud = parser.value(QStringLiteral("baud")).toInt(&ok);
        // Rejects text that is not a number as well as 0 or a negative rate, for example "--baud
        // fast" or "--baud 0".
        if (!ok || baud <= 0)
            return Fail(QStringLiteral("--baud needs a rate above 0"));
        line.setBaud(baud);
    }
    if (parser.isSet(QStringLiteral("reply-delay"))) {
        bool ok = false;
        const int ms = parser.value(QStringLiteral("reply-delay")).toInt(&ok);
        // Unlike the baud rate, 0 is accepted here.
        if (!ok || ms < 0)
            return Fail(QStringLiteral("--reply-delay needs milliseconds from 0"));
        line.setReplyDelay(ms);
    }

    std::unique_ptr<SimulatedReader> reader;
    // These values describe the plain fixture; the display branch replaces all three, so a display
    // fixture with 3 records is reported as "display reader <readerText> with 3 records".
    QString kindName = fixture.kind;
    QString number = fixture.reader;
    qsizetype records = fixture.records.size();
    if (display) {
        DisplayReader::Options options;
        if (!DisplayReader::readOptions(parser, options, error))
            return Fail(error);
        reader = std::make_unique<DisplayReader>(line, displayFixture, options);
        kindName = QStringLiteral("display");
        number = displayFixture.readerText;
        records = displayFixture.records.size();
    } else if (fixture.kind == QLatin1String("contact") || fixture.kind == QLatin1String("rfid")) {
        PolledReader::Options options;
        if (!PolledReader::readOptions(parser, options, error))
            return Fail(error);
        const auto kind = fixture.kind == QLatin1String("contact") ? PolledReader::Kind::Contact
                                                                    : PolledReader::Kind::Rfid;
        reader = std::make_unique<PolledReader>(line, fixture, kind, options);
    } else if (fixture.kind == QLatin1String("stream")) {
        StreamReader::Options options;
        if (!StreamReader::readOptions(parser, options, error))
            return Fail(error);
        reader = std::make_unique<StreamReader>(line, fixture, options);
    } else {
        return Fail(QStringLiteral("unknown reader kind \"%1\"").arg(fixture.kind));
    }
    // With --silent, Line::received is never connected, so incoming bytes reach no reader and
    // nothing is answered.
    if (parser.isSet(QStringLiteral("silent")))
        line.note(QStringLiteral("silent: nothing is answered"));
    else
        QObject::connect(&line, &Line::received, [&reader](const QByteArray& bytes) { reader->received(bytes); });

    line.note(QStringLiteral("%1 reader %2 with %3 records on %4")
                  .arg(kindName, number)
                  .arg(records)
                  .arg(pty.slavePath()));
    // The path is printed only once everything is set up, and flushed at once because standard
    // output to a pipe is block-buffered and a parent waits for this line.
    std::printf("%s\n", qPrintable(pty.slavePath()));
    std::fflush(stdout);
    // Runs until the process is stopped; the loop's result becomes the exit status.
    return app.exec();
}

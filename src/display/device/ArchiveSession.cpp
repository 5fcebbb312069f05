/*
 * Drives one archive upload over the window's serial port. ArchiveWrite opens the port if needed,
 * keeps a copy of the packets and hands them in sending order to the BulkUpload. Each received
 * chunk goes through OnReceived, which maps the handshake step to an outcome. A refusal names the
 * series of the refused packet, found through the stored copy; the last accepted reply is followed
 * by the end-communication frame. Each outcome, reader silence included, ends in End, which closes
 * the port and emits ended.
 */
#include "display/device/ArchiveSession.h"

#include "display/device/ReaderSetupSession.h"
#include "display/device/SessionEnd.h"
#include "link/FrameProtocol.h"
#include "link/Send.h"
#include "link/TransferSilence.h"
#include "platform/SerialPort.h"

namespace displaydevice {

namespace ArchiveTexts {

QString SeriesRefused(ArchiveSeries series)
{
    static const QString texts[] = {
        QStringLiteral("셕뺍코휭苟潼呵겨,路桿맡꾸鱗！"),
        QStringLiteral("畿쇱듐珂쇌苟潼呵겨,路桿맡꾸鱗！"),
        QStringLiteral("훙逃苟潼呵겨,路桿맡꾸鱗！"),
        QStringLiteral("뒈듐엥뵀苟潼呵겨,路桿맡꾸鱗！"),
        QStringLiteral("뒈듐츰냔苟潼呵겨,路桿맡꾸鱗！"),
        QStringLiteral("慤숭苟潼呵겨,路桿맡꾸鱗！"),
        QStringLiteral("꽝鑒苟潼呵겨,路桿맡꾸鱗！"),
    };
    // The array is indexed by the enum value, so it must hold seven texts in ArchiveSeries order.
    return texts[static_cast<int>(series)];
}

} // namespace ArchiveTexts

ArchiveSession::ArchiveSession(platform::SerialPort& port, QObject* parent)
    : QObject(parent)
    , m_port(port)
    , m_upload(port)
{
    connect(&m_port, &platform::SerialPort::received, this, &ArchiveSession::OnReceived);
    // Reader silence ends the upload the same way as a refusal: the port closes and ended carries
    // the notice.
    m_upload.SetSilenceHandler([this] { End(readerlink::ReaderSilentText); });
}

void ArchiveSession::Stop()
{
    if (m_upload.running())
        m_upload.Stop();
}

void ArchiveSession::ArchiveWrite(const QString& comPort, const ArchivePackets& packets)
{
    // A reply of the upload being replaced must not count for the new one.
    Stop();
    if (!m_port.isOpen())
        readerlink::OpenFramePort(m_port, comPort);
    if (!m_port.isOpen()) {
        emit ended(SetupTexts::PortNotOpened(comPort));
        return;
    }
    // The copy lets SeriesOf name the series of a refused packet later, when the caller's packets
    // may be gone.
    m_packets = packets;
    m_upload.Start(m_packets.InSendingOrder());
}

void ArchiveSession::SessionEnd(const QString& comPort)
{
    Stop();
    displaydevice::SessionEnd(m_port, comPort);
}

void ArchiveSession::OnReceived()
{
    const readerlink::BulkHandshake::Step step = m_upload.Received(m_port.readAll());
    switch (step.event) {
    case readerlink::BulkHandshake::Event::Ignored:
    // These steps need no action here and show the user nothing.
    case readerlink::BulkHandshake::Event::FirstPacketSent:
    case readerlink::BulkHandshake::Event::NextPacketSent:
        return;
    case readerlink::BulkHandshake::Event::Refused:
        // step.packet is a position in InSendingOrder(), which SeriesOf maps back to its series.
        End(ArchiveTexts::SeriesRefused(m_packets.SeriesOf(step.packet)));
        return;
    case readerlink::BulkHandshake::Event::LastReply:
        if (!step.accepted) {
            // The summary goes last, so a refused last reply is reported as the summary's failure.
            End(ArchiveTexts::SeriesRefused(ArchiveSeries::Summary));
            return;
        }
        // The end frame is queued before End closes the port.
        readerlink::SendHexFrame(m_port, readerlink::CmdEndCommunication, 0);
        End(ArchiveTexts::Written);
        return;
    }
}

void ArchiveSession::End(const QString& notice)
{
    // The upload has stopped listening; closing hands what is still
    // buffered (the end frame) to the device first.
    m_port.close();
    emit ended(notice);
}

} // namespace displaydevice

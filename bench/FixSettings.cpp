#include "FixSettings.h"

#include <QFile>

namespace bench {

namespace {

const char16_t VenueSettings[] = uR"([DEFAULT]
ConnectionType=acceptor
[SESSION]
BeginString=FIX.4.4
SenderCompID=VENUE
TargetCompID=DESK
SocketAcceptPort=%1
)";

const char16_t DeskSettings[] = uR"([DEFAULT]
ConnectionType=initiator
StartTime=00:00:00
EndTime=00:00:00
[SESSION]
BeginString=FIX.4.4
SenderCompID=DESK
TargetCompID=VENUE
SocketConnectHost=127.0.0.1
SocketConnectPort=%1
HeartBtInt=30
)";

} // namespace

void writeFixSettings(const QString &path, FixSide side, int port)
{
    const QString text = QString::fromUtf16(side == FixSide::Venue ? VenueSettings : DeskSettings).arg(port);
    QFile file(path);
    // A failure to open or write the file ends the program.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        qFatal("bench: cannot write %s", qPrintable(path));
}

} // namespace bench

// The desk's FIX session over TLS, end to end on loopback: the venue shows a
// certificate made for the run, the desk checks it against the authority it
// is told to trust, logs on and trades. A desk that speaks plain FIX to the
// venue, or that does not trust its certificate, never logs on; certificate
// settings that cannot be used are told in one line.

#include "desk/engine/Desk.h"
#include "desksupport.h"
#include "fix/FixServer.h"
#include "fix/FixVenue.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace desk;
using fix::FixServer;
using fix::FixVenue;

namespace {

const QString Sz = u"000001SZ"_s;
constexpr quint32 Seed = 31;
constexpr int WaitMs = 10000;

// A self-signed certificate for localhost with its key: its own authority.
struct Certificate {
    QString certificate;
    QString key;
};

// Made by the openssl tool into folder; the tool's complaint when it fails.
QString makeCertificate(const QString &folder, const QString &name, Certificate *made)
{
    made->certificate = folder + u'/' + name + u"-cert.pem"_s;
    made->key = folder + u'/' + name + u"-key.pem"_s;
    QProcess openssl;
    openssl.start(u"openssl"_s,
                  {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"1"_s, u"-subj"_s,
                   u"/CN=localhost"_s, u"-keyout"_s, made->key, u"-out"_s, made->certificate});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return QString::fromLocal8Bit(openssl.readAllStandardError()) + openssl.errorString();
    return {};
}

// The lines that put the venue's end on TLS, showing this certificate.
QString venueTls(const Certificate &shown)
{
    return u"SocketUseSSL=Y\nServerCertificateFile=%1\nServerCertificateKeyFile=%2\n"_s.arg(shown.certificate,
                                                                                            shown.key);
}

// The lines that put the desk's end on TLS, trusting this authority.
QString deskTls(const QString &authority)
{
    return u"SocketUseSSL=Y\nCertificationAuthoritiesFile=%1\n"_s.arg(authority);
}

// The venue's end on a loopback port found free by trying, and a desk trading
// on it; each end's settings with lines of its own added.
struct Line {
    QTemporaryDir dir;
    ReferenceData reference = desk::sample::reference();
    std::unique_ptr<FixVenue> venue;
    std::unique_ptr<Desk> desk;
    // Stopped first, while the desk still answers: the venue waits for each
    // connection's handshake without a time limit, and a plain desk that
    // stops leaves open the connection it was making.
    std::unique_ptr<FixServer> server;
    int port = 0;

    // False, with why, when the venue cannot be made or cannot listen.
    bool startVenue(const QString &extra, QString *error)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            port = 20000 + int(QRandomGenerator::global()->bounded(40000));
            const QString path = dir.filePath(u"venue.cfg"_s);
            if (!writeTextFile(path, fixVenueSettings(port) + extra)) {
                *error = u"cannot write "_s + path;
                return false;
            }
            server = FixServer::create(reference, Seed, path, dir.filePath(u"venue"_s), error);
            if (!server)
                return false;
            if (server->start(error)) {
                server->market()->setQuoteRate(0);
                return true;
            }
            server.reset();
            if (!error->contains(u"bind"_s, Qt::CaseInsensitive)) // not a port taken: no other port helps
                return false;
        }
        return false;
    }

    // Makes the desk's end and starts it connecting; false, with why, when it cannot.
    bool startDesk(const QString &extra, QString *error)
    {
        const QString path = dir.filePath(u"desk.cfg"_s);
        if (!writeTextFile(path, fixDeskSettings(port) + extra)) {
            *error = u"cannot write "_s + path;
            return false;
        }
        venue = FixVenue::create(reference, path, dir.filePath(u"desk"_s), error);
        if (!venue)
            return false;
        desk = std::make_unique<Desk>(reference, venue.get());
        if (!venue->begin(error))
            return false;
        venue->watch(Sz);
        return true;
    }

    // How often the desk's session logs (QuickFIX's own account) say this.
    int deskLogged(const QString &text) const
    {
        int count = 0;
        QDirIterator logs(dir.filePath(u"desk/log"_s), {u"*.event.current.log"_s}, QDir::Files);
        while (logs.hasNext()) {
            QFile log(logs.next());
            if (log.open(QIODevice::ReadOnly))
                count += int(log.readAll().count(text.toUtf8()));
        }
        return count;
    }
};

} // namespace

class tst_FixTls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"openssl"_s).isEmpty())
            QSKIP("the openssl tool makes the certificates these tests use: install it (apt-get install openssl)");
        QVERIFY(m_certificates.isValid());
        const QString venueProblem = makeCertificate(m_certificates.path(), u"venue"_s, &m_venue);
        QVERIFY2(venueProblem.isEmpty(), qPrintable(venueProblem));
        const QString strangerProblem = makeCertificate(m_certificates.path(), u"stranger"_s, &m_stranger);
        QVERIFY2(strangerProblem.isEmpty(), qPrintable(strangerProblem));
    }

    void anOrderDealsOverTls()
    {
        Line line;
        QString error;
        QVERIFY2(line.startVenue(venueTls(m_venue), &error), qPrintable(error));
        QVERIFY2(line.startDesk(deskTls(m_venue.certificate), &error), qPrintable(error));
        QVERIFY2(QTest::qWaitFor([&] { return line.venue->isRunning() && line.desk->quotes()->find(Sz); }, WaitMs),
                 qPrintable(line.venue->stateDetail()));

        // A market sell of the best bid's volume: dealt at once.
        Order order = sampleOrder();
        order.priceType = u"3"_s;
        order.direction = Direction::Sell;
        order.amount = line.server->market()->quote(Sz).buy[0].volume;
        const qint64 serial = line.desk->send(order);
        QVERIFY(serial > 0);
        QVERIFY(QTest::qWaitFor([&] { return isFinal(line.desk->entrusts()->find(serial)->status); }, WaitMs));
        const EntrustRecord *entrust = line.desk->entrusts()->find(serial);
        QCOMPARE(entrust->status, EntrustStatus::Dealt);
        QCOMPARE(entrust->dealtAmount, order.amount);
        QCOMPARE(line.server->orders().size(), 1);
    }

    // The venue takes nothing but TLS: a plain desk's logon is no TLS
    // greeting. And a certificate the desk does not trust ends the handshake
    // before any FIX message passes.
    void aDeskTheVenueCannotTalkToDoesNotLogOn_data()
    {
        QTest::addColumn<QString>("venueLines");
        QTest::addColumn<QString>("deskLines");
        QTest::addColumn<QString>("failure"); // as the desk's session logs tell each attempt
        QTest::addColumn<QString>("told");    // the desk's state
        QTest::newRow("plain FIX to a TLS venue")
            << venueTls(m_venue) << QString() << u"Socket Error"_s << u"cannot connect to 127.0.0.1:"_s;
        QTest::newRow("a certificate the desk does not trust")
            << venueTls(m_venue) << deskTls(m_stranger.certificate) << u"SSL_connect failed"_s
            << u"over TLS: the handshake failed"_s;
    }

    void aDeskTheVenueCannotTalkToDoesNotLogOn()
    {
        QFETCH(QString, venueLines);
        QFETCH(QString, deskLines);
        QFETCH(QString, failure);
        QFETCH(QString, told);
        Line line;
        QString error;
        QVERIFY2(line.startVenue(venueLines, &error), qPrintable(error));
        QSignalSpy venueLogons(line.server.get(), &FixServer::loggedOnChanged);
        QVERIFY2(line.startDesk(deskLines, &error), qPrintable(error));

        // Two attempts failed (the desk tries again every second), neither end logged on.
        QVERIFY2(QTest::qWaitFor([&] { return line.deskLogged(failure) >= 2; }, WaitMs),
                 qPrintable(
                     u"the desk's session logs say \"%1\" %2 times"_s.arg(failure).arg(line.deskLogged(failure))));
        QVERIFY(!line.venue->isRunning());
        QCOMPARE(venueLogons.size(), 0);
        QVERIFY2(line.venue->stateDetail().contains(told), qPrintable(line.venue->stateDetail()));

        // Nothing goes while the session is not up.
        const qint64 serial = line.desk->send(sampleOrder());
        QCOMPARE(line.desk->entrusts()->find(serial)->status, EntrustStatus::Rejected);
        QCOMPARE(line.server->orders().size(), 0);
    }

    void certificateSettingsThatCannotBeUsedAreToldInOneLine_data()
    {
        QTest::addColumn<bool>("venueEnd"); // else the desk's
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("told");
        const QString missing = m_certificates.filePath(u"missing.pem"_s);
        QTest::newRow("venue: no certificate file")
            << true << venueTls({missing, m_venue.key}) << u"ServerCertificateFile %1 cannot be read"_s.arg(missing);
        QTest::newRow("venue: no key file") << true << venueTls({m_venue.certificate, missing})
                                            << u"ServerCertificateKeyFile %1 cannot be read"_s.arg(missing);
        QTest::newRow("venue: no certificate named")
            << true << u"SocketUseSSL=Y\n"_s << u"SocketUseSSL=Y needs ServerCertificateFile"_s;
        QTest::newRow("venue: a key file as the certificate")
            << true << venueTls({m_venue.key, m_venue.key}) << u"%1 readX509 failed"_s.arg(m_venue.key);
        QTest::newRow("venue: another certificate's key") << true << venueTls({m_venue.certificate, m_stranger.key})
                                                          << u"Unable to configure RSA server private key"_s;
        QTest::newRow("desk: no authority file")
            << false << deskTls(missing) << u"CertificationAuthoritiesFile %1 cannot be read"_s.arg(missing);
        QTest::newRow("desk: a key file as the authority")
            << false << deskTls(m_venue.key) << u"Unable to configure verify locations"_s;
        QTest::newRow("desk: no authority named")
            << false << u"SocketUseSSL=Y\n"_s << u"SocketUseSSL=Y needs CertificationAuthoritiesFile"_s;
        QTest::newRow("desk: neither Y nor N")
            << false << u"SocketUseSSL=yes\n"_s << u"SocketUseSSL yes is not Y or N"_s;
    }

    void certificateSettingsThatCannotBeUsedAreToldInOneLine()
    {
        QFETCH(bool, venueEnd);
        QFETCH(QString, lines);
        QFETCH(QString, told);
        Line line;
        QString error;
        if (venueEnd) {
            QVERIFY(!line.startVenue(lines, &error));
        } else {
            QVERIFY2(line.startVenue(venueTls(m_venue), &error), qPrintable(error));
            QVERIFY(!line.startDesk(lines, &error));
        }
        QVERIFY2(error.contains(told), qPrintable(error));
        QVERIFY2(!error.contains(u'\n'), qPrintable(error));
    }

private:
    QTemporaryDir m_certificates;
    Certificate m_venue;
    Certificate m_stranger;
};

QTEST_GUILESS_MAIN(tst_FixTls)
#include "tst_fixtls.moc"

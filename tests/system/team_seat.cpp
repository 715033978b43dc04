// team_seat: one seat of a team on a shared journal, for the team-risk test
// to run two of at once. It takes the seat's day up, deals one lot of the
// index future on its own embedded venue and says "ready". Then, each when
// its file appears in the signal folder (polled every millisecond, so that
// both seats start within one):
//   go     sends its burst: resting buys of the future for the asset unit,
//          back to back, each about a thirtieth of what the unit had
//          available when ready; says
//          "burst ACCEPTED REFUSED" and each refusal's cause as "refused CAUSE"
//   books  says "books DIGEST": a digest of the team's books as it holds them
//   work   goes on sending one such order every 20 ms, saying "sent SERIAL
//          STATUS" once it is journaled, until killed
//
// team_seat --journal URL --seat NAME --day yyyyMMdd --balance CENTS --signals DIR --orders N
//
// The unit's funds start at the balance; with the simulated venue's prices
// (10.00 to 99.99), a few hundred thousand make the burst's orders several
// lots each.

#include "desksupport.h"

#include "desk/journal/DayJournal.h"
#include "desk/journal/Journal.h"
#include "desk/model/Money.h"
#include "desk/venues/SimVenue.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

const QString Future = u"IC1609ZJ"_s;
const QString Unit = u"1001"_s;

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The order of the burst: a buy resting five ticks under the last price,
// about a thirtieth of what the unit has available.
Order restingBuy(const Desk &desk, const Quote &quote)
{
    const ReferenceData::Terms &terms = desk.reference().terms(Future);
    Order order = sampleOrder({u"InterCode="_s + Future, u"StockCode=IC1609"_s, u"PriceType=2"_s});
    order.price = quote.last - 5 * terms.tick;
    const Cents oneLot = money::freeze(terms, Direction::Buy, OpenClose::Open, 1, order.price);
    const FundStore::Fund *fund = desk.funds()->find(Unit);
    order.amount = qBound<qint64>(1, (fund ? fund->available() : 0) / (30 * oneLot), terms.maxOrder);
    return order;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QHash<QString, QString> options;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2)
        options.insert(arguments.at(i), arguments.at(i + 1));
    const QDate day = QDate::fromString(options.value(u"--day"_s), u"yyyyMMdd"_s);
    const QDir flags(options.value(u"--signals"_s));
    const int orders = options.value(u"--orders"_s).toInt();
    const Cents balance = options.value(u"--balance"_s).toLongLong();
    if (!day.isValid() || balance <= 0 || options.value(u"--journal"_s).isEmpty() || options.value(u"--seat"_s).isEmpty()) {
        std::fprintf(stderr, "team_seat: bad arguments\n");
        return 2;
    }
    const ReferenceData reference = sample::reference();
    Journal journal;
    journal.setFlushInBackground(true); // as the program runs it
    if (!openDayJournal(journal, options.value(u"--journal"_s), options.value(u"--seat"_s), day, reference,
                        balance, options.value(u"--seat"_s))) {
        std::fprintf(stderr, "team_seat: %s\n", qPrintable(journal.problem()));
        return 3;
    }
    SimVenue venue(reference, 11);
    venue.setQuoteRate(0);
    Desk desk(reference, &venue, balance);
    desk.attachJournal(&journal);
    venue.start();
    venue.publishQuotes();

    // One lot dealt at once: the other seat sees a fill of this one.
    Order dealing = sampleOrder({u"InterCode="_s + Future, u"StockCode=IC1609"_s, u"PriceType=1"_s, u"Amount=1"_s});
    if (desk.send(dealing) == 0) {
        std::fprintf(stderr, "team_seat: the dealing order was not sent: %s\n", qPrintable(desk.journalProblem()));
        return 4;
    }

    enum class Stage { Dealing, Ready, Burst, Books, Working };
    Stage stage = Stage::Dealing;
    Order resting;
    QTimer poll;
    poll.setInterval(1);
    QTimer working;
    working.setInterval(20);
    QObject::connect(&working, &QTimer::timeout, &app, [&] {
        const qint64 serial = desk.send(resting);
        if (const EntrustRecord *sent = desk.entrusts()->find(serial))
            say(u"sent %1 %2"_s.arg(serial).arg(codeText(sent->status)));
    });
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        switch (stage) {
        case Stage::Dealing:
            if (desk.deals()->rowCount() > 0 && desk.waitingForDisk() == 0) {
                resting = restingBuy(desk, venue.quote(Future));
                stage = Stage::Ready;
                say(u"ready"_s);
            }
            return;
        case Stage::Ready: {
            if (!flags.exists(u"go"_s))
                return;
            int accepted = 0;
            QStringList causes;
            for (int i = 0; i < orders; ++i) {
                const qint64 serial = desk.send(resting);
                const EntrustRecord *sent = desk.entrusts()->find(serial);
                if (!sent) {
                    causes << u"not journaled: "_s + desk.journalProblem();
                    continue;
                }
                if (sent->status == EntrustStatus::Rejected)
                    causes << sent->revokeCause;
                else
                    ++accepted;
            }
            say(u"burst %1 %2"_s.arg(accepted).arg(causes.size()));
            for (const QString &cause : std::as_const(causes))
                say(u"refused "_s + cause);
            stage = Stage::Burst;
            return;
        }
        case Stage::Burst:
            if (!flags.exists(u"books"_s))
                return;
            say(u"books "_s
                + QString::fromLatin1(
                    QCryptographicHash::hash(teamBooks(desk).toUtf8(), QCryptographicHash::Sha1).toHex()));
            stage = Stage::Books;
            return;
        case Stage::Books:
            if (!flags.exists(u"work"_s))
                return;
            stage = Stage::Working;
            working.start();
            return;
        case Stage::Working:
            return;
        }
    });
    poll.start();
    return app.exec();
}

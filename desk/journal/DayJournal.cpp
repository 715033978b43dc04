#include "desk/journal/DayJournal.h"

#include "desk/books/Books.h"
#include "desk/journal/JournalPlace.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

const QString kDayFormat = u"yyyyMMdd"_s;
const QString kSuffix = u".journal"_s;

// The latest journal of the profile's folder before day; empty when none.
QString previousJournal(const QString &profileFolder, QDate day)
{
    static const QRegularExpression name(u"^[0-9]{8}\\.journal$"_s);
    const QString today = day.toString(kDayFormat) + kSuffix;
    QString latest;
    for (const QString &file : QDir(profileFolder).entryList({u"*"_s + kSuffix}, QDir::Files, QDir::Name))
        if (name.match(file).hasMatch() && file < today)
            latest = file;
    return latest.isEmpty() ? QString() : QDir(profileFolder).filePath(latest);
}

// The balances and positions a day closed with, as the next day's first events.
QList<JournalEvent> closingEvents(Journal &previous, const ReferenceData &reference, Cents balance)
{
    if (!previous.isOpen())
        return {};
    // The team's books as the day closed: the other seats' events too, those
    // no own mark placed after the own.
    Books closed(reference, balance);
    closed.setSeat(previous.meta(u"seat"_s));
    // A day read short would carry wrong balances: none rather than those.
    const QList<JournalEvent> own = previous.events();
    if (!previous.isOpen())
        return {};
    const Books::Replayed replayed = closed.replay(own, previous.otherSeatsEvents());
    for (const JournalEvent &event : replayed.unseen)
        closed.apply(event);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<JournalEvent> out;
    for (const FundStore::Fund &fund : closed.funds()->funds()) {
        JournalEvent event;
        event.at = now;
        event.kind = JournalEvent::Kind::CarryFund;
        event.ref = fund.assetId;
        event.price = fund.balance;
        out.append(event);
    }
    for (const PositionStore::Position &position : closed.positions()->positions()) {
        if (position.amount == 0)
            continue;
        JournalEvent event;
        event.at = now;
        event.kind = JournalEvent::Kind::CarryPosition;
        event.ref = position.key.assetId;
        event.amount = position.amount;
        const QJsonObject fields{{u"instrument"_s, position.key.interCode},
                                 {u"investType"_s, position.key.investType},
                                 {u"side"_s, codeText(position.key.side)},
                                 {u"average"_s, position.averagePrice}};
        event.detail = QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
        out.append(event);
    }
    return out;
}

} // namespace

QDate tradingDay(const QDateTime &local, QTime dayChange)
{
    QDate day = local.date();
    if (local.time() >= dayChange)
        day = day.addDays(1);
    if (day.dayOfWeek() > 5)
        day = day.addDays(8 - day.dayOfWeek());
    return day;
}

bool isProfileName(const QString &profile)
{
    static const QRegularExpression name(u"^[A-Za-z0-9_-]{1,32}$"_s);
    return name.match(profile).hasMatch();
}

QString journalPath(const QString &folder, const QString &profile, QDate day)
{
    return QDir(QDir(folder).filePath(profile)).filePath(day.toString(kDayFormat) + kSuffix);
}

bool openDayJournal(Journal &journal, const QString &folder, const QString &profile, QDate day,
                    const ReferenceData &reference, Cents balance, const QString &seat)
{
    const bool database = isJournalDatabase(folder);
    const QString path = database ? folder : journalPath(folder, profile, day);
    if (!openJournal(journal, path, profile, day.toString(kDayFormat), seat))
        return false;
    // Carried over once, as the day's first events; a start that died before
    // writing them carries them over again.
    if (journal.lastSeq() != 0)
        return true;
    Journal previous;
    if (database) {
        if (const QString before = journal.previousDay(); !before.isEmpty())
            openJournal(previous, path, profile, before, seat);
    } else if (const QString before = previousJournal(QFileInfo(path).absolutePath(), day); !before.isEmpty()) {
        openJournal(previous, before);
    }
    if (previous.isOpen())
        journal.append(closingEvents(previous, reference, balance), false);
    return true;
}

} // namespace desk

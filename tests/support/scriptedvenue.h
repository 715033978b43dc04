#pragma once
// A venue the test speaks for: it takes orders and cancels without a word
// and says what the test makes it say, at once.

#include "desk/venues/Venue.h"

#include <QList>

namespace support {

class ScriptedVenue final : public desk::Venue {
public:
    QString name() const override { return QStringLiteral("scripted"); }
    bool isRunning() const override { return m_running; }
    void submit(qint64 serial, const desk::Order &) override { submitted.append(serial); }
    void cancel(qint64 serial) override { cancelled.append(serial); }

    void setRunning(bool running)
    {
        m_running = running;
        Q_EMIT runningChanged(running);
    }
    void quote(const QString &interCode, desk::Cents last)
    {
        desk::Quote q;
        q.interCode = interCode;
        q.limitUp = last * 11 / 10;
        q.limitDown = last * 9 / 10;
        q.last = last;
        Q_EMIT quoted(q);
    }
    void acknowledge(qint64 serial, desk::Cents price)
    {
        Q_EMIT entrustUpdated({serial, desk::EntrustStatus::Reported, price, QStringLiteral("V%1").arg(serial), {}, 0});
    }
    void reject(qint64 serial, const QString &cause)
    {
        Q_EMIT entrustUpdated({serial, desk::EntrustStatus::Rejected, 0, {}, cause, 0});
    }
    // The venue ends the order, counting dealt of it dealt.
    void end(qint64 serial, qint64 dealt)
    {
        desk::EntrustUpdate update{serial, desk::EntrustStatus::Cancelled, 0, {}, {}, 0};
        update.dealt = dealt;
        Q_EMIT entrustUpdated(update);
    }
    void fill(qint64 serial, qint64 amount, desk::Cents price)
    {
        Q_EMIT dealt({serial, QStringLiteral("D%1-%2").arg(serial).arg(++m_deals), amount, price, 0});
    }

    QList<qint64> submitted;
    QList<qint64> cancelled;

private:
    bool m_running = true;
    int m_deals = 0;
};

} // namespace support

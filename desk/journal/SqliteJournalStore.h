#pragma once
// The day's journal in a SQLite file of its own (the layout is in
// Journal.h), with a lock file beside it for as long as it is open. The file
// is in WAL mode: a write commits with synchronous=NORMAL (a killed process
// loses nothing), or FULL where what it holds must survive a power cut before
// it returns; flushed in the background, the WAL is fdatasync'ed on the flush
// thread instead.

#include "desk/journal/JournalStore.h"

#include <QCoreApplication>

#include <memory>

namespace desk {

class SqliteJournalStore final : public JournalStore {
    // The operator reads the same words whichever store says them.
    Q_DECLARE_TR_FUNCTIONS(desk::Journal)

public:
    explicit SqliteJournalStore(const QString &path);
    ~SqliteJournalStore() override;
    Q_DISABLE_COPY_MOVE(SqliteJournalStore)

    QString place() const override;
    QString name() const override;
    JournalFailure open(const QString &profile, const QString &tradingDay, QString *problem) override;
    QString meta(const QString &key) const override;
    qint64 lastSeq() const override;
    QList<JournalEvent> events(qint64 upTo, QString *problem) const override;
    QString write(const QList<JournalEvent> &events, bool mustKeep, bool background) override;
    QString check() override;
    std::function<bool()> flushTask() override;

private:
    void close();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace desk

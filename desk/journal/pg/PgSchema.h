#pragma once
// The journal's tables in a PostgreSQL database, and the migrations that
// bring a database to this build's version, one desk at a time. A
// trading_day column rather than a schema a day: one set of tables and
// migrations for every day, a new day is rows (a desk needs no right to
// create tables once the database is set up), and yesterday's close is a
// query.
//
// table              column       type         holds
// -----------------  -----------  -----------  --------------------------------------------
// journal_migration  version      integer      each migration applied, in order, from 1;
//                    applied      timestamptz  the database's version is the highest
//                    what         text
// meta               trading_day  date         as the file's meta, a set per day and seat;
//                    seat         text         "seat" too, and "schema" answers the
//                    key, value   text         database's version
// event              trading_day  date         the day's events of the seat, as the file's
//                    seat         text         event table (Journal.h), seq from 1 per day
//                    seq ...      bigint/text  and seat
//                    written      timestamptz  the server's clock at the write (version 2):
//                                              one clock over seats whose machines differ
// asset_unit         trading_day  date         a row per asset unit and day that a seat's
//                    asset_id     text         order locks (version 3) while it reads the
//                    orders       bigint       other seats' events, checks and writes:
//                                              the orders reserved so far

#include "desk/journal/JournalFailure.h"

#include <QCoreApplication>
#include <QString>

namespace desk {

class PgSession;

class PgSchema final {
    // The operator reads the same words whichever store says them.
    Q_DECLARE_TR_FUNCTIONS(desk::Journal)

public:
    // The layout's version: the number of migrations.
    static const int Version;
    // The advisory lock that migrations wait for, in the two-int form (with
    // 0); with 1, the one a new seat's day waits for to choose its client
    // order ids. A seat's day is (yyyyMMdd, hashtext(seat)), which no date
    // can make this.
    static constexpr int Lock = 0x70626a6c; // "pbjl"

    PgSchema() = delete;

    // Brings the tables of session's database to Version; Failure::None, or
    // why not in *problem.
    static JournalFailure migrate(PgSession &session, QString *problem);
};

} // namespace desk

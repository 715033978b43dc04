/*
 * Wraps the tests' PgServer behind a private struct, so a build without it still compiles and each
 * method falls back when PBDESK_BENCH_PGSERVER is undefined. The member initializer starts the
 * server. The constructor then asks it for its version and fsync setting to build the description,
 * and does so only when the server reports no problem.
 */
#include "JournalServer.h"

#ifdef PBDESK_BENCH_PGSERVER
#include "pgserver.h"
#endif

#include <QVariant>

using namespace Qt::StringLiterals;

namespace bench {

struct JournalServer::Private {
#ifdef PBDESK_BENCH_PGSERVER
    PgServer server{PgServer::Disk::Durable};
#endif
    QString description;
};

JournalServer::JournalServer()
    : d(std::make_unique<Private>())
{
#ifdef PBDESK_BENCH_PGSERVER
    // A server that failed to start leaves the description empty.
    if (!d->server.problem().isEmpty())
        return;
    // Commits on the disk, as a team's server makes them; the figures say so.
    const auto setting = [this](const QString &name) {
        QString error;
        const QList<QVariantList> rows = d->server.query(u"postgres"_s, u"SHOW "_s + name, 1, &error);
        // A query with no row gives "?". Otherwise only the text before the first space is kept,
        // so a version followed by build words keeps just its number.
        return rows.isEmpty() ? u"?"_s : rows.first().value(0).toString().section(u' ', 0, 0);
    };
    const QString fsync = setting(u"fsync"_s);
    d->description = u"PostgreSQL %1 on 127.0.0.1, fsync %2%3"_s.arg(setting(u"server_version"_s), fsync,
                                                                     fsync == u"off"_s ? u": commits not on its disk"_s
                                                                                       : QString());
#endif
}

JournalServer::~JournalServer() = default;

QString JournalServer::problem() const
{
#ifdef PBDESK_BENCH_PGSERVER
    return d->server.problem();
#else
    return u"built without the tests' support library (BUILD_TESTING off), which starts the server"_s;
#endif
}

QString JournalServer::url() const
{
#ifdef PBDESK_BENCH_PGSERVER
    return d->server.url();
#else
    return {};
#endif
}

QString JournalServer::description() const
{
    return d->description;
}

} // namespace bench

/*
 * Holds alerts newest first as a table model and keeps a count of unread warnings and errors,
 * signalling each change of it. Fixed tables map each source to its journal code and its words,
 * and each severity to its words; the words are marked here and translated under the
 * desk::AlertStore context when read. sourceCode and sourceFromCode turn a source into its journal
 * code and back.
 */
#include "desk/books/AlertStore.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

// One row per source: its journal code and its operator text, marked for translation here and
// translated at look-up.
struct SourceWords {
    AlertSource source;
    const char16_t *code;
    const char *text;
};
const SourceWords kSources[] = {
    {AlertSource::Venue, u"venue", QT_TRANSLATE_NOOP("desk::AlertStore", "Venue")},
    {AlertSource::Line, u"line", QT_TRANSLATE_NOOP("desk::AlertStore", "Line")},
    {AlertSource::Fill, u"fill", QT_TRANSLATE_NOOP("desk::AlertStore", "Fill")},
    {AlertSource::Report, u"report", QT_TRANSLATE_NOOP("desk::AlertStore", "Report")},
    {AlertSource::Journal, u"journal", QT_TRANSLATE_NOOP("desk::AlertStore", "Journal")},
    {AlertSource::Risk, u"risk", QT_TRANSLATE_NOOP("desk::AlertStore", "Risk")},
    {AlertSource::Quotes, u"quotes", QT_TRANSLATE_NOOP("desk::AlertStore", "Quotes")},
    {AlertSource::Desk, u"desk", QT_TRANSLATE_NOOP("desk::AlertStore", "Desk")},
};

// Indexed by the severity's value, so the order must stay Info, Warning, Error.
const char *const kSeverityWords[] = {
    QT_TRANSLATE_NOOP("desk::AlertStore", "Info"),
    QT_TRANSLATE_NOOP("desk::AlertStore", "Warning"),
    QT_TRANSLATE_NOOP("desk::AlertStore", "Error"),
};

const char16_t *const kHeaders[] = {u"AlertTime", u"Severity", u"Source", u"Serial", u"Text"};
// Keeps the header words in step with the column enum at compile time.
static_assert(std::size(kHeaders) == AlertStore::ColumnCount);

bool counts(const Alert &alert)
{
    // Info alerts never count as unread, whether added or marked.
    return alert.severity != AlertSeverity::Info;
}

} // namespace

AlertStore::AlertStore(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString AlertStore::sourceCode(AlertSource source)
{
    for (const SourceWords &words : kSources)
        if (words.source == source)
            return QString::fromUtf16(words.code);
    // Empty for a value not in the table.
    return {};
}

bool AlertStore::sourceFromCode(const QString &code, AlertSource *source)
{
    // An exact, case-sensitive match; on false *source is left as it was, so the caller picks its
    // own fallback.
    for (const SourceWords &words : kSources)
        if (code == QStringView(words.code)) {
            *source = words.source;
            return true;
        }
    return false;
}

QString AlertStore::sourceText(AlertSource source)
{
    for (const SourceWords &words : kSources)
        if (words.source == source)
            return QCoreApplication::translate("desk::AlertStore", words.text);
    return {};
}

QString AlertStore::severityText(AlertSeverity severity)
{
    // The severity must be one of the three values, since it indexes the table directly.
    return QCoreApplication::translate("desk::AlertStore", kSeverityWords[int(severity)]);
}

void AlertStore::add(const Alert &alert, bool read)
{
    // The count before is kept so the signal goes out only when this alert changed it.
    const int before = m_unread;
    if (!read && counts(alert))
        ++m_unread;
    // A view on screen may read it as its row comes in.
    beginInsertRows({}, 0, 0);
    // Row 0, since the list runs newest first.
    m_alerts.prepend(alert);
    endInsertRows();
    if (m_unread != before)
        Q_EMIT unreadCountChanged(m_unread);
}

void AlertStore::markUnread(const Alert &alert)
{
    // Only the severity matters here; nothing checks that the alert is in the list.
    if (!counts(alert))
        return;
    ++m_unread;
    Q_EMIT unreadCountChanged(m_unread);
}

const QList<Alert> &AlertStore::alerts() const
{
    return m_alerts;
}

int AlertStore::unreadCount() const
{
    return m_unread;
}

void AlertStore::markAllRead()
{
    // No signal when nothing was unread.
    if (m_unread == 0)
        return;
    m_unread = 0;
    Q_EMIT unreadCountChanged(0);
}

int AlertStore::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_alerts.size());
}

int AlertStore::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AlertStore::data(const QModelIndex &index, int role) const
{
    // Display, edit and tooltip roles all give the same text.
    if (!index.isValid() || index.row() >= m_alerts.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole))
        return {};
    const Alert &alert = m_alerts.at(index.row());
    switch (index.column()) {
    case Time:
        // The clock time in the zone of at, without the date.
        return alert.at.toString(u"HH:mm:ss"_s);
    case Severity:
        return severityText(alert.severity);
    case Source:
        return sourceText(alert.source);
    case Serial:
        // Serial 0 means no entrust and shows as an empty cell.
        return alert.serial ? QVariant(alert.serial) : QVariant(QString());
    case Text:
        return alert.text;
    }
    return {};
}

QVariant AlertStore::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf16(kHeaders[section]);
}

} // namespace desk

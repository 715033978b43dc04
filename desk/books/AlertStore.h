#pragma once
// The alerts: every event the operator must not miss (a refusal, a fill or a
// report the desk could not take as it came, the line or the journal failing,
// a risk rule, quotes gone quiet), newest first, with its time, severity,
// source and text in the desk's language. Warnings and errors count as unread
// until the operator has seen them.

#include "desk/model/DeskExport.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>

namespace desk {

enum class AlertSeverity { Info = 0, Warning = 1, Error = 2 };

// Where an alert comes from; its code is what the journal keeps.
enum class AlertSource { Venue, Line, Fill, Report, Journal, Risk, Quotes, Desk };

struct Alert {
    QDateTime at;
    AlertSeverity severity = AlertSeverity::Info;
    AlertSource source = AlertSource::Desk;
    qint64 serial = 0; // the entrust it is about; 0 for none
    QString text;
};

class DESK_EXPORT AlertStore final : public QAbstractTableModel {
    Q_OBJECT
public:
    // "AlertTime", "Severity", "Source", "Serial", "Text"
    enum Column { Time, Severity, Source, Serial, Text, ColumnCount };

    explicit AlertStore(QObject *parent = nullptr);

    // "venue", "line", ...: as the journal keeps it; false for an unknown code.
    static QString sourceCode(AlertSource source);
    static bool sourceFromCode(const QString &code, AlertSource *source);
    // The words the operator reads, in the desk's language.
    static QString sourceText(AlertSource source);
    static QString severityText(AlertSeverity severity);

    // Puts the alert first; unread when it is a warning or an error and not read.
    void add(const Alert &alert, bool read = false);
    // Counts an alert added as read as unread after all: one the operator is
    // told of as it happens, rather than one a replay brings back.
    void markUnread(const Alert &alert);
    const QList<Alert> &alerts() const; // newest first
    // Warnings and errors not yet seen.
    int unreadCount() const;
    void markAllRead();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void unreadCountChanged(int count);

private:
    QList<Alert> m_alerts;
    int m_unread = 0;
};

} // namespace desk

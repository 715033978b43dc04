#pragma once
// The one table the benchmark prints: each figure, the baseline measured in
// the same run, their ratio, the target and whether it is met. Times are the
// medians of several runs, by processor time, with the wall clock beside
// them; targets are judged on processor time.

#include "Measure.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace bench {

struct Target {
    enum Kind { None, RatioAtMost, AtMost };
    Kind kind = None;
    double limit = 0;

    static Target ratioAtMost(double limit) { return {RatioAtMost, limit}; }
    static Target atMost(double limit) { return {AtMost, limit}; }
    QString text(const QString &unit) const;
    bool met(double value, double ratio) const;
};

// One frame at 60 Hz, in ms.
constexpr double Frame = 1000.0 / 60.0;

class Report final {
public:
    // A time beside the baseline's (baseline may be absent: wallMs < 0).
    void addTime(const QString &group, const QString &figure, const Timing &value, const QString &baseline,
                 const Timing &base, Target target);
    // A size in MiB beside a baseline size.
    void addSize(const QString &group, const QString &figure, double valueMb, const QString &baseline, double baseMb,
                 Target target);

    // A line for under the table: figures skipped, and why.
    void addNote(const QString &note);
    QStringList notes() const;

    // The table, in Markdown so that it reads the same in a terminal and in
    // the README.
    QString table() const;
    int targets() const; // figures with a target
    int missed() const;  // of those, the targets not met

private:
    struct Row {
        QString group, figure, unit, baseline;
        double value, wall, base, baseWall;
        Target target;
    };
    QList<Row> m_rows;
    QStringList m_notes;
};

// No baseline.
constexpr Timing NoBase{-1, -1};

} // namespace bench

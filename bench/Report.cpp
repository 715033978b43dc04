/*
 * Collects rows in the order they are added and renders them as one Markdown table; notes are kept
 * apart for printing under it. Time rows carry both clocks, while size rows carry one value with
 * -1 in the wall columns. The ratio of value to base is recomputed wherever it is needed, so
 * table() and missed() judge it alike.
 */
#include "Report.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

QString number(double value)
{
    // Negative or NaN values, such as an absent baseline's -1, print as a dash.
    if (value < 0 || std::isnan(value))
        return u"–"_s;
    // Decimals shrink as the value grows: 12.34 prints 12.3, 1.234 prints 1.23 and 0.1234 prints
    // 0.123.
    if (value >= 100)
        return QString::number(value, 'f', 0);
    if (value >= 10)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'f', value >= 1 ? 2 : 3);
}

} // namespace

QString Target::text(const QString &unit) const
{
    switch (kind) {
    case None:
        return u"–"_s;
    case RatioAtMost:
        return u"≤ %1 × base"_s.arg(limit);
    case AtMost:
        return u"≤ %1 %2"_s.arg(number(limit), unit);
    }
    return {};
}

bool Target::met(double value, double ratio) const
{
    switch (kind) {
    case None:
        return true;
    case RatioAtMost:
        // An absent base gives a ratio of -1, which meets any non-negative ratio limit.
        return ratio <= limit;
    case AtMost:
        return value <= limit;
    }
    return false;
}

void Report::addTime(const QString &group, const QString &figure, const Timing &value, const QString &baseline,
                     const Timing &base, Target target)
{
    m_rows.append({group, figure, u"ms"_s, baseline, value.cpuMs, value.wallMs, base.cpuMs, base.wallMs, target});
}

void Report::addSize(const QString &group, const QString &figure, double valueMb, const QString &baseline,
                     double baseMb, Target target)
{
    m_rows.append({group, figure, u"MiB"_s, baseline, valueMb, -1, baseMb, -1, target});
}

void Report::addNote(const QString &note)
{
    m_notes.append(note);
}

QStringList Report::notes() const
{
    return m_notes;
}

QString Report::table() const
{
    QList<QStringList> cells;
    cells.append({u"figure"_s, u"value"_s, u"(wall)"_s, u"baseline"_s, u"base"_s, u"(wall)"_s, u"ratio"_s, u"target"_s,
                  u"result"_s});
    QString group;
    for (const Row &row : m_rows) {
        // A base of 0 or less gives no ratio. For example, 30 ms against a 10 ms base gives 3.
        const double ratio = row.base > 0 ? row.value / row.base : -1;
        // The group name is written in bold only on the first of consecutive rows that share it.
        const QString figure = row.group == group ? row.figure : u"**%1:** %2"_s.arg(row.group, row.figure);
        group = row.group;
        cells.append({figure, number(row.value) + u' ' + row.unit, number(row.wall), row.baseline, number(row.base),
                      number(row.baseWall), ratio < 0 ? u"–"_s : number(ratio), row.target.text(row.unit),
                      row.target.kind == Target::None    ? u"–"_s
                      : row.target.met(row.value, ratio) ? u"met"_s
                                                         : u"NOT MET"_s});
    }
    // Widths count UTF-16 code units, which is one per character for the dash, ≤ and × used here.
    QList<qsizetype> widths(cells.first().size(), 0);
    for (const QStringList &line : cells)
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[c] = qMax(widths[c], line.at(c).size());
    QString out;
    for (qsizetype l = 0; l < cells.size(); ++l) {
        QStringList padded;
        for (qsizetype c = 0; c < cells.at(l).size(); ++c) {
            const QString &cell = cells.at(l).at(c);
            // The figure, baseline and target columns are left-aligned and the numeric ones
            // right-aligned.
            padded << (c == 0 || c == 3 || c == 7 ? cell.leftJustified(widths[c]) : cell.rightJustified(widths[c]));
        }
        out += u"| "_s + padded.join(u" | "_s) + u" |\n"_s;
        if (l == 0) {
            // Each rule cell spans its column and the spaces beside it.
            QStringList rule;
            for (qsizetype c = 0; c < widths.size(); ++c)
                rule << (c == 0 || c == 3 || c == 7 ? QString(widths[c] + 2, u'-')
                                                    : QString(widths[c] + 1, u'-') + u':');
            out += u"|"_s + rule.join(u"|"_s) + u"|\n"_s;
        }
    }
    return out;
}

int Report::targets() const
{
    return int(
        std::count_if(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return row.target.kind != Target::None; }));
}

int Report::missed() const
{
    int count = 0;
    for (const Row &row : m_rows)
        if (!row.target.met(row.value, row.base > 0 ? row.value / row.base : -1))
            ++count;
    return count;
}

} // namespace bench

#pragma once
// Reading exported files back, for the tests of exports: an RFC 4180 reader,
// what a grid shows, and the cells of a workbook's first sheet.

#include "platform/grid/Grid.h"
#include "platform/grid/GridHeaderView.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QXmlStreamReader>

#ifdef PBDESK_ZIP_READER
#include <QtGui/private/qzipreader_p.h>
#endif

#include <optional>
#include <utility>

namespace exported {

using namespace Qt::StringLiterals;

// Records of RFC 4180 text: fields split by commas, records ended by CRLF,
// quoted fields holding anything with quotes doubled. Anything else (a bare
// CR or LF outside quotes, a quote inside an unquoted field, text after a
// closing quote) is a fault.
inline std::optional<QList<QStringList>> readCsv(const QString &text, QString *fault)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    const auto failAt = [&](const char *why) {
        *fault = u"%1 at %2"_s.arg(QLatin1StringView(why)).arg(i);
        return std::nullopt;
    };
    while (i < text.size()) {
        if (text.at(i) == u'"') {
            for (++i;; ++i) {
                if (i >= text.size())
                    return failAt("unclosed quote");
                if (text.at(i) == u'"') {
                    if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text.at(i);
            }
            if (i < text.size() && text.at(i) != u',' && text.at(i) != u'\r')
                return failAt("text after a closing quote");
        }
        while (i < text.size() && text.at(i) != u',' && text.at(i) != u'\r') {
            if (text.at(i) == u'\n' || text.at(i) == u'"')
                return failAt("bare LF or quote in an unquoted field");
            field += text.at(i++);
        }
        record << std::exchange(field, QString());
        if (i < text.size() && text.at(i) == u',') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || text.at(i + 1) != u'\n')
            return failAt("a record not ended by CRLF");
        i += 2;
        records << std::exchange(record, QStringList());
    }
    if (!record.isEmpty())
        return failAt("a last record not ended by CRLF");
    return records;
}

// What the grid shows: captions of the shown columns left to right as the
// header paints them, then each row's values as its delegate paints them
// (line breaks as written).
inline QList<QStringList> shownTable(const pb::Grid *grid)
{
    const QTableView *table = grid->tableView();
    const auto *header = qobject_cast<const pb::GridHeaderView *>(table->horizontalHeader());
    if (!header)
        return {};
    const QAbstractItemModel *model = table->model();
    QList<int> shown;
    for (int visual = 0; visual < header->count(); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            shown << header->logicalIndex(visual);
    QList<QStringList> rows;
    QStringList captions;
    for (int logical : shown)
        captions << header->sectionText(logical);
    rows << captions;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList values;
        for (int logical : shown) {
            const QModelIndex index = model->index(row, logical);
            const QVariant check = index.data(Qt::CheckStateRole);
            if (check.isValid()) {
                values << (check.toInt() == Qt::Checked ? u"TRUE"_s : u"FALSE"_s);
                continue;
            }
            const QVariant value = index.data(Qt::DisplayRole);
            const auto *delegate = qobject_cast<QStyledItemDelegate *>(table->itemDelegateForIndex(index));
            QString text = value.isValid() ? delegate->displayText(value, table->locale()) : QString();
            values << text.replace(QChar::LineSeparator, u'\n');
        }
        rows << values;
    }
    return rows;
}

#ifdef PBDESK_ZIP_READER
// The cells of a workbook's first sheet by row and column from 0: numbers
// as doubles, booleans as bools, text as strings.
inline QHash<QPair<int, int>, QVariant> readSheet(const QString &path, QString *fault)
{
    QZipReader zip(path);
    if (zip.status() != QZipReader::NoError) {
        *fault = u"not a zip file"_s;
        return {};
    }
    QStringList shared;
    QXmlStreamReader strings(zip.fileData(u"xl/sharedStrings.xml"_s));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"si"_s)
            shared << strings.readElementText(QXmlStreamReader::IncludeChildElements);
    // Characters XML cannot hold are written as _xHHHH_.
    const auto unescape = [](QString text) {
        static const QRegularExpression escaped(u"_x([0-9A-Fa-f]{4})_"_s);
        QRegularExpressionMatch match;
        while ((match = escaped.match(text)).hasMatch())
            text.replace(match.capturedStart(), match.capturedLength(), QChar(match.captured(1).toUShort(nullptr, 16)));
        return text;
    };
    const QByteArray xml = zip.fileData(u"xl/worksheets/sheet1.xml"_s);
    if (xml.isEmpty()) {
        *fault = u"no first sheet"_s;
        return {};
    }
    QHash<QPair<int, int>, QVariant> cells;
    QXmlStreamReader sheet(xml);
    static const QRegularExpression reference(u"^([A-Z]+)([0-9]+)$"_s);
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement || sheet.name() != u"c"_s)
            continue;
        const QRegularExpressionMatch at = reference.match(sheet.attributes().value(u"r"_s).toString());
        const QString type = sheet.attributes().value(u"t"_s).toString();
        int column = 0;
        for (QChar letter : at.captured(1))
            column = column * 26 + (letter.unicode() - u'A' + 1);
        const QPair<int, int> key{at.captured(2).toInt() - 1, column - 1};
        QString value;
        while (!(sheet.readNext() == QXmlStreamReader::EndElement && sheet.name() == u"c"_s) && !sheet.atEnd())
            if (sheet.isStartElement() && (sheet.name() == u"v"_s || sheet.name() == u"is"_s))
                value = sheet.readElementText(QXmlStreamReader::IncludeChildElements);
        if (type == u"inlineStr"_s || type == u"str"_s)
            cells.insert(key, unescape(value));
        else if (type == u"s"_s)
            cells.insert(key, unescape(shared.value(value.toInt())));
        else if (type == u"b"_s)
            cells.insert(key, value == u"1"_s);
        else
            cells.insert(key, value.toDouble());
    }
    if (sheet.hasError())
        *fault = sheet.errorString();
    return cells;
}
#endif

// The records of a CSV file, which must start with a UTF-8 byte-order mark.
inline std::optional<QList<QStringList>> readCsvFile(const QString &path, QString *fault)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *fault = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        *fault = u"no UTF-8 byte-order mark"_s;
        return std::nullopt;
    }
    return readCsv(QString::fromUtf8(bytes.mid(3)), fault);
}

} // namespace exported

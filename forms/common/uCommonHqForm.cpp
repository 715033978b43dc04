/*
 * Builds a quote ladder on a multi-record vertical grid whose rows run from LimitUp through five
 * sell levels, Last and five buy levels down to LimitDown. For each level, kQuoteFields creates a
 * table field and a grid row through member pointers. kLevels gives each row its translatable
 * caption and its side of the book. The table starts with two records of "-" placeholders.
 * Clicking or double-clicking a cell that holds a price, outside the volume record, emits that
 * price with the row's side.
 */
#include "forms/common/uCommonHqForm.h"

#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Guard.h"
#include "platform/models/MemTable.h"

#include <QEvent>
#include <QRegularExpression>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The quote record, top to bottom as the ladder shows it.
struct QuoteField {
    const char16_t *name;
    // Member pointers let one loop in the constructor fill thirteen field members and thirteen row
    // members.
    pb::Field *TfrmCommonHq::*field;
    pb::VerticalGridRow *TfrmCommonHq::*row;
};
// The order of these entries is the order of fields and rows, and their count sets the width of
// each placeholder record.
const QuoteField kQuoteFields[] = {
    {u"LimitUp", &TfrmCommonHq::mdMainLimitUp, &TfrmCommonHq::erMainLimitUp},
    {u"Sale5", &TfrmCommonHq::mdMainSale5, &TfrmCommonHq::erMainSale5},
    {u"Sale4", &TfrmCommonHq::mdMainSale4, &TfrmCommonHq::erMainSale4},
    {u"Sale3", &TfrmCommonHq::mdMainSale3, &TfrmCommonHq::erMainSale3},
    {u"Sale2", &TfrmCommonHq::mdMainSale2, &TfrmCommonHq::erMainSale2},
    {u"Sale1", &TfrmCommonHq::mdMainSale1, &TfrmCommonHq::erMainSale1},
    {u"Last", &TfrmCommonHq::mdMainLast, &TfrmCommonHq::erMainLast},
    {u"Buy1", &TfrmCommonHq::mdMainBuy1, &TfrmCommonHq::erMainBuy1},
    {u"Buy2", &TfrmCommonHq::mdMainBuy2, &TfrmCommonHq::erMainBuy2},
    {u"Buy3", &TfrmCommonHq::mdMainBuy3, &TfrmCommonHq::erMainBuy3},
    {u"Buy4", &TfrmCommonHq::mdMainBuy4, &TfrmCommonHq::erMainBuy4},
    {u"Buy5", &TfrmCommonHq::mdMainBuy5, &TfrmCommonHq::erMainBuy5},
    {u"LimitDown", &TfrmCommonHq::mdMainLimitDown, &TfrmCommonHq::erMainLimitDown},
};

// What the operator reads for each level, and the side of the book it quotes.
struct LevelDef {
    pb::VerticalGridRow *TfrmCommonHq::*row;
    const char *caption;
    TfrmCommonHq::QuoteSide side;
};
using Side = TfrmCommonHq::QuoteSide;
// sideOf and retranslate walk this table. A row left out gets side None, and its first cell keeps
// no translated caption.
const LevelDef kLevels[] = {
    {&TfrmCommonHq::erMainLimitUp, QT_TRANSLATE_NOOP("TfrmCommonHq", "LimitUp"), Side::None},
    {&TfrmCommonHq::erMainSale5, QT_TRANSLATE_NOOP("TfrmCommonHq", "Sale5"), Side::Sell},
    {&TfrmCommonHq::erMainSale4, QT_TRANSLATE_NOOP("TfrmCommonHq", "Sale4"), Side::Sell},
    {&TfrmCommonHq::erMainSale3, QT_TRANSLATE_NOOP("TfrmCommonHq", "Sale3"), Side::Sell},
    {&TfrmCommonHq::erMainSale2, QT_TRANSLATE_NOOP("TfrmCommonHq", "Sale2"), Side::Sell},
    {&TfrmCommonHq::erMainSale1, QT_TRANSLATE_NOOP("TfrmCommonHq", "Sale1"), Side::Sell},
    {&TfrmCommonHq::erMainLast, QT_TRANSLATE_NOOP("TfrmCommonHq", "Last"), Side::None},
    {&TfrmCommonHq::erMainBuy1, QT_TRANSLATE_NOOP("TfrmCommonHq", "Buy1"), Side::Buy},
    {&TfrmCommonHq::erMainBuy2, QT_TRANSLATE_NOOP("TfrmCommonHq", "Buy2"), Side::Buy},
    {&TfrmCommonHq::erMainBuy3, QT_TRANSLATE_NOOP("TfrmCommonHq", "Buy3"), Side::Buy},
    {&TfrmCommonHq::erMainBuy4, QT_TRANSLATE_NOOP("TfrmCommonHq", "Buy4"), Side::Buy},
    {&TfrmCommonHq::erMainBuy5, QT_TRANSLATE_NOOP("TfrmCommonHq", "Buy5"), Side::Buy},
    {&TfrmCommonHq::erMainLimitDown, QT_TRANSLATE_NOOP("TfrmCommonHq", "LimitDown"), Side::None},
};

// A price as a ladder cell holds it: an optional sign, digits, an optional
// fraction; blanks around it do not count.
bool isPrice(const QString &text)
{
    // "12.5", "-3.", "+7" and ".5" match; "1e3", "-" and "" do not, so the "-" placeholder is
    // never taken as a price.
    static const QRegularExpression pattern(u"^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"_s);
    return pattern.match(text).hasMatch();
}

constexpr int PlaceholderRecords = 2;
const QString Placeholder = u"-"_s;

} // namespace

TfrmCommonHq::TfrmCommonHq(QWidget *owner)
    : TfrmCommonGridVertical(owner)
{
    setObjectName(u"frmCommonHq"_s);
    setCaption(u"frmCommonHq"_s);
    // Keeps the inherited width and sets only the height.
    setClientSize(width(), 237);

    grdMain->resize(grdMain->width(), 237);
    grdMain->setLayoutStyle(pb::VerticalGrid::LayoutStyle::MultiRecord);

    const QString tablePrefix = mdMain->objectName();
    const QString rowPrefix = u"erMain"_s;
    // A hidden row for the memory table's record id, added before the quote rows.
    erMainRecId = grdMain->addEditorRow(rowPrefix + pb::MemTable::RecIdField, pb::MemTable::RecIdField);
    erMainRecId->setVisible(false);
    for (const QuoteField &quote : kQuoteFields) {
        const QString name = QString::fromUtf16(quote.name);
        // For Sale1 this gives the field "mdMainSale1" and the row "erMainSale1", both on the
        // field name "Sale1".
        this->*quote.field = mdMain->addField(tablePrefix + name, name);
        this->*quote.row = grdMain->addEditorRow(rowPrefix + name, name);
    }
    mdMain->setActiveOnCreate(true);
    storePlaceholderQuotes();
    // Must follow the loop, since it dereferences the row pointers the loop sets.
    retranslate();
    pb::bindHandler(grdMain, &pb::VerticalGrid::cellClicked, this, &TfrmCommonHq::grdMainCellClick);
    pb::bindHandler(grdMain, &pb::VerticalGrid::cellDoubleClicked, this, &TfrmCommonHq::grdMainCellDblClick);
}

void TfrmCommonHq::storePlaceholderQuotes()
{
    // One record is thirteen "-" cells, one per quote field; the table gets two such records.
    const QStringList record(qsizetype(std::size(kQuoteFields)), Placeholder);
    mdMain->setStoredRows(QList<QStringList>(PlaceholderRecords, record));
}

TfrmCommonHq::QuoteSide TfrmCommonHq::sideOf(const pb::VerticalGridRow *row) const
{
    // A linear search over the thirteen levels; the hidden record-id row, or any row not listed,
    // gets None.
    for (const LevelDef &level : kLevels)
        if (this->*level.row == row)
            return level.side;
    return QuoteSide::None;
}

void TfrmCommonHq::grdMainCellClick(pb::VerticalGridRow *row, int cellIndex, int record)
{
    // An empty result emits nothing: the volume record, a placeholder or any text that is not a
    // price.
    const QString price = priceAt(row, cellIndex, record);
    if (!price.isEmpty())
        Q_EMIT priceClicked(price, sideOf(row));
}

void TfrmCommonHq::grdMainCellDblClick(pb::VerticalGridRow *row, int cellIndex, int record)
{
    const QString price = priceAt(row, cellIndex, record);
    if (!price.isEmpty())
        Q_EMIT priceDoubleClicked(price, sideOf(row));
}

void TfrmCommonHq::changeEvent(QEvent *event)
{
    // applyDeskLanguage sends this event whenever it installs or removes translators, so the
    // captions follow; the base class still gets the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TfrmCommonGridVertical::changeEvent(event);
}

void TfrmCommonHq::retranslate()
{
    for (const LevelDef &level : kLevels)
        (this->*level.row)->cell(0)->setCaption(tr(level.caption));
}

void TfrmCommonHq::setVolumeRecord(int record)
{
    // Cells of this record, the volume record, are never offered as prices: priceAt returns empty
    // for them.
    m_volumeRecord = record;
}

int TfrmCommonHq::volumeRecord() const
{
    return m_volumeRecord;
}

QString TfrmCommonHq::priceAt(const pb::VerticalGridRow *row, int cellIndex, int record) const
{
    // Checked before the cell is read, so a volume figure that looks like a number is never sent
    // as a price.
    if (record == m_volumeRecord)
        return {};
    // Trimmed first, so blanks around a price do not stop it from matching.
    const QString text = grdMain->cellValue(row, cellIndex, record).trimmed();
    return isPrice(text) ? text : QString();
}

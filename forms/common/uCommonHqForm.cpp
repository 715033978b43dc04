#include "forms/common/uCommonHqForm.h"

#include "platform/models/MemTable.h"
#include "platform/grid/VerticalGrid.h"

#include <QEvent>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The quote record, top to bottom as the ladder shows it.
struct QuoteField {
    const char16_t *name;
    pb::Field *TfrmCommonHq::*field;
    pb::VerticalGridRow *TfrmCommonHq::*row;
};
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

// What the operator reads for each level.
struct LevelDef {
    pb::VerticalGridRow *TfrmCommonHq::*row;
    const char *caption;
};
const LevelDef kLevels[] = {
    {&TfrmCommonHq::erMainLimitUp, QT_TRANSLATE_NOOP("TfrmCommonHq", "LimitUp")},
    {&TfrmCommonHq::erMainSale5, QT_TRANSLATE_NOOP("TfrmCommonHq", "Sale5")},
    {&TfrmCommonHq::erMainSale4, QT_TRANSLATE_NOOP("TfrmCommonHq", "Sale4")},
    {&TfrmCommonHq::erMainSale3, QT_TRANSLATE_NOOP("TfrmCommonHq", "Sale3")},
    {&TfrmCommonHq::erMainSale2, QT_TRANSLATE_NOOP("TfrmCommonHq", "Sale2")},
    {&TfrmCommonHq::erMainSale1, QT_TRANSLATE_NOOP("TfrmCommonHq", "Sale1")},
    {&TfrmCommonHq::erMainLast, QT_TRANSLATE_NOOP("TfrmCommonHq", "Last")},
    {&TfrmCommonHq::erMainBuy1, QT_TRANSLATE_NOOP("TfrmCommonHq", "Buy1")},
    {&TfrmCommonHq::erMainBuy2, QT_TRANSLATE_NOOP("TfrmCommonHq", "Buy2")},
    {&TfrmCommonHq::erMainBuy3, QT_TRANSLATE_NOOP("TfrmCommonHq", "Buy3")},
    {&TfrmCommonHq::erMainBuy4, QT_TRANSLATE_NOOP("TfrmCommonHq", "Buy4")},
    {&TfrmCommonHq::erMainBuy5, QT_TRANSLATE_NOOP("TfrmCommonHq", "Buy5")},
    {&TfrmCommonHq::erMainLimitDown, QT_TRANSLATE_NOOP("TfrmCommonHq", "LimitDown")},
};

constexpr int PlaceholderRecords = 2;
const QString Placeholder = u"-"_s;

} // namespace

TfrmCommonHq::TfrmCommonHq(QWidget *owner)
    : TfrmCommonGridVertical(owner)
{
    setObjectName(u"frmCommonHq"_s);
    setCaption(u"frmCommonHq"_s);
    setClientSize(width(), 237);

    grdMain->resize(grdMain->width(), 237);
    grdMain->setLayoutStyle(pb::VerticalGrid::LayoutStyle::MultiRecord);

    const QString tablePrefix = mdMain->objectName();
    const QString rowPrefix = u"erMain"_s;
    erMainRecId = grdMain->addEditorRow(rowPrefix + pb::MemTable::RecIdField, pb::MemTable::RecIdField);
    erMainRecId->setVisible(false);
    for (const QuoteField &quote : kQuoteFields) {
        const QString name = QString::fromUtf16(quote.name);
        this->*quote.field = mdMain->addField(tablePrefix + name, name);
        this->*quote.row = grdMain->addEditorRow(rowPrefix + name, name);
    }
    mdMain->setActiveOnCreate(true);
    storePlaceholderQuotes();
    retranslate();
}

void TfrmCommonHq::storePlaceholderQuotes()
{
    const QStringList record(qsizetype(std::size(kQuoteFields)), Placeholder);
    mdMain->setStoredRows(QList<QStringList>(PlaceholderRecords, record));
}

void TfrmCommonHq::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TfrmCommonGridVertical::changeEvent(event);
}

void TfrmCommonHq::retranslate()
{
    for (const LevelDef &level : kLevels)
        (this->*level.row)->cell(0)->setCaption(tr(level.caption));
}

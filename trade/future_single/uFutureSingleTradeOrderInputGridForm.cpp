/*
 * Builds the futures order ticket from constant tables: the one-row record mdMain, the lookup
 * editors with their list columns, the grid rows with their cells, and the words used for
 * captions. The constructor only builds these parts. FormCreate then makes the ticket's own data
 * center, binds the five lists to its tables and filters the asset units to the record's product.
 * After that, the lookup handlers copy the row they locate into the record, and takeQuote and
 * beginOrder move the focus and the editing for the order panel. Captions are set again on every
 * language change.
 */
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"

#include "data/uFutureSingleTradeDataCenterForm.h"
#include "platform/editors/LabelEdit.h"
#include "platform/editors/LookupComboBox.h"
#include "platform/editors/RadioGroup.h"
#include "platform/editors/SpinEdit.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Create.h"
#include "platform/models/DataSource.h"
#include "platform/models/MemTable.h"
#include "trade/future_single/uConsts.h"

#include <QEvent>
#include <QSpinBox>

using namespace Qt::StringLiterals;

// The shared instance that the order panel creates once and that its ladder handlers reach; it
// turns null when the ticket is destroyed.
QPointer<TfrmFutureSingleTradeOrderInputGrid> frmFutureSingleTradeOrderInputGrid;

namespace {

using Ticket = TfrmFutureSingleTradeOrderInputGrid;

// One field of the ticket record: the member that receives the created field, its name (the field
// object is named "mdMain" followed by it), and its value in the stored initial row.
struct FieldDef {
    pb::Field *Ticket::*member;
    const char16_t *name;
    const char16_t *initial; // null: absent
};

// The ticket record and its built-in order.
// clang-format off
const FieldDef kFields[] = {
    {&Ticket::mdMainProductId, u"ProductId", u"100"},
    {&Ticket::mdMainProductName, u"ProductName", u"产品1"},
    {&Ticket::mdMainAssetId, u"AssetId", u"1001"},
    {&Ticket::mdMainAssetName, u"AssetName", u"单元1"},
    {&Ticket::mdMainInterCode, u"InterCode", u"000001SZ"},
    {&Ticket::mdMainMarketNo, u"MarketNo", nullptr},
    {&Ticket::mdMainStockCode, u"StockCode", u"000001"},
    {&Ticket::mdMainStockName, u"StockName", u"深发展A"},
    {&Ticket::mdMainInvestType, u"InvestType", u"a"},
    {&Ticket::mdMainMM, u"MM", u"W"},
    {&Ticket::mdMainKP, u"KP", u"W"},
    {&Ticket::mdMainEntrustDirection, u"EntrustDirection", u"W"},
    {&Ticket::mdMainAmount, u"Amount", u"10"},
    {&Ticket::mdMainAmountMax, u"AmountMax", u"100"},
    {&Ticket::mdMainPriceType, u"PriceType", u"1"},
    {&Ticket::mdMainPrice, u"Price", u"100"},
};
// clang-format on

struct ListColumnDef {
    // One column of a lookup's drop-down list, naming the field of the list source it shows.
    const char16_t *field;
    int width;    // 0: as wide as the column's text
    int minWidth; // -1: the default
    // Set only for comInvestType's name column, which is captioned "InvestType"; a null caption
    // reaches the column as a null QString.
    const char16_t *caption = nullptr;
};

// One lookup editor, wired in the constructor: the member that receives it, its object name, the
// data source its list reads, the key field, the list columns and the handler for its value
// changes.
struct LookupDef {
    pb::LookupComboBoxItem *Ticket::*member;
    const char16_t *name;
    pb::DataSource *Ticket::*listSource;
    const char16_t *keyField;
    std::initializer_list<ListColumnDef> columns;
    // Counts within columns: comInvestType's 1 names InvestTypeName and comStockCode's 1 names
    // StockCode, while the product and asset lookups use 0, their key column.
    int listFieldIndex;
    bool header;
    bool autoSize;
    bool idleButton;
    // Bound to the item's editValueChanged. Each handler reads the key from the record field, not
    // from the editor.
    void (Ticket::*handler)();
};

// clang-format off
const LookupDef kLookups[] = {
    {&Ticket::comProductId, u"comProductId", &Ticket::dsProductInfo, u"ProductId",
     {{u"ProductId", 0, -1}, {u"ProductName", 0, -1}}, 0, true, true, false,
     &Ticket::comProductIdPropertiesEditValueChanged},
    {&Ticket::comAssetId, u"comAssetId", &Ticket::dsAssetInfo, u"AssetId",
     {{u"AssetId", 0, -1}, {u"AssetName", 0, -1}}, 0, true, true, true,
     &Ticket::comAssetIdPropertiesEditValueChanged},
    {&Ticket::comInvestType, u"comInvestType", &Ticket::dsInvestInfo, u"InvestType",
     {{u"InvestType", 0, 0}, {u"InvestTypeName", 70, -1, u"InvestType"}}, 1, false, false, false,
     &Ticket::comInvestTypePropertiesEditValueChanged},
    {&Ticket::comPriceType, u"comPriceType", &Ticket::dsPriceInfo, u"PriceType",
     {{u"PriceType", 0, 0}, {u"PriceTypeName", 100, -1}}, 1, false, false, true,
     &Ticket::comPriceTypePropertiesEditValueChanged},
    {&Ticket::comStockCode, u"comStockCode", &Ticket::dsStockInfo, u"InterCode",
     {{u"InterCode", 0, 0}, {u"StockCode", 70, 70}, {u"StockName", 100, 100}}, 1, true, true, true,
     &Ticket::comStockCodePropertiesEditValueChanged},
};
// clang-format on

struct DataSourceDef {
    // Each of the five sources is made in the constructor without a data set; FormCreate later
    // binds it to the matching table of the data center.
    pb::DataSource *Ticket::*member;
    const char16_t *name;
};

// clang-format off
const DataSourceDef kDataSources[] = {
    {&Ticket::dsProductInfo, u"dsProductInfo"}, {&Ticket::dsAssetInfo, u"dsAssetInfo"},
    {&Ticket::dsStockInfo, u"dsStockInfo"},     {&Ticket::dsInvestInfo, u"dsInvestInfo"},
    {&Ticket::dsPriceInfo, u"dsPriceInfo"},
};
// clang-format on

struct CellDef {
    const char16_t *item; // a repository item, or null for the row bound to "RecId"
    const char16_t *field;
    int width;
    const char16_t *caption = nullptr;
    // False only for the label cells, so that Tab passes over the names shown beside the pickers
    // and the amount's maximum.
    bool tabStop = true;
};

// One grid row. A multi row gets one cell per CellDef, with that cell's width, caption and tab
// stop. A single row binds only the first CellDef's field and item, so the width of that CellDef
// goes unused. separator is handed to setSeparator; only the amount row has one, "<=".
struct RowDef {
    pb::VerticalGridRow *Ticket::*member;
    const char16_t *name;
    bool multi;
    std::initializer_list<CellDef> cells;
    const char16_t *separator = nullptr;
};

// clang-format off
const RowDef kRows[] = {
    {&Ticket::erMainRecId, u"erMainRecId", false, {{nullptr, u"RecId", 50}}},
    {&Ticket::erProductId, u"erProductId", true,
     {{u"comProductId", u"ProductId", 70}, {u"lblProductName", u"ProductName", 50, nullptr, false}}},
    {&Ticket::erAssetId, u"erAssetId", true,
     {{u"comAssetId", u"AssetId", 70}, {u"lblAssetName", u"AssetName", 50, nullptr, false}}},
    {&Ticket::erStockCode, u"erStockCode", true,
     {{u"comStockCode", u"InterCode", 70, u"StockCode"},
      {u"lblStockName", u"StockName", FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MIN, nullptr, false},
      {u"comInvestType", u"InvestType", 50}}},
    {&Ticket::erMainMM, u"erMainMM", false, {{u"rgMM", u"MM", 50}}},
    {&Ticket::erMainKP, u"erMainKP", false, {{u"rgKP", u"KP", 50}}},
    {&Ticket::erAmount, u"erAmount", true,
     {{u"edtAmount", u"Amount", 70}, {u"lblAmountMax", u"AmountMax", 50, nullptr, false}},
     u"<="},
    {&Ticket::erPrice, u"erPrice", true, {{u"comPriceType", u"PriceType", 70, u"Price"}, {u"edtPrice", u"Price", 50}}},
};
// clang-format on

// The words the operator reads: each row's header (only the first cell's
// shows, the cells being as wide as the header) and the radio items, whose
// values stay as stored.
struct RowWord {
    // erMainRecId has no word here; the constructor hides it.
    pb::VerticalGridRow *Ticket::*row;
    const char *word;
};
// clang-format off
const RowWord kRowWords[] = {
    {&Ticket::erProductId, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeOrderInputGrid", "ProductId")},
    {&Ticket::erAssetId, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeOrderInputGrid", "AssetId")},
    {&Ticket::erStockCode, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeOrderInputGrid", "StockCode")},
    {&Ticket::erMainMM, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeOrderInputGrid", "MM")},
    {&Ticket::erMainKP, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeOrderInputGrid", "KP")},
    {&Ticket::erAmount, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeOrderInputGrid", "Amount")},
    {&Ticket::erPrice, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeOrderInputGrid", "Price")},
};
// clang-format on

struct RadioWords {
    // Only the captions change with the language. The values set by setItems stay "Buy"/"Sale" and
    // "Open"/"Close", so takeQuote's direction still matches in any language.
    pb::RadioGroupItem *Ticket::*item;
    const char *words[2]; // in the order of the items
};
// clang-format off
const RadioWords kRadioWords[] = {
    {&Ticket::rgMM,
     {QT_TRANSLATE_NOOP("TfrmFutureSingleTradeOrderInputGrid", "Buy"),
      QT_TRANSLATE_NOOP("TfrmFutureSingleTradeOrderInputGrid", "Sale")}},
    {&Ticket::rgKP,
     {QT_TRANSLATE_NOOP("TfrmFutureSingleTradeOrderInputGrid", "Open"),
      QT_TRANSLATE_NOOP("TfrmFutureSingleTradeOrderInputGrid", "Close")}},
};
// clang-format on

QString text(const char16_t *s)
{
    // A null pointer, such as MarketNo's initial value or a missing caption or separator, becomes
    // a null QString; otherwise the UTF-16 text up to its terminator is copied.
    return s ? QString::fromUtf16(s) : QString();
}

} // namespace

TfrmFutureSingleTradeOrderInputGrid::TfrmFutureSingleTradeOrderInputGrid(QWidget *owner)
    : TfrmCommonOrderInputGrid(owner)
{
    setObjectName(u"frmFutureSingleTradeOrderInputGrid"_s);
    setCaption(u"frmFutureSingleTradeOrderInputGrid"_s);

    // Each field is added in kFields order and its initial value is appended at the same position,
    // so the single stored row lines up with the fields: Amount gets "10", and MarketNo gets a
    // null value.
    QStringList initialRow;
    for (const FieldDef &def : kFields) {
        this->*def.member = mdMain->addField(u"mdMain"_s + text(def.name), text(def.name));
        initialRow << text(def.initial);
    }
    mdMain->setStoredRows({initialRow});
    mdMain->setActiveOnCreate(true);

    // The data sources are made before the lookups, because each lookup takes its list source from
    // these members.
    for (const DataSourceDef &def : kDataSources) {
        this->*def.member = new pb::DataSource(this);
        (this->*def.member)->setObjectName(text(def.name));
    }
    for (const LookupDef &def : kLookups) {
        auto *item = erMain->add(new pb::LookupComboBoxItem(erMain, text(def.name)));
        pb::LookupComboBoxProperties &p = item->properties();
        p.listSource = this->*def.listSource;
        p.KeyFieldNames = text(def.keyField);
        for (const ListColumnDef &c : def.columns) {
            pb::LookupListColumn column;
            column.fieldName = text(c.field);
            column.caption = text(c.caption);
            column.width = c.width;
            // A negative minWidth in the table leaves the column's own minimum. Zero or more is
            // set as given, for example 70 for StockCode or 0 for the key columns of the
            // investment and price types.
            if (c.minWidth >= 0)
                column.minWidth = c.minWidth;
            p.listColumns.append(column);
        }
        p.ListFieldIndex = def.listFieldIndex;
        p.showHeader = def.header;
        p.dropDownAutoSize = def.autoSize;
        p.idleButtonVisible = def.idleButton;
        item->setImmediatePost(true);
        pb::bindHandler(item, &pb::EditRepositoryItem::editValueChanged, this, def.handler);
        this->*def.member = item;
    }
    // The remaining editors are made one by one. Every item must exist before the rows below look
    // it up by its object name through erMain->item.
    edtAmount = erMain->add(new pb::SpinEditItem(erMain, u"edtAmount"_s));
    edtPrice = erMain->add(new pb::SpinEditItem(erMain, u"edtPrice"_s));
    lblStockName = erMain->add(new pb::LabelItem(erMain, u"lblStockName"_s));
    lblAmountMax = erMain->add(new pb::LabelItem(erMain, u"lblAmountMax"_s));
    rgMM = erMain->add(new pb::RadioGroupItem(erMain, u"rgMM"_s));
    // Two columns put both choices on one line. The stored values are the strings given to
    // setItems.
    rgMM->setColumns(2);
    rgMM->setItems({u"Buy"_s, u"Sale"_s});
    rgKP = erMain->add(new pb::RadioGroupItem(erMain, u"rgKP"_s));
    rgKP->setColumns(2);
    rgKP->setItems({u"Open"_s, u"Close"_s});
    lblProductName = erMain->add(new pb::LabelItem(erMain, u"lblProductName"_s));
    lblAssetName = erMain->add(new pb::LabelItem(erMain, u"lblAssetName"_s));

    for (const RowDef &def : kRows) {
        // A single-editor row binds the first cell's field and item. For erMainRecId the item name
        // is null, so the lookup is made with a null QString.
        pb::VerticalGridRow *row = def.multi ? grdMain->addMultiEditorRow(text(def.name))
                                             : grdMain->addEditorRow(text(def.name), text(def.cells.begin()->field),
                                                                     erMain->item(text(def.cells.begin()->item)));
        if (def.multi) {
            for (const CellDef &c : def.cells) {
                pb::VerticalGridCell *cell = row->addCell(erMain->item(text(c.item)), text(c.field), c.width);
                cell->setCaption(text(c.caption));
                cell->setTabStop(c.tabStop);
            }
        }
        if (def.separator)
            row->setSeparator(text(def.separator));
        this->*def.member = row;
    }
    // The RecId row stays in the grid, bound to its field, but the operator never sees it.
    erMainRecId->setVisible(false);
    // The captions are set here in the current language; changeEvent sets them again on each
    // language change.
    retranslate();
}

// Null before FormCreate, and null again once the data center is destroyed, since it is held by a
// QPointer.
TfrmFutureSingleTradeDataCenter *TfrmFutureSingleTradeOrderInputGrid::dataCenter() const
{
    return m_dataCenter;
}

void TfrmFutureSingleTradeOrderInputGrid::FormCreate()
{
    TfrmCommonOrderInputGrid::FormCreate();
    // Every ticket makes its own data center and keeps to it, so its lists and
    // its handlers always see the same tables.
    m_dataCenter = pb::create<TfrmFutureSingleTradeDataCenter>(this);
    // The global pointer is moved to this ticket's center too, so code that reads the global sees
    // the center of the ticket whose FormCreate ran last.
    frmFutureSingleTradeDataCenter = m_dataCenter;
    dsProductInfo->setDataSet(m_dataCenter->mdProductInfoO);
    dsAssetInfo->setDataSet(m_dataCenter->mdAssetInfoO);
    dsStockInfo->setDataSet(m_dataCenter->mdStockInfoO);
    dsInvestInfo->setDataSet(m_dataCenter->mdInvestInfoO);
    dsPriceInfo->setDataSet(m_dataCenter->mdPriceInfoO);
    // Only the asset units of the ticket's product are ever offered.
    filterAssetsByProduct(mdMainProductId->AsString());
    // Widens the stock name cell from the MIN width it was built with to the MAX width.
    clearData();
}

// Touches only the width of the stock name cell; the record's values are left as they are.
void TfrmFutureSingleTradeOrderInputGrid::clearData()
{
    erStockCode->cell(1)->setWidth(FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MAX);
}

void TfrmFutureSingleTradeOrderInputGrid::filterAssetsByProduct(const QString &productId)
{
    pb::MemTable *assets = m_dataCenter->mdAssetInfoO;
    // The filter list is rebuilt from empty each time, so a new product drops the previous
    // product's units. A product with no units leaves the list empty.
    assets->setProgrammedFilter(true);
    assets->FilterList().Clear();
    // Every asset unit of the product, in stored order, whatever the filter
    // shows now. The table finds them in place: walking its cursor over a
    // million units would take many frames.
    for (int number : assets->recordNumbersWhere(m_dataCenter->mdAssetInfoOProductId->fieldName(), productId))
        assets->FilterList().Add(number);
    // The filter takes effect only here. The product handler then reads the current row, or Eof
    // when there is none.
    assets->UpdateFilters();
}

void TfrmFutureSingleTradeOrderInputGrid::comProductIdPropertiesEditValueChanged()
{
    TfrmFutureSingleTradeDataCenter *dc = m_dataCenter;
    // A key without its row copies nothing.
    if (!dc->mdProductInfoO->Locate(comProductId->properties().KeyFieldNames, mdMainProductId->AsString(),
                                    pb::loCaseInsensitive))
        return;
    // The record takes the key as the table stores it, so "p1" becomes "P1" before the assets are
    // filtered by it.
    mdMainProductId->setAsString(dc->mdProductInfoOProductId->AsString());
    mdMainProductName->setAsString(dc->mdProductInfoOProductName->AsString());
    filterAssetsByProduct(mdMainProductId->AsString());
    // When the product has no units, both asset fields are emptied. Otherwise the current unit
    // after filtering fills them.
    if (dc->mdAssetInfoO->Eof()) {
        mdMainAssetId->setAsString(QString());
        mdMainAssetName->setAsString(QString());
    } else {
        mdMainAssetId->setAsString(dc->mdAssetInfoOAssetId->AsString());
        mdMainAssetName->setAsString(dc->mdAssetInfoOAssetName->AsString());
    }
}

void TfrmFutureSingleTradeOrderInputGrid::comAssetIdPropertiesEditValueChanged()
{
    TfrmFutureSingleTradeDataCenter *dc = m_dataCenter;
    // An asset key that cannot be located leaves the asset name as it was.
    if (!dc->mdAssetInfoO->Locate(comAssetId->properties().KeyFieldNames, mdMainAssetId->AsString(),
                                  pb::loCaseInsensitive))
        return;
    mdMainAssetName->setAsString(dc->mdAssetInfoOAssetName->AsString());
}

void TfrmFutureSingleTradeOrderInputGrid::comStockCodePropertiesEditValueChanged()
{
    TfrmFutureSingleTradeDataCenter *dc = m_dataCenter;
    if (!dc->mdStockInfoO->Locate(comStockCode->properties().KeyFieldNames, mdMainInterCode->AsString(),
                                  pb::loCaseInsensitive))
        return;
    // The located instrument fills the market, code and name, all taken from the same row.
    mdMainMarketNo->setAsString(dc->mdStockInfoOMarketNo->AsString());
    mdMainStockCode->setAsString(dc->mdStockInfoOStockCode->AsString());
    mdMainStockName->setAsString(dc->mdStockInfoOStockName->AsString());
    // A market number of "7" narrows the name cell to the MIN width, and any other value gives the
    // MAX width. A key that cannot be located returns earlier, so the width is then unchanged.
    erStockCode->cell(1)->setWidth(mdMainMarketNo->AsString() == u"7"_s ? FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MIN
                                                                        : FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MAX);
}

void TfrmFutureSingleTradeOrderInputGrid::comInvestTypePropertiesEditValueChanged()
{
    // This only moves the investment type table's current row to the record's value; nothing is
    // copied into the record, and a failed locate is ignored.
    m_dataCenter->mdInvestInfoO->Locate(comInvestType->properties().KeyFieldNames, mdMainInvestType->AsString(),
                                        pb::loCaseInsensitive);
}

void TfrmFutureSingleTradeOrderInputGrid::comPriceTypePropertiesEditValueChanged()
{
    // As with the investment type, only the price type table's current row moves.
    m_dataCenter->mdPriceInfoO->Locate(comPriceType->properties().KeyFieldNames, mdMainPriceType->AsString(),
                                       pb::loCaseInsensitive);
}

void TfrmFutureSingleTradeOrderInputGrid::takeQuote(const QString &price, const QString &direction)
{
    // What is being edited goes into the record first, so that it cannot
    // overwrite the quote afterwards.
    grdMain->closeEditor(true);
    // An empty direction, which a single click on the ladder gives, leaves the buy/sell choice as
    // it is.
    if (!direction.isEmpty())
        mdMainMM->setAsString(direction);
    mdMainPrice->setAsString(price);
    // The grid takes the focus before a cell can open for editing in it.
    grdMain->setFocus(Qt::OtherFocusReason);
    // If the price cell cannot be opened, the price is still stored, but nothing is selected.
    if (!grdMain->editCell(erPrice, 1))
        return;
    // Cell 1 of erPrice is edtPrice. If its active editor is a spin edit, its whole text is
    // selected, so the next key typed replaces the price.
    if (auto *spin = qobject_cast<pb::SpinEdit *>(grdMain->activeEditor()))
        spin->spinBox()->selectAll();
}

void TfrmFutureSingleTradeOrderInputGrid::beginOrder()
{
    grdMain->setFocus(Qt::ShortcutFocusReason);
    // Cell 0 of erProductId is the product lookup, so the operator starts with the product.
    grdMain->editCell(erProductId, 0);
}

void TfrmFutureSingleTradeOrderInputGrid::changeEvent(QEvent *event)
{
    // The captions are redone on each language change, and every event, including that one, still
    // goes to the base class.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TfrmCommonOrderInputGrid::changeEvent(event);
}

void TfrmFutureSingleTradeOrderInputGrid::retranslate()
{
    for (const RowWord &def : kRowWords)
        (this->*def.row)->cell(0)->setCaption(tr(def.word));
    for (const RadioWords &def : kRadioWords)
        (this->*def.item)->setCaptions({tr(def.words[0]), tr(def.words[1])});
    // The captions are drawn inside the grid's viewport, so a repaint is requested for them to
    // appear.
    grdMain->viewport()->update();
}

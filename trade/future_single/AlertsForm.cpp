/*
 * Builds the alerts view: a filter row aligned to the top, holding a severity box and a text
 * field, over a grid that fills the rest. bind attaches an alert store once, puts an AlertFilter
 * proxy between the store and the grid, and adds one grid column for each store column. Both
 * filter controls end in edFilterChange, which hands the chosen least severity and the typed text
 * to the proxy. After bind, every alert in the store is marked read when the view is shown and
 * whenever rows arrive while it is visible.
 */
#include "trade/future_single/AlertsForm.h"

#include "desk/books/AlertStore.h"
#include "desk/books/FieldCaptions.h"
#include "forms/common/uCommonGridForm.h"
#include "platform/grid/Grid.h"
#include "platform/kernel/Align.h"
#include "platform/kernel/Guard.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace pbdesk {

namespace {

// The choices of the severity box: the least severity shown.
struct SeverityChoice {
    const char *word;
    desk::AlertSeverity least;
};
// The indexes match the severity box's items; the words are only marked for translation here and
// are translated in retranslate.
const SeverityChoice kSeverityChoices[] = {
    {QT_TRANSLATE_NOOP("pbdesk::AlertsForm", "All"), desk::AlertSeverity::Info},
    {QT_TRANSLATE_NOOP("pbdesk::AlertsForm", "Warnings and errors"), desk::AlertSeverity::Warning},
    {QT_TRANSLATE_NOOP("pbdesk::AlertsForm", "Errors"), desk::AlertSeverity::Error},
};

// Keeps the alerts of a least severity whose source or text holds a text.
class AlertFilter final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setFilter(desk::AlertSeverity least, const QString &text)
    {
        m_least = least;
        m_text = text.trimmed();
        // invalidateFilter makes the proxy run filterAcceptsRow again over every source row with
        // the new criteria.
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        // Treats the source model as the AlertStore set in bind; rows under a parent, and rows
        // past the end of the store's list, are rejected.
        const auto *alerts = static_cast<const desk::AlertStore *>(sourceModel());
        if (sourceParent.isValid() || sourceRow >= alerts->alerts().size())
            return false;
        const desk::Alert &alert = alerts->alerts().at(sourceRow);
        // An alert passes only when its severity's value is at least the chosen least severity.
        if (int(alert.severity) < int(m_least))
            return false;
        // An empty text keeps every alert of enough severity; otherwise the text must appear,
        // ignoring case, in the alert's text or in its source's text.
        return m_text.isEmpty() || alert.text.contains(m_text, Qt::CaseInsensitive)
               || desk::AlertStore::sourceText(alert.source).contains(m_text, Qt::CaseInsensitive);
    }

private:
    desk::AlertSeverity m_least = desk::AlertSeverity::Info;
    QString m_text;
};

} // namespace

AlertsForm::AlertsForm(QWidget *owner)
    : TfrmCommon(owner)
{
    setObjectName(u"frmFutureSingleTradeAlerts"_s);
    setCaption(u"frmFutureSingleTradeAlerts"_s);
    setClientSize(635, 299);

    pnlFilter = new QWidget(this);
    pnlFilter->setObjectName(u"pnlFilter"_s);
    auto *row = new QHBoxLayout(pnlFilter);
    row->setContentsMargins(2, 2, 2, 2);
    cbSeverity = new QComboBox(pnlFilter);
    cbSeverity->setObjectName(u"cbSeverity"_s);
    // Adds one empty item per choice, so retranslate can set the texts by index and set them again
    // on a language change.
    for (int i = 0; i < int(std::size(kSeverityChoices)); ++i)
        cbSeverity->addItem(QString());
    edFilter = new QLineEdit(pnlFilter);
    edFilter->setObjectName(u"edFilter"_s);
    edFilter->setClearButtonEnabled(true);
    row->addWidget(cbSeverity);
    row->addWidget(edFilter, 1);
    // Fixes the filter row's height at its layout's size hint, so top alignment gives it exactly
    // that height.
    pnlFilter->setFixedHeight(pnlFilter->sizeHint().height());
    pb::setAlign(pnlFilter, pb::Align::Top);

    grdMain = new pb::Grid(this, u"grdMain"_s);
    pb::setAlign(grdMain, pb::Align::Client);
    gvMain = new pb::GridDBTableView(grdMain, u"gvMain"_s);
    gvMain->setGroupByBoxVisible(false);
    glMain = new pb::GridLevel(grdMain, u"glMain"_s, u"Alerts"_s);
    glMain->setGridView(gvMain);

    pb::bindHandler(cbSeverity, &QComboBox::currentIndexChanged, this, &AlertsForm::cbSeverityChange);
    pb::bindHandler(edFilter, &QLineEdit::textChanged, this, &AlertsForm::edFilterChange);
    retranslate();
}

void AlertsForm::bind(desk::AlertStore *alerts)
{
    // A second bind, or a null store, is ignored.
    if (m_alerts || !alerts)
        return;
    m_alerts = alerts;
    auto *filter = new AlertFilter(this);
    filter->setObjectName(u"shownAlerts"_s);
    filter->setSourceModel(alerts);
    shownAlerts = filter;
    // Adds one grid column for each store column, named gvMain plus the store's horizontal header
    // text, which also serves as the field name.
    for (int c = 0; c < alerts->columnCount(); ++c) {
        const QString field = alerts->headerData(c, Qt::Horizontal).toString();
        addFieldColumn(gvMain, u"gvMain"_s + field, field, desk::FieldSet::Alert);
    }
    gvMain->setDataModel(filter);
    grdMain->tableView()->horizontalHeader()->setStretchLastSection(true);
    // Alerts that arrive while the view is on screen are marked read at once; guarded keeps an
    // exception in the handler from escaping the signal.
    connect(alerts, &QAbstractItemModel::rowsInserted, this, [this] { pb::guarded([this] { markReadIfSeen(); }); });
    // Applies the current severity and text to the new proxy, then marks everything read if the
    // view is already showing.
    cbSeverityChange();
    markReadIfSeen();
}

void AlertsForm::cbSeverityChange()
{
    // Both controls apply one combined filter, so a severity change simply runs the text handler.
    edFilterChange();
}

void AlertsForm::edFilterChange()
{
    // The index is clamped into the choice table, so -1 from an empty box picks the first choice;
    // before bind there is no proxy and nothing changes.
    const int choice = qBound(0, cbSeverity->currentIndex(), int(std::size(kSeverityChoices)) - 1);
    if (auto *filter = static_cast<AlertFilter *>(shownAlerts))
        filter->setFilter(kSeverityChoices[choice].least, edFilter->text());
}

void AlertsForm::showEvent(QShowEvent *event)
{
    TfrmCommon::showEvent(event);
    // Marks alerts read after the base handler has run, when isVisible is already true.
    markReadIfSeen();
}

void AlertsForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TfrmCommon::changeEvent(event);
}

void AlertsForm::markReadIfSeen()
{
    // Nothing is marked read before bind, or while the view is hidden.
    if (m_alerts && isVisible())
        m_alerts->markAllRead();
}

void AlertsForm::retranslate()
{
    for (int i = 0; i < int(std::size(kSeverityChoices)); ++i)
        cbSeverity->setItemText(i, tr(kSeverityChoices[i].word));
    edFilter->setPlaceholderText(tr("Filter by source or text"));
}

} // namespace pbdesk

/*
 * Builds a popup frame over a header: a search line, a checkable list with one item per header
 * section in visual order, and a Show all button. fill() rebuilds the list from the header,
 * storing each item's logical index under Qt::UserRole and ticking it when its section is shown.
 * filter() hides the items whose text lacks the search text. Ticking an item shows or hides its
 * section at once. The filling flag keeps the item changes that code makes from reaching the
 * header, and the header is held by QPointer, so nothing touches it once it is gone.
 */
#include "grid/GridColumnChooser.h"

#include "grid/GridHeaderView.h"
#include "kernel/Guard.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace pb {

namespace {
// Fixed popup size in pixels; popup() keeps this whole rectangle on the screen.
constexpr int ChooserWidth = 240;
constexpr int ChooserHeight = 360;

// A column as the chooser lists it: its caption with its name beside it, so
// that the search finds it by either; a column without a caption by its name.
QString chooserText(const QAbstractItemModel *model, int logical)
{
    const QString name = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    const QVariant captionValue = model->headerData(logical, Qt::Horizontal, HeaderCaptionRole);
    // An invalid caption role value falls back to the name. For example, caption "Customer" with
    // name "cust_id" gives "Customer (cust_id)"; an equal or empty name gives the caption alone.
    const QString caption = captionValue.isValid() ? captionValue.toString() : name;
    if (caption == name || name.isEmpty())
        return caption;
    return u"%1 (%2)"_s.arg(caption, name);
}
} // namespace

struct GridColumnChooser::Private {
    QPointer<QHeaderView> header;
    QLineEdit *search = nullptr;
    QListWidget *list = nullptr;
    QPushButton *showAll = nullptr;
    // True while the list is changed by code, so itemChanged does not hide or show sections then.
    bool filling = false;
};

GridColumnChooser::GridColumnChooser(QHeaderView *header, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , d(std::make_unique<Private>())
{
    setObjectName(u"columnChooser"_s);
    setFrameShape(QFrame::StyledPanel);
    d->header = header;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    d->search = new QLineEdit(this);
    d->search->setObjectName(u"edtSearch"_s);
    d->search->setPlaceholderText(tr("Search columns"));
    d->search->setClearButtonEnabled(true);
    column->addWidget(d->search);
    d->list = new QListWidget(this);
    d->list->setObjectName(u"lstColumns"_s);
    d->list->setUniformItemSizes(true);
    column->addWidget(d->list, 1);
    d->showAll = new QPushButton(tr("Show all"), this);
    d->showAll->setObjectName(u"btnShowAll"_s);
    d->showAll->setAutoDefault(false);
    column->addWidget(d->showAll);
    resize(ChooserWidth, ChooserHeight);

    connect(d->search, &QLineEdit::textChanged, this, [this](const QString &text) { filter(text); });
    connect(d->showAll, &QPushButton::clicked, this, [this] { guarded([this] { showAll(); }); });
    connect(d->list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (d->filling || !d->header)
            return;
        // The item carries the section's logical index, so moved columns are still found by it.
        const int logical = item->data(Qt::UserRole).toInt();
        const bool hide = item->checkState() != Qt::Checked;
        // The last shown column stays: a header without columns offers no menu.
        if (hide && d->header->count() - d->header->hiddenSectionCount() <= 1) {
            // Re-checking the item emits itemChanged again; the flag makes that nested call return
            // early. For example, with 5 sections and 4 hidden, 5 - 4 = 1, so the last one is
            // ticked back.
            d->filling = true;
            item->setCheckState(Qt::Checked);
            d->filling = false;
            return;
        }
        d->header->setSectionHidden(logical, hide);
    });
    fill();
}

GridColumnChooser::~GridColumnChooser() = default;

QLineEdit *GridColumnChooser::searchBox() const
{
    return d->search;
}

QListWidget *GridColumnChooser::columnList() const
{
    return d->list;
}

QPushButton *GridColumnChooser::showAllButton() const
{
    return d->showAll;
}

void GridColumnChooser::popup(const QPoint &globalPos)
{
    const QScreen *screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPoint at = globalPos;
    if (screen) {
        const QRect free = screen->availableGeometry();
        // Clamps the top-left corner so the frame fits. With a right edge of 1919 and a width of
        // 240, x is at most 1680. qMax keeps the left edge on screen when the frame is wider than
        // the free area.
        at.setX(qMax(free.left(), qMin(at.x(), free.right() + 1 - width())));
        at.setY(qMax(free.top(), qMin(at.y(), free.bottom() + 1 - height())));
    }
    move(at);
    show();
    d->search->setFocus(Qt::PopupFocusReason);
}

void GridColumnChooser::fill()
{
    d->filling = true;
    d->list->clear();
    // With the header gone the list stays empty.
    if (d->header) {
        const QAbstractItemModel *model = d->header->model();
        for (int visual = 0; visual < d->header->count(); ++visual) {
            const int logical = d->header->logicalIndex(visual);
            auto *item = new QListWidgetItem(model ? chooserText(model, logical) : QString(), d->list);
            item->setData(Qt::UserRole, logical);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(d->header->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
        }
    }
    d->filling = false;
    // Reapplies the current search, so a rebuilt list still obeys it.
    filter(d->search->text());
}

void GridColumnChooser::filter(const QString &text)
{
    for (int row = 0; row < d->list->count(); ++row) {
        QListWidgetItem *item = d->list->item(row);
        // An empty or blank search contains-matches every item, so all items show.
        item->setHidden(!item->text().contains(text.trimmed(), Qt::CaseInsensitive));
    }
}

void GridColumnChooser::showAll()
{
    if (!d->header)
        return;
    // Unhides by logical index straight on the header, then rebuilds the list, since these changes
    // do not pass through itemChanged.
    for (int logical = 0; logical < d->header->count(); ++logical)
        d->header->setSectionHidden(logical, false);
    fill();
}

} // namespace pb

#pragma once
// The alerts view of the futures workspace: the desk's alerts, newest first,
// narrowed by severity and by a text the operator types. Shown, it counts
// every alert as read, those that arrive while it is on screen too.

#include "forms/common/uCommonForm.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QSortFilterProxyModel;
namespace desk {
class AlertStore;
} // namespace desk
namespace pb {
class Grid;
class GridDBTableView;
class GridLevel;
} // namespace pb

namespace pbdesk {

class AlertsForm final : public TfrmCommon {
    Q_OBJECT
public:
    explicit AlertsForm(QWidget *owner);

    // Shows alerts (not owned); once.
    void bind(desk::AlertStore *alerts);

    QWidget *pnlFilter;
    QComboBox *cbSeverity; // all, warnings and errors, errors
    QLineEdit *edFilter;   // a text in the source or the text
    pb::Grid *grdMain;
    pb::GridDBTableView *gvMain;
    pb::GridLevel *glMain;
    QSortFilterProxyModel *shownAlerts = nullptr; // what the grid shows

public Q_SLOTS:
    void cbSeverityChange();
    void edFilterChange();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void markReadIfSeen();
    void retranslate();

    QPointer<desk::AlertStore> m_alerts;
};

} // namespace pbdesk

#pragma once
// The lookup combo box: for a stored key it shows a text from the list table's
// row that holds that key, and lets the operator pick another row from a
// drop-down list of the table's visible rows. One control serves both as the
// in-place editor of LookupComboBoxItem and as a stand-alone control; the
// settings they share are LookupComboBoxProperties.

#include "editors/EditRepository.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class QAbstractItemModel;
class QTableView;

namespace pb {

class DataSource;
class MemTable;

// One column of the drop-down list.
struct LookupListColumn {
    static constexpr int DefaultMinWidth = 20;

    QString fieldName;
    QString caption;                // empty: the field name
    int width = 0;                  // pixels; 0: the field's width in digits plus 4, at least the caption's
    int minWidth = DefaultMinWidth; // a column of width 0 and minimum 0 is not shown

    bool isVisible() const;
};

// What a lookup shows and what it picks from. Only rows are ever read: the
// list table's cursor is never moved.
struct LookupComboBoxProperties {
    QPointer<DataSource> listSource;
    QString KeyFieldNames; // the column whose value is stored
    QList<LookupListColumn> listColumns;
    int ListFieldIndex = 0; // the list column (0-based) the closed editor shows
    bool showHeader = true;
    bool dropDownAutoSize = false; // the drop-down as wide as its columns; off: at least as wide as the editor
    int dropDownRows = 8;          // rows the drop-down shows before it scrolls; also the page step
    bool idleButtonVisible = true; // whether an idle grid cell draws the drop-down button

    MemTable *listTable() const;
    // The list can be shown with rows only when the table holds the key column
    // and the field of every list column; otherwise it is shown empty.
    bool isBound() const;
    int rowCount() const;
    int rowOfKey(const QString &key) const; // visible row holding key exactly, -1 if none
    QString keyAt(int visibleRow) const;
    QString displayTextAt(int visibleRow) const;
    QString displayText(const QString &key) const; // empty when no row holds key
    // The first row whose shown text equals text, else the first it starts
    // with, letter case ignored; -1 if none.
    int rowMatchingText(const QString &text) const;
    QString caption(int listColumn) const;
};

class LookupComboBox final : public InplaceEditor {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget *parent = nullptr);
    ~LookupComboBox() override;

    const LookupComboBoxProperties &properties() const;
    void setProperties(const LookupComboBoxProperties &properties);
    // A stand-alone control draws a frame; an in-place editor does not.
    void setFrame(bool on);

    QString editValue() const override;
    void setEditValue(const QString &value) override;
    QString text() const; // what the edit box shows

    // Opens the drop-down below the editor, or above where there is more room,
    // within the screen, with its columns whole as far as the screen allows.
    void showPopup();
    void hidePopup();
    bool isPopupVisible() const;
    QTableView *popup() const;
    // The model the drop-down shows: the list table itself, or an empty list
    // of the captioned columns while the list is not bound.
    QAbstractItemModel *listModel() const;
    QStringList visibleListKeys() const;
    // Picks a row as a click in the drop-down does, and closes it.
    void pickRow(int visibleRow);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

class LookupComboBoxItem final : public EditRepositoryItem {
    Q_OBJECT
public:
    explicit LookupComboBoxItem(QObject *parent, const QString &name);

    LookupComboBoxProperties &properties() { return m_properties; }
    const LookupComboBoxProperties &properties() const { return m_properties; }

    InplaceEditor *createEditor(QWidget *parent) const override;
    QString displayText(const QString &value) const override;
    void paintIdle(QPainter *painter, const QRect &rect, const QString &value, const QPalette &palette,
                   bool selected) const override;

private:
    LookupComboBoxProperties m_properties;
};

} // namespace pb

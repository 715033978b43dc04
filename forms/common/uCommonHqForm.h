#pragma once
// The five-level quote ladder: the quote record's thirteen fields top to
// bottom, every record of the table side by side.

#include "forms/common/uCommonGridVerticalForm.h"

namespace pb {
class Field;
class VerticalGridRow;
} // namespace pb

class TfrmCommonHq : public TfrmCommonGridVertical {
    Q_OBJECT
public:
    // The side of the book a level quotes: the sell levels (Sale1 to Sale5)
    // and the buy levels (Buy1 to Buy5); the limits and the last price quote
    // neither.
    enum class QuoteSide { None, Sell, Buy };
    Q_ENUM(QuoteSide)

    explicit TfrmCommonHq(QWidget *owner);

    pb::Field *mdMainLimitUp;
    pb::Field *mdMainSale5;
    pb::Field *mdMainSale4;
    pb::Field *mdMainSale3;
    pb::Field *mdMainSale2;
    pb::Field *mdMainSale1;
    pb::Field *mdMainLast;
    pb::Field *mdMainBuy1;
    pb::Field *mdMainBuy2;
    pb::Field *mdMainBuy3;
    pb::Field *mdMainBuy4;
    pb::Field *mdMainBuy5;
    pb::Field *mdMainLimitDown;

    pb::VerticalGridRow *erMainRecId;
    pb::VerticalGridRow *erMainLimitUp;
    pb::VerticalGridRow *erMainSale5;
    pb::VerticalGridRow *erMainSale4;
    pb::VerticalGridRow *erMainSale3;
    pb::VerticalGridRow *erMainSale2;
    pb::VerticalGridRow *erMainSale1;
    pb::VerticalGridRow *erMainLast;
    pb::VerticalGridRow *erMainBuy1;
    pb::VerticalGridRow *erMainBuy2;
    pb::VerticalGridRow *erMainBuy3;
    pb::VerticalGridRow *erMainBuy4;
    pb::VerticalGridRow *erMainBuy5;
    pb::VerticalGridRow *erMainLimitDown;

    // The side the level in row quotes; None for a row of no level.
    QuoteSide sideOf(const pb::VerticalGridRow *row) const;

    // The record (0 based) whose cells hold the levels' volumes instead of
    // prices: a click there hands no price on. -1, the default, for none.
    void setVolumeRecord(int record);
    int volumeRecord() const;

Q_SIGNALS:
    // The operator clicked, or double-clicked, a level's cell that holds a
    // number (the placeholder "-" is none): the price as the cell holds it,
    // trimmed, and the level's side.
    void priceClicked(const QString &price, TfrmCommonHq::QuoteSide side);
    void priceDoubleClicked(const QString &price, TfrmCommonHq::QuoteSide side);

public Q_SLOTS:
    void grdMainCellClick(pb::VerticalGridRow *row, int cellIndex, int record);
    void grdMainCellDblClick(pb::VerticalGridRow *row, int cellIndex, int record);

protected:
    // Stores the two placeholder records of "-" in mdMain, replacing what an
    // earlier definition stored.
    void storePlaceholderQuotes();
    void changeEvent(QEvent *event) override;

private:
    // The level names in the desk's language.
    void retranslate();
    // The price a cell holds, or an empty text when it holds no number.
    QString priceAt(const pb::VerticalGridRow *row, int cellIndex, int record) const;

    int m_volumeRecord = -1;
};

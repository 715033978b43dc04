#pragma once
// The reference data the desk trades on, as plain lists: products, their asset
// units, instruments, investment types and price types. The desk holds no
// reference data of its own; whoever starts it passes these in.

#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"

#include <QList>
#include <QString>

namespace desk {

struct DESK_EXPORT ReferenceData {
    struct Product {
        QString id;
        QString name;
    };
    struct AssetUnit {
        QString id;
        QString name;
        QString productId;
        Cents startBalance = -1; // its funds at the start; below 0: the desk's own start balance
    };
    // A fee: so much a lot, plus a rate of the traded value (price × lots ×
    // multiplier); an exchange's is usually one or the other.
    struct Fee {
        double perLot = 0; // cents
        double rate = 0;
    };
    // How an instrument trades and is counted.
    struct Terms {
        enum class Kind { Stock, Future };
        Kind kind = Kind::Stock;
        qint64 multiplier = 1; // units of the underlying a lot
        Cents tick = 1;        // prices are whole multiples of it
        qint64 lot = 1;        // amounts are whole multiples of it
        int precision = 2;     // decimals a price is written with
        double longMargin = 0; // a future's margin, as a rate of the value held
        double shortMargin = 0;
        Fee open;
        Fee close;      // closing what was opened on an earlier trading day
        Fee closeToday; // closing what was opened today
        qint64 maxOrder = 0;          // the most one order may ask; 0: the reference data's maxAmount
        bool closeTodayApart = false; // the exchange takes close-today and close-yesterday orders apart
    };
    struct Instrument {
        QString interCode; // code and market suffix, the instrument's key
        QString marketNo;
        QString code;
        QString name;
        Terms terms;
    };
    struct InvestType {
        QString code;
        QString name;
    };
    struct PriceType {
        QString code; // its meaning to the desk: Codes.h
        QString name;
    };

    QList<Product> products;
    QList<AssetUnit> assetUnits;
    QList<Instrument> instruments;
    QList<InvestType> investTypes;
    QList<PriceType> priceTypes;
    // The most one order may ask for: the ticket's maximum.
    qint64 maxAmount = 100;

    // Look-ups by key, compared exactly; null when none has it.
    const Product *product(const QString &id) const;
    const AssetUnit *assetUnit(const QString &id) const;
    const Instrument *instrument(const QString &interCode) const;
    // An instrument's terms; the default terms (a stock, a tick of 0.01)
    // for one the reference data do not have.
    const Terms &terms(const QString &interCode) const;
    const InvestType *investType(const QString &code) const;
    const PriceType *priceType(const QString &code) const;
};

} // namespace desk

#pragma once
// The reference data the desk trades on, as plain lists: products, their asset
// units, instruments, investment types and price types. The desk holds no
// reference data of its own; whoever starts it passes these in.

#include "DeskExport.h"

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
    };
    struct Instrument {
        QString interCode; // code and market suffix, the instrument's key
        QString marketNo;
        QString code;
        QString name;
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
    const InvestType *investType(const QString &code) const;
    const PriceType *priceType(const QString &code) const;
};

} // namespace desk

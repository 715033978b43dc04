// The chart view of the futures single-trade workspace on a bar store and a
// deal store of its own: it shows the instrument it is set to, its limits as
// lines and the desk's fills of it as markers, follows new quotes and fills
// as they come, and switches instruments.

#include "formsupport.h"

#include "desk/books/BarStore.h"
#include "desk/books/DealStore.h"
#include "platform/chart/PriceChart.h"
#include "platform/kernel/Create.h"
#include "trade/future_single/ChartForm.h"

#include <QDateTime>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace desk;
using pb::PriceChart;

namespace {

const QString Sz = u"000001SZ"_s;
const QString If = u"IF2412ZJ"_s;
const QDate Day(2026, 12, 14);

QDateTime at(const QString &time)
{
    return QDateTime(Day, QTime::fromString(time, u"HH:mm:ss"_s));
}

Quote quote(const QString &interCode, Cents last, qint64 volume)
{
    Quote q;
    q.interCode = interCode;
    q.limitUp = last * 11 / 10;
    q.limitDown = last * 9 / 10;
    q.last = last;
    q.volume = volume;
    return q;
}

// A fill row as the desk books it: the venue's deal id, its amount (below 0:
// taken back), price and time.
void fill(DealStore &deals, const QString &interCode, Direction direction, const QString &dealId, qint64 amount,
          Cents price, const QString &time)
{
    EntrustRecord deal;
    deal.serial = deals.rowCount() + 1;
    deal.interCode = interCode;
    deal.direction = direction;
    deal.dealNo = deal.serial;
    deal.dealId = dealId;
    deal.dealAmount = amount;
    deal.dealPrice = price;
    deal.updated = at(time);
    deals.add(deal);
}

// The chart's candles as "HH:mm open-close", its markers as "shape@price on candle".
QStringList candleTexts(const PriceChart *chart)
{
    QStringList out;
    for (const PriceChart::Candle &c : chart->candles())
        out << u"%1 %2-%3"_s.arg(QDateTime::fromMSecsSinceEpoch(c.time).toString(u"HH:mm"_s))
                   .arg(c.open, 0, 'f', 2)
                   .arg(c.close, 0, 'f', 2);
    return out;
}

QStringList markerTexts(const PriceChart *chart)
{
    QStringList out;
    for (int m = 0; m < chart->markers().size(); ++m) {
        const PriceChart::Marker &marker = chart->markers().at(m);
        out << u"%1@%2 on %3"_s.arg(marker.shape == PriceChart::MarkerShape::TriangleUpBelow ? u"up"_s : u"down"_s)
                   .arg(marker.price, 0, 'f', 2)
                   .arg(chart->markerCandle(m));
    }
    return out;
}

} // namespace

class tst_ChartForm : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<QWidget> host;
    std::unique_ptr<BarStore> bars;
    std::unique_ptr<DealStore> deals;
    QPointer<pbdesk::ChartForm> chart; // made once, as the workspace makes it

    QStringList liveReferences() const override
    {
        QStringList live = liveGlobalReferences();
        if (chart)
            live << u"frmFutureSingleTradeChart"_s;
        return live;
    }
    void initTest() override
    {
        host = std::make_unique<QWidget>();
        host->resize(800, 400);
        bars = std::make_unique<BarStore>();
        deals = std::make_unique<DealStore>();
    }
    void cleanupTest() override
    {
        host.reset();
        deals.reset();
        bars.reset();
    }
    void quoted(const QString &interCode, Cents last, qint64 volume, const QString &time)
    {
        bars->onQuoted(quote(interCode, last, volume), at(time).toMSecsSinceEpoch());
    }

private Q_SLOTS:
    void createdOnceAsTheOtherViews();
    void showsTheInstrumentsBarsLimitsAndFills();
    void followsQuotesAndFillsLive();
};

void tst_ChartForm::createdOnceAsTheOtherViews()
{
    auto *form = pb::createOnceAndShow(chart, host.get(), pb::Embedding::AfterCreate);
    QCOMPARE(form->objectName(), u"frmFutureSingleTradeChart"_s);
    QCOMPARE(pb::createOnceAndShow(chart, host.get(), pb::Embedding::AfterCreate), form);
    QCOMPARE(child<PriceChart>(form, u"chMain"_s), form->chMain);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    // It fills its host, the chart fills it.
    QCOMPARE(form->geometry(), host->rect());
    QCOMPARE(form->chMain->geometry(), form->rect());
    QVERIFY(form->chMain->width() >= form->chMain->minimumSizeHint().width());
    host.reset();
    QVERIFY(!chart);
}

void tst_ChartForm::showsTheInstrumentsBarsLimitsAndFills()
{
    quoted(Sz, 1230, 100, u"09:30:05"_s);
    quoted(If, 385020, 10, u"09:30:06"_s);
    quoted(Sz, 1234, 110, u"09:30:40"_s);
    quoted(Sz, 1231, 120, u"09:32:10"_s);
    fill(*deals, Sz, Direction::Buy, u"D1"_s, 2, 1232, u"09:30:41"_s);
    fill(*deals, If, Direction::Buy, u"D2"_s, 1, 385020, u"09:30:42"_s);
    fill(*deals, Sz, Direction::Sell, u"D3"_s, 1, 1231, u"09:32:11"_s);
    fill(*deals, Sz, Direction::Buy, u"D4"_s, 1, 1230, u"09:32:12"_s);
    fill(*deals, Sz, Direction::Buy, u"D4"_s, -1, 1230, u"09:32:30"_s); // taken back by the venue

    auto *form = pb::createOnceAndShow(chart, host.get(), pb::Embedding::AfterCreate);
    // Set before it is bound: shown once bound.
    form->setInstrument(Sz);
    QVERIFY(form->chMain->candles().isEmpty());
    form->bind(bars.get(), deals.get());
    QCOMPARE(form->instrument(), Sz);
    QCOMPARE(candleTexts(form->chMain),
             (QStringList{u"09:30 12.30-12.34"_s, u"09:31 12.34-12.34"_s, u"09:32 12.31-12.31"_s}));
    QCOMPARE(form->chMain->candles().first().volume, 10.0);
    QCOMPARE(form->chMain->lines().size(), 2);
    // The latest quote's limits: 12.31 * 1.1 and * 0.9, in whole cents.
    QCOMPARE(form->chMain->lines().at(0).price, 13.54);
    QCOMPARE(form->chMain->lines().at(1).price, 11.07);
    QCOMPARE(markerTexts(form->chMain), (QStringList{u"up@12.32 on 0"_s, u"down@12.31 on 2"_s}));
    QVERIFY(form->chMain->markers().first().toolTip.contains(u"09:30:41"_s));

    form->setInstrument(If);
    QCOMPARE(candleTexts(form->chMain), QStringList{u"09:30 3850.20-3850.20"_s});
    QCOMPARE(markerTexts(form->chMain), QStringList{u"up@3850.20 on 0"_s});

    // An instrument not yet quoted: nothing until it is.
    form->setInstrument(u"IC1609ZJ"_s);
    QVERIFY(form->chMain->candles().isEmpty());
    QVERIFY(form->chMain->lines().isEmpty());
    QVERIFY(form->chMain->markers().isEmpty());
    quoted(u"IC1609ZJ"_s, 600000, 5, u"09:33:00"_s);
    QCOMPARE(candleTexts(form->chMain), QStringList{u"09:33 6000.00-6000.00"_s});
}

void tst_ChartForm::followsQuotesAndFillsLive()
{
    quoted(Sz, 1230, 100, u"09:30:05"_s);
    auto *form = pb::createOnceAndShow(chart, host.get(), pb::Embedding::AfterCreate);
    form->bind(bars.get(), deals.get());
    form->setInstrument(Sz);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));

    quoted(Sz, 1236, 104, u"09:30:30"_s);
    quoted(Sz, 1240, 109, u"09:33:01"_s);
    QCOMPARE(candleTexts(form->chMain), (QStringList{u"09:30 12.30-12.36"_s, u"09:31 12.36-12.36"_s,
                                                     u"09:32 12.36-12.36"_s, u"09:33 12.40-12.40"_s}));
    QCOMPARE(form->chMain->candles().last().volume, 5.0);
    QCOMPARE(form->chMain->lastVisible(), 3);
    // Another instrument's quotes and fills leave the chart as it is.
    quoted(If, 385020, 10, u"09:33:02"_s);
    fill(*deals, If, Direction::Sell, u"D1"_s, 1, 385020, u"09:33:03"_s);
    QCOMPARE(form->chMain->candles().size(), 4);
    QVERIFY(form->chMain->markers().isEmpty());

    fill(*deals, Sz, Direction::Sell, u"D2"_s, 3, 1239, u"09:33:04"_s);
    QCOMPARE(markerTexts(form->chMain), QStringList{u"down@12.39 on 3"_s});
    fill(*deals, Sz, Direction::Sell, u"D2"_s, -3, 1239, u"09:33:20"_s);
    QVERIFY(form->chMain->markers().isEmpty());
    // The day's limits move with the quote.
    quoted(Sz, 1300, 120, u"09:33:30"_s);
    QCOMPARE(form->chMain->lines().at(0).price, 14.30);

    // Unbound from a store that goes, it shows what it had and does not fail.
    bars.reset();
    deals.reset();
    form->setInstrument(If);
    QVERIFY(form->chMain->candles().isEmpty());
}

QTEST_MAIN(tst_ChartForm)
#include "tst_chartform.moc"

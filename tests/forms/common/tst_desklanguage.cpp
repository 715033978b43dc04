// The desk's language: with a Chinese locale the words an operator reads are
// Chinese (ribbon, panel captions, the ticket's rows and radio items, the
// ladder's levels, the grids' column captions, Qt's own dialogs, why the live
// ticket would refuse an order); names, values, the fields the grids' models
// give and the component test window's captions never change; with any other
// locale every word is as written. The language step runs as the program runs
// it: at start-up, and as the customization step of every view.

#include "formsupport.h"

#include "app/Startup.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "desk/engine/Desk.h"
#include "desk/model/EntrustFields.h"
#include "desk/books/FieldCaptions.h"
#include "desk/books/FundStore.h"
#include "desk/books/PositionStore.h"
#include "desk/books/QuoteStore.h"
#include "desk/reference/SampleReference.h"
#include "desk/venues/SimVenue.h"
#include "forms/common/DeskLanguage.h"
#include "platform/docking/DockCaptionBar.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/editors/RadioGroup.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Panel.h"
#include "platform/models/MemTable.h"
#include "platform/ribbon/Bar.h"
#include "platform/ribbon/Ribbon.h"
#include "testbench/uFutureSingleTradeTest.h"
#include "testbench/uLoginForm.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"
#include "trade/live/LiveBinder.h"
#include "trade/live/OrderPanelBinding.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The OK button of Qt's own message box, as the operator reads it.
QString messageBoxOk()
{
    QMessageBox box(QMessageBox::Critical, u"pbdesk"_s, u"text"_s, QMessageBox::Ok);
    return box.button(QMessageBox::Ok)->text().remove(u'&');
}

// A word the operator reads: where it shows, and what it reads in English
// and in Chinese.
struct Word {
    QString where;
    std::function<QString()> read;
    QString english;
    QString chinese;
};

// The Deal grid's columns of the entrust fields given: what its header
// paints over them, or what its model's header names them, with spaces
// between.
QString dealColumns(const QStringList &fields, bool painted)
{
    const pb::Grid *grid = frmFutureSingleTradeDeal->grdMain;
    const auto *header = qobject_cast<const pb::GridHeaderView *>(grid->tableView()->horizontalHeader());
    const QAbstractItemModel *model = grid->tableView()->model();
    QStringList texts;
    for (const QString &field : fields)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == field)
                texts << (painted ? header->sectionText(c) : model->headerData(c, Qt::Horizontal).toString());
    return texts.join(u' ');
}

const QStringList kDealFields = {u"L_ENTRUST_SERIAL_NO"_s, u"EN_BUSIN_BALANCE"_s, u"VC_INTER_CODE"_s,
                                 u"C_ENTRUST_STATUS"_s};

QString tabText(pb::DockPanel *page)
{
    auto *tabs = qobject_cast<pb::TabContainerDockSite *>(page->parentNode());
    return tabs ? tabs->tabBar()->tabText(int(tabs->dockChildren().indexOf(page))) : QString();
}

// Every kind of word the language step changes, read from the windows the
// start-up and the two buttons made.
QList<Word> deskWords()
{
    QList<Word> words;
    auto add = [&words](const QString &where, std::function<QString()> read, const char16_t *english,
                        const char16_t *chinese) {
        words.append({where, std::move(read), QString::fromUtf16(english), QString::fromUtf16(chinese)});
    };
    add(
        u"ribbon tab"_s, [] { return frmPb->rtTradeManage->caption(); }, u"TradeManage", u"交易管理");
    add(
        u"ribbon tab in the strip"_s, [] { return frmPb->rbMain->tabBar()->tabText(1); }, u"QueryManage", u"查询管理");
    add(
        u"ribbon group"_s, [] { return frmPb->barFutureTrade->caption(); }, u"FutureTrade", u"期货交易");
    add(
        u"ribbon button"_s, [] { return frmPb->btnStockSingleTrade->caption(); }, u"StockSingleTrade", u"股票单笔交易");
    add(
        u"ribbon button hint"_s, [] { return frmPb->btnFutureSingleTrade->hint(); }, u"FutureSingleTrade",
        u"期货单笔交易");
    add(
        u"application button"_s, [] { return frmPb->rbMain->applicationButton()->property("text").toString(); },
        u"FILE", u"文件");
    add(
        u"workspace page"_s, [] { return tabText(frmPb->pnlFutureMultiTrade); }, u"FutureMultiTrade", u"期货批量交易");
    add(
        u"dock panel"_s, [] { return frmFutureSingleTradeMain->pnlFund->caption(); }, u"Fund", u"资金");
    add(
        u"dock caption bar"_s, [] { return frmFutureSingleTradeMain->pnlDeal->captionBar()->caption(); }, u"Deal",
        u"成交");
    add(
        u"dock tab"_s, [] { return tabText(frmFutureSingleTradeMain->pnlEntrust); }, u"Entrust", u"委托");
    add(
        u"ticket rows"_s, [] { return frmFutureSingleTradeOrderInputGrid->grdMain->headerTexts().join(u' '); },
        u"ProductId AssetId StockCode MM KP Amount Price", u"产品 资产单元 合约代码 买卖 开平 数量 价格");
    add(
        u"ticket radio items"_s,
        [] {
            const auto *t = frmFutureSingleTradeOrderInputGrid.data();
            return QStringList{t->rgMM->caption(0), t->rgMM->caption(1), t->rgKP->caption(0), t->rgKP->caption(1)}.join(
                u' ');
        },
        u"Buy Sale Open Close", u"买入 卖出 开仓 平仓");
    add(
        u"ladder levels"_s, [] { return frmFutureSingleTradeOrderHq->grdMain->headerTexts().join(u' '); },
        u"LimitUp Sale5 Sale4 Sale3 Sale2 Sale1 Last Buy1 Buy2 Buy3 Buy4 Buy5 LimitDown",
        u"涨停价 卖五 卖四 卖三 卖二 卖一 最新价 买一 买二 买三 买四 买五 跌停价");
    add(
        u"entrust grid columns"_s, [] { return dealColumns(kDealFields, true); },
        u"Entrust no. Deal amount Instrument Status", u"委托序号 成交金额 合约代码 委托状态");
    add(
        u"test ticket rows"_s, [] { return frmFutureSingleTradeTest->grdMain->headerTexts().first(); }, u"ProductId",
        u"产品");
    add(u"Qt's message box"_s, messageBoxOk, u"OK", u"确定");
    return words;
}

// What never changes with the language: names, values, the component test
// window's captions, the field names the grids' models give.
QStringList fixedWords()
{
    const auto *w = frmFutureSingleTradeMain.data();
    const auto *t = frmFutureSingleTradeOrderInputGrid.data();
    return {w->pnlFund->objectName(),
            frmPb->btnFutureSingleTrade->objectName(),
            frmPb->caption(),
            w->caption(),
            t->erProductId->cell(0)->fieldName(),
            t->mdMain->value(0, u"ProductName"_s),
            t->mdMain->value(0, u"MM"_s),
            t->rgMM->items().join(u','),
            frmLogin->dxDockPanel1->caption(),
            frmLogin->dxDockPanel4->caption(),
            frmLogin->dxTabContainerDockSite1->captionBar()->caption(),
            frmLogin->caption(),
            frmMain->btnPb->text(),
            dealColumns(kDealFields, false)};
}

const QStringList kFixedWords = {u"pnlFund"_s,
                                 u"btnFutureSingleTrade"_s,
                                 u"frmPb"_s,
                                 u"frmTruadeFutureMain"_s,
                                 u"ProductId"_s,
                                 u"产品1"_s,
                                 u"W"_s,
                                 u"Buy,Sale"_s,
                                 u"dxDockPanel1"_s,
                                 u"dxDockPanel4"_s,
                                 u"dxDockPanel4"_s,
                                 u"frmLogin"_s,
                                 u"PB"_s,
                                 kDealFields.join(u' ')};

// Lets the LanguageChange events that the step posted reach every window.
void deliverLanguageChange()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
}

} // namespace

class tst_DeskLanguage : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<DialogRecorder> dialogs;

    // The start-up, the two buttons an operator presses for the trading
    // workspace and the component test window.
    void openDesk(desk::Desk *desk = nullptr)
    {
        pbdesk::createStartupForms(desk);
        frmMain->show();
        frmMain->btnLogin->click();
        frmPb->show();
        frmPb->btnFutureSingleTrade->trigger();
        QVERIFY(frmFutureSingleTradeMain && frmFutureSingleTradeOrderInputGrid && frmFutureSingleTradeTest);
    }

    static void setLocale(const QString &name)
    {
        QLocale::setDefault(name.isEmpty() ? QLocale::system() : QLocale(name));
    }

    QStringList liveReferences() const override { return liveGlobalReferences(); }
    void initTest() override { dialogs = std::make_unique<DialogRecorder>(); }
    void cleanupTest() override
    {
        pbdesk::destroyStartupForms();
        setLocale({});
        pbdesk::applyDeskLanguage();
        deliverLanguageChange();
        const QStringList reported = dialogs->texts();
        dialogs.reset();
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }

private Q_SLOTS:
    void stepFollowsTheLocale_data();
    void stepFollowsTheLocale();
    void desksBuiltInALanguage_data();
    void desksBuiltInALanguage();
    void wordsChangeWithTheLanguage();
    void viewCreationRunsTheStep();
    void everyFieldCaptionInChinese_data();
    void everyFieldCaptionInChinese();
    void ticketSaysWhyInTheDesksLanguage();
    void systemLocaleAtStartUp_data();
    void systemLocaleAtStartUp();
};

void tst_DeskLanguage::stepFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("simplified Chinese") << u"zh_CN"_s << true;
    QTest::newRow("traditional Chinese") << u"zh_TW"_s << true;
    QTest::newRow("Chinese of Singapore") << u"zh_SG"_s << true;
    QTest::newRow("English") << u"en_US"_s << false;
    QTest::newRow("German") << u"de_DE"_s << false;
    QTest::newRow("Japanese") << u"ja_JP"_s << false;
    QTest::newRow("C") << u"C"_s << false;
}

void tst_DeskLanguage::stepFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, chinese);
    setLocale(locale);
    QCOMPARE(pbdesk::applyDeskLanguage(), chinese);
    QCOMPARE(pbdesk::applyDeskLanguage(), chinese); // a second step changes nothing
    QCOMPARE(QCoreApplication::translate("TfrmFutureSingleTradeMain", "Fund"), chinese ? u"资金"_s : u"Fund"_s);
    // Qt's dialogs speak the locale's own script.
    const QString ok = messageBoxOk();
    if (!chinese)
        QCOMPARE(ok, u"OK"_s);
    else
        QCOMPARE(ok, locale == u"zh_TW" ? u"確定"_s : u"确定"_s);
}

void tst_DeskLanguage::desksBuiltInALanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("Chinese") << u"zh_CN"_s << true;
    QTest::newRow("English") << u"en_US"_s << false;
    QTest::newRow("French") << u"fr_FR"_s << false;
}

void tst_DeskLanguage::desksBuiltInALanguage()
{
    QFETCH(QString, locale);
    QFETCH(bool, chinese);
    // Built after the step: every word is in place from the start.
    setLocale(locale);
    openDesk();
    for (const Word &word : deskWords())
        QCOMPARE(word.read(), chinese ? word.chinese : word.english);
    QCOMPARE(fixedWords(), kFixedWords);
}

void tst_DeskLanguage::wordsChangeWithTheLanguage()
{
    // A desk built in English turns Chinese when the step meets a Chinese
    // locale, and back: every window follows at once.
    setLocale(u"en_US"_s);
    openDesk();
    const QList<Word> words = deskWords();
    for (const bool chinese : {true, false, true}) {
        setLocale(chinese ? u"zh_CN"_s : u"en_GB"_s);
        QCOMPARE(pbdesk::applyDeskLanguage(), chinese);
        deliverLanguageChange();
        for (const Word &word : words)
            QVERIFY2(word.read() == (chinese ? word.chinese : word.english), qPrintable(word.where));
        QCOMPARE(fixedWords(), kFixedWords);
    }
    // Picking the Chinese "卖出" stores the value the desk always stored.
    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    frmPb->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frmPb));
    QVERIFY(ticket->grdMain->editCell(ticket->erMainMM));
    auto *group = qobject_cast<pb::RadioGroup *>(ticket->grdMain->activeEditor());
    QVERIFY(group);
    QCOMPARE(group->buttons().at(1)->text(), u"卖出"_s);
    group->buttons().at(1)->click();
    ticket->grdMain->closeEditor(true);
    QCOMPARE(ticket->mdMain->value(0, u"MM"_s), u"Sale"_s);
}

void tst_DeskLanguage::viewCreationRunsTheStep()
{
    // No start-up: the first view made runs the language step itself and
    // reads its own words in Chinese once the change has reached it.
    setLocale(u"zh_CN"_s);
    pb::Panel host(nullptr, u"host"_s);
    auto *ladder = pb::create<TfrmFutureSingleTradeOrderHq>(&host);
    deliverLanguageChange();
    QCOMPARE(ladder->grdMain->headerTexts().first(), u"涨停价"_s);
    QCOMPARE(QCoreApplication::translate("TfrmPb", "TradeManage"), u"交易管理"_s);
}

void tst_DeskLanguage::everyFieldCaptionInChinese_data()
{
    QTest::addColumn<desk::FieldSet>("set");
    QTest::addColumn<QStringList>("fields");
    const auto names = [](const QAbstractItemModel &store) {
        QStringList out;
        for (int c = 0; c < store.columnCount(); ++c)
            out << store.headerData(c, Qt::Horizontal).toString();
        return out;
    };
    const desk::ReferenceData reference = desk::sample::reference();
    QTest::newRow("entrust") << desk::FieldSet::Entrust << desk::entrustFieldNames();
    QTest::newRow("position") << desk::FieldSet::Position << names(desk::PositionStore());
    QTest::newRow("fund") << desk::FieldSet::Fund << names(desk::FundStore(reference.assetUnits, 0));
    QTest::newRow("quote") << desk::FieldSet::Quote << names(desk::QuoteStore(reference.instruments));
}

void tst_DeskLanguage::everyFieldCaptionInChinese()
{
    // Each caption has Chinese words of its own, as unlike each other as
    // the English ones.
    QFETCH(desk::FieldSet, set);
    QFETCH(QStringList, fields);
    setLocale(u"en_US"_s);
    QVERIFY(!pbdesk::applyDeskLanguage());
    QStringList english;
    for (const QString &field : std::as_const(fields))
        english << desk::fieldCaption(set, field);
    setLocale(u"zh_CN"_s);
    QVERIFY(pbdesk::applyDeskLanguage());
    QSet<QString> seen;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString chinese = desk::fieldCaption(set, fields.at(i));
        const bool hanzi = std::any_of(chinese.cbegin(), chinese.cend(),
                                       [](QChar c) { return c.script() == QChar::Script_Han; });
        QVERIFY2(hanzi && chinese != english.at(i), qPrintable(fields.at(i) + u": "_s + chinese));
        QVERIFY2(!seen.contains(chinese), qPrintable(fields.at(i) + u": "_s + chinese));
        seen.insert(chinese);
    }
}

void tst_DeskLanguage::ticketSaysWhyInTheDesksLanguage()
{
    // Bound to a live desk, the ticket gives the reason an order would be
    // refused in Chinese too, before anything is sent.
    setLocale(u"zh_CN"_s);
    QVERIFY(pbdesk::applyDeskLanguage());
    const desk::ReferenceData reference = desk::sample::reference();
    desk::SimVenue venue(reference, 1);
    venue.setQuoteRate(0);
    desk::Desk core(reference, &venue);
    const auto unbind = qScopeGuard([] { pbdesk::destroyStartupForms(); });
    venue.start();
    openDesk(&core);
    QVERIFY(frmFutureSingleTradeMain->liveBinder);
    pbdesk::OrderPanelBinding *live = frmFutureSingleTradeMain->liveBinder->orderPanel();
    QVERIFY(live && live->lblOrderCheck);
    pb::MemTable *ticket = frmFutureSingleTradeOrderInputGrid->mdMain;
    ticket->setValue(0, u"MM"_s, u"Buy"_s);
    ticket->setValue(0, u"KP"_s, u"Open"_s);
    ticket->setValue(0, u"Amount"_s, QString::number(reference.maxAmount + 1));
    QCOMPARE(live->lblOrderCheck->text(),
             u"将被拒绝：数量 %1 超过上限 %2"_s.arg(reference.maxAmount + 1).arg(reference.maxAmount));
}

void tst_DeskLanguage::systemLocaleAtStartUp_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Chinese desk") << u"zh_CN.UTF-8"_s << u"交易管理|资金|产品|卖一|确定"_s;
    QTest::newRow("Taiwanese desk") << u"zh_TW.UTF-8"_s << u"交易管理|资金|产品|卖一|確定"_s;
    QTest::newRow("English desk") << u"en_US.UTF-8"_s << u"TradeManage|Fund|ProductId|Sale1|OK"_s;
    QTest::newRow("German desk") << u"de_DE.UTF-8"_s << u"TradeManage|Fund|ProductId|Sale1|OK"_s;
    QTest::newRow("C") << u"C.UTF-8"_s << u"TradeManage|Fund|ProductId|Sale1|OK"_s;
}

void tst_DeskLanguage::systemLocaleAtStartUp()
{
    // The program as it starts on a desk with that system locale.
    QFETCH(QString, lcAll);
    QFETCH(QString, expected);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"LANGUAGE"_s);
    environment.remove(u"LC_MESSAGES"_s);
    environment.insert(u"LC_ALL"_s, lcAll);
    environment.insert(u"LANG"_s, lcAll);
    const ChildRun child = runSelf(u"--language-child"_s, environment);
    QCOMPARE(child.status, QProcess::NormalExit);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(QString::fromUtf8(child.out).trimmed(), expected);
}

// Run as a child process: the real start-up; the workspace opened; the words
// that the operator reads printed; the launcher closed.
static int runLanguageChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTimer::singleShot(0, &app, [] {
        frmMain->btnPb->click();
        frmPb->btnFutureSingleTrade->trigger();
        const QStringList words{frmPb->rtTradeManage->caption(), frmFutureSingleTradeMain->pnlFund->caption(),
                                frmFutureSingleTradeOrderInputGrid->grdMain->headerTexts().first(),
                                frmFutureSingleTradeOrderHq->grdMain->headerTexts().at(5), messageBoxOk()};
        std::fputs(words.join(u'|').toUtf8().constData(), stdout);
        std::fflush(stdout);
        frmMain->close();
    });
    return pbdesk::startUp(app);
}

int main(int argc, char **argv)
{
    return testMain(argc, argv, {{"--language-child", runLanguageChild}}, [](int testArgc, char **testArgv) {
        tst_DeskLanguage test;
        return QTest::qExec(&test, testArgc, testArgv);
    });
}

#include "tst_desklanguage.moc"

#include "app/uStartup.h"

#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "data/uCommonDataCenterForm.h"
#include "desk/Desk.h"
#include "desk/SimVenue.h"
#include "forms/common/uDeskLanguage.h"
#include "forms/common/uLiveDesk.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Guard.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <memory>

using namespace Qt::StringLiterals;

namespace pbdesk {

namespace {

// The value of "--name value" or "--name=value" at arguments[i], moving i past
// it; none when it is missing.
std::optional<QString> optionValue(const QStringList &arguments, qsizetype &i, const QString &inlineValue,
                                   bool hasInline)
{
    if (hasInline)
        return inlineValue;
    if (i + 1 >= arguments.size() || arguments.at(i + 1).startsWith(u"--"_s))
        return std::nullopt;
    return arguments.at(++i);
}

// The rows of one of the data center's reference tables, by field name.
QList<QHash<QString, QString>> rowsOf(const pb::MemTable *table)
{
    const QStringList fields = table->fieldNames();
    QList<QHash<QString, QString>> rows;
    for (const QStringList &stored : table->storedRows()) {
        QHash<QString, QString> row;
        for (qsizetype c = 0; c < fields.size() && c < stored.size(); ++c)
            row.insert(fields.at(c), stored.at(c));
        rows.append(row);
    }
    return rows;
}

} // namespace

desk::ReferenceData deskReferenceData()
{
    const std::unique_ptr<TfrmCommonDataCenter> center = std::make_unique<TfrmCommonDataCenter>(nullptr);
    desk::ReferenceData reference;
    for (const auto &row : rowsOf(center->mdProduct))
        reference.products.append({row.value(u"ProductId"_s), row.value(u"ProductName"_s)});
    for (const auto &row : rowsOf(center->mdAsset))
        reference.assetUnits.append({row.value(u"AssetId"_s), row.value(u"AssetName"_s), row.value(u"ProductId"_s)});
    for (const auto &row : rowsOf(center->mdStock))
        reference.instruments.append({row.value(u"InterCode"_s), row.value(u"MarketNo"_s), row.value(u"StockCode"_s),
                                      row.value(u"StockName"_s)});
    for (const auto &row : rowsOf(center->mdInvest))
        reference.investTypes.append({row.value(u"InvestType"_s), row.value(u"InvestTypeName"_s)});
    for (const auto &row : rowsOf(center->mdPrice))
        reference.priceTypes.append({row.value(u"PriceType"_s), row.value(u"PriceTypeName"_s)});
    return reference;
}

StartOptions parseStartOptions(const QStringList &arguments)
{
    StartOptions options;
    bool venueGiven = false;
    const auto fail = [&options](const QString &error) {
        options = StartOptions{};
        options.error = error;
        return options;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        const qsizetype equals = argument.indexOf(u'=');
        const bool hasInline = argument.startsWith(u"--"_s) && equals > 0;
        const QString name = hasInline ? argument.left(equals) : argument;
        const QString inlineValue = hasInline ? argument.mid(equals + 1) : QString();
        if (name == u"--venue"_s) {
            if (venueGiven)
                return fail(u"--venue is given twice"_s);
            venueGiven = true;
            const std::optional<QString> value = optionValue(arguments, i, inlineValue, hasInline);
            if (!value)
                return fail(u"--venue needs a venue: sim"_s);
            if (*value != u"sim"_s)
                return fail(u"unknown venue \"%1\": the one venue is sim"_s.arg(*value));
            options.venue = StartOptions::Venue::Sim;
        } else if (name == u"--seed"_s) {
            if (options.seed)
                return fail(u"--seed is given twice"_s);
            const std::optional<QString> value = optionValue(arguments, i, inlineValue, hasInline);
            static const QRegularExpression digits(u"^[0-9]{1,10}$"_s);
            const qulonglong seed = value && digits.match(*value).hasMatch() ? value->toULongLong() : 0;
            if (!value || !digits.match(*value).hasMatch() || seed > 0xFFFFFFFFull)
                return fail(u"--seed needs a whole number from 0 to 4294967295, not \"%1\""_s.arg(value.value_or(QString())));
            options.seed = quint32(seed);
        } else if (argument.startsWith(u'-')) {
            return fail(u"unknown option \"%1\""_s.arg(argument));
        } else {
            return fail(u"unexpected argument \"%1\""_s.arg(argument));
        }
    }
    if (options.seed && options.venue != StartOptions::Venue::Sim)
        return fail(u"--seed is for the simulated venue: give --venue sim with it"_s);
    return options;
}

QString startUsage()
{
    return u"pbdesk [--venue sim [--seed N]]"_s;
}

bool displayAvailable()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

void createStartupForms()
{
    // The language step before any window, so that every window is built
    // with the desk's words.
    applyDeskLanguage();
    // Whichever is created first is the main window: the launcher.
    frmMain = pb::create<TfrmMain>(nullptr);
    pb::Form::setMainForm(frmMain);
    frmPb = pb::create<TfrmPb>(nullptr);
}

void destroyStartupForms()
{
    // The application owns the two start-up windows and, through them,
    // everything embedded in them.
    delete frmPb.data();
    delete frmMain.data();
    pb::Form::setMainForm(nullptr);
}

int startUp(QApplication &app, const StartOptions &options, void (*createForms)())
{
    // Only the launcher ends the process, whatever else is open.
    app.setQuitOnLastWindowClosed(false);
    // The venue and the desk trading on it, for the length of the run; the
    // views bind to the desk as they are made. They outlive the windows.
    std::unique_ptr<desk::SimVenue> venue;
    std::unique_ptr<desk::Desk> core;
    const int code = pb::guardedMain([&] {
        if (options.venue == StartOptions::Venue::Sim) {
            const desk::ReferenceData reference = deskReferenceData();
            venue = std::make_unique<desk::SimVenue>(reference,
                                                     options.seed.value_or(QRandomGenerator::global()->generate()));
            core = std::make_unique<desk::Desk>(reference, venue.get());
            setLiveDesk(core.get());
            venue->start();
        }
        createForms();
        frmMain->show();
        return app.exec();
    });
    // Also after a failed start-up: what was made goes with its owner.
    destroyStartupForms();
    setLiveDesk(nullptr);
    return code;
}

} // namespace pbdesk

#include "app/Startup.h"

#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "desk/journal/DayJournal.h"
#include "desk/engine/Desk.h"
#include "desk/reference/ReferenceFile.h"
#include "desk/reference/ReferenceInUse.h"
#include "desk/reference/SampleReference.h"
#include "desk/venues/SimVenue.h"
#include "desk/venues/VenuePlugin.h"
#include "forms/common/DeskLanguage.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Guard.h"
#include "platform/kernel/LongTask.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <memory>
#include <utility>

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

const QString kVenueNames = u"sim or fix"_s;

} // namespace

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
        if (argument == u"--help"_s || argument == u"-h"_s) {
            options.show = StartOptions::Show::Help;
        } else if (argument == u"--version"_s) {
            options.show = StartOptions::Show::Version;
        } else if (name == u"--venue"_s) {
            if (venueGiven)
                return fail(u"--venue is given twice"_s);
            venueGiven = true;
            const std::optional<QString> value = optionValue(arguments, i, inlineValue, hasInline);
            if (!value)
                return fail(u"--venue needs a venue: %1"_s.arg(kVenueNames));
            if (*value == u"sim"_s)
                options.venue = StartOptions::Venue::Sim;
            else if (*value == u"fix"_s)
                options.venue = StartOptions::Venue::Fix;
            else
                return fail(u"unknown venue \"%1\": the venues are %2"_s.arg(*value, kVenueNames));
        } else if (name == u"--fix-config"_s) {
            if (!options.fixConfig.isEmpty())
                return fail(u"--fix-config is given twice"_s);
            const std::optional<QString> value = optionValue(arguments, i, inlineValue, hasInline);
            if (!value || value->isEmpty())
                return fail(u"--fix-config needs the FIX session settings file"_s);
            options.fixConfig = *value;
        } else if (name == u"--profile"_s) {
            if (!options.profile.isEmpty())
                return fail(u"--profile is given twice"_s);
            const std::optional<QString> value = optionValue(arguments, i, inlineValue, hasInline);
            if (!value || !desk::isProfileName(*value))
                return fail(u"--profile needs a name of 1 to 32 letters, digits, - or _, not \"%1\""_s.arg(
                    value.value_or(QString())));
            options.profile = *value;
        } else if (name == u"--journal"_s) {
            if (!options.journal.isEmpty())
                return fail(u"--journal is given twice"_s);
            const std::optional<QString> value = optionValue(arguments, i, inlineValue, hasInline);
            if (!value || value->isEmpty())
                return fail(u"--journal needs a PostgreSQL URL (postgresql://user@host:port/database)"_s);
            if (const QString why = desk::journalDatabaseProblem(*value); !why.isEmpty())
                return fail(u"--journal: "_s + why);
            options.journal = *value;
        } else if (name == u"--reference"_s) {
            if (!options.referenceFile.isEmpty())
                return fail(u"--reference is given twice"_s);
            const std::optional<QString> value = optionValue(arguments, i, inlineValue, hasInline);
            if (!value || value->isEmpty())
                return fail(u"--reference needs the reference data file"_s);
            options.referenceFile = *value;
        } else if (name == u"--seed"_s) {
            if (options.seed)
                return fail(u"--seed is given twice"_s);
            const std::optional<QString> value = optionValue(arguments, i, inlineValue, hasInline);
            static const QRegularExpression digits(u"^[0-9]{1,10}$"_s);
            const qulonglong seed = value && digits.match(*value).hasMatch() ? value->toULongLong() : 0;
            if (!value || !digits.match(*value).hasMatch() || seed > 0xFFFFFFFFull)
                return fail(
                    u"--seed needs a whole number from 0 to 4294967295, not \"%1\""_s.arg(value.value_or(QString())));
            options.seed = quint32(seed);
        } else if (argument.startsWith(u'-')) {
            return fail(u"unknown option \"%1\""_s.arg(argument));
        } else {
            return fail(u"unexpected argument \"%1\""_s.arg(argument));
        }
    }
    if (options.seed && options.venue != StartOptions::Venue::Sim)
        return fail(u"--seed is for the simulated venue: give --venue sim with it"_s);
    if (!options.fixConfig.isEmpty() && options.venue != StartOptions::Venue::Fix)
        return fail(u"--fix-config is for the FIX venue: give --venue fix with it"_s);
    if (!options.profile.isEmpty() && options.venue == StartOptions::Venue::None)
        return fail(u"--profile names the journal of a desk trading on a venue: give --venue with it"_s);
    if (!options.journal.isEmpty() && options.venue == StartOptions::Venue::None)
        return fail(u"--journal keeps the journal of a desk trading on a venue: give --venue with it"_s);
    if (options.venue == StartOptions::Venue::Fix && options.fixConfig.isEmpty())
        return fail(u"--venue fix needs --fix-config FILE"_s);
    return options;
}

QString helpText()
{
    return u"Usage: %1\n"
           "A trading workstation for a prime-brokerage futures desk.\n"
           "\n"
           "  --venue sim            trade on the embedded simulated venue\n"
           "  --seed N               the simulated market's seed (0 to 4294967295)\n"
           "  --venue fix            trade over FIX 4.4 (the FIX venue library must be installed)\n"
           "  --fix-config FILE      the FIX session's settings file\n"
           "  --profile NAME         whose day journal to keep (default: \"default\")\n"
           "  --journal URL          keep it in PostgreSQL: postgresql://user@host:port/database\n"
           "                         (the password in PGPASSWORD or ~/.pgpass)\n"
           "  --reference FILE       products, asset units and instruments from a JSON file\n"
           "  --help                 this text\n"
           "  --version              the program's version\n"
           "\n"
           "Without --venue the workstation opens without trading. Settings: pbdesk.ini in the user's\n"
           "configuration folder ([journal] dayChange, url, seat, [risk] rules); journals in the user's data folder.\n"_s
        .arg(startUsage());
}

QString versionText()
{
    return u"pbdesk %1\n"_s.arg(QStringLiteral(PBDESK_VERSION));
}

QString startUsage()
{
    return u"pbdesk [--venue sim [--seed N] | --venue fix --fix-config FILE] [--profile NAME] [--journal URL] "
           "[--reference FILE] [--help] [--version]"_s;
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

void createStartupForms(desk::Desk *desk)
{
    // The language step before any window, so that every window is built
    // with the desk's words.
    applyDeskLanguage();
    // Whichever is created first is the main window: the launcher.
    frmMain = pb::create<TfrmMain>(nullptr, desk);
    pb::Form::setMainForm(frmMain);
    frmPb = pb::create<TfrmPb>(nullptr, desk);
}

void destroyStartupForms()
{
    // The application owns the two start-up windows and, through them,
    // everything embedded in them.
    delete frmPb.data();
    delete frmMain.data();
    pb::Form::setMainForm(nullptr);
}

namespace {

// The venue the options ask for, started; null with the reason when it cannot be.
std::unique_ptr<desk::Venue> startVenue(const desk::ReferenceData &reference, const StartOptions &options,
                                        QString *error)
{
    if (options.venue == StartOptions::Venue::Fix) {
        const QString folder =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(u"fix"_s);
        const desk::VenueFactory create = desk::loadVenueFactory(u"pbdesk_fixvenue"_s, error);
        if (!create) {
            *error = u"the FIX venue is not available: %1 (it is built where QuickFIX is installed; "
                     "on Debian: apt-get install libquickfix-dev, then build again)"_s.arg(*error);
            return nullptr;
        }
        std::unique_ptr<desk::Venue> fix(create(reference, options.fixConfig, folder, error));
        if (!fix)
            return nullptr;
        // Connects once the desk has picked up the day (Venue::begin). A
        // venue that cannot be reached at start is told on the terminal as
        // well, once; the status bar keeps telling it until it is reached.
        const auto told = std::make_shared<bool>(false);
        QObject::connect(fix.get(), &desk::Venue::runningChanged, fix.get(),
                         [told](bool running) { *told = *told || running; });
        QObject::connect(fix.get(), &desk::Venue::connectFailed, fix.get(), [told](const QString &detail) {
            if (!std::exchange(*told, true))
                std::fprintf(stderr, "pbdesk: FIX venue: %s\n", qPrintable(detail));
        });
        return fix;
    }
    // Started now, so that its first quotes are there for the desk; it answers only to orders.
    auto sim = std::make_unique<desk::SimVenue>(reference,
                                                options.seed.value_or(QRandomGenerator::global()->generate()));
    sim->start();
    return sim;
}

QString settingsPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(u"pbdesk.ini"_s);
}

// When the trading day changes: [journal] dayChange=HH:mm in the settings
// file, 18:00 when not set.
QTime dayChange()
{
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    const QTime time = QTime::fromString(settings.value(u"journal/dayChange"_s).toString(), u"HH:mm"_s);
    return time.isValid() ? time : desk::DefaultDayChange;
}

constexpr int DefaultStaleQuoteSeconds = 30;
constexpr int DefaultAwaitTradesSeconds = 10;

// The risk rules of every asset unit: [risk] in the settings file over the
// defaults, and [risk-ID] over that for unit ID; [alerts]; and whether a seat
// may ask the others to cancel ([journal] cancelOtherSeats). A value that
// cannot be read keeps the rule as it was and is told on stderr.
void applyDeskSettings(desk::Desk &core)
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    QStringList problems;
    const desk::RiskLimits all = desk::RiskLimits::read(settings, u"risk"_s, desk::RiskLimits::defaults(), &problems);
    core.setRiskLimits(all);
    for (const desk::ReferenceData::AssetUnit &unit : core.reference().assetUnits)
        if (settings.childGroups().contains(u"risk-"_s + unit.id))
            core.setRiskLimits(unit.id, desk::RiskLimits::read(settings, u"risk-"_s + unit.id, all, &problems));
    for (const QString &problem : std::as_const(problems))
        std::fprintf(stderr, "pbdesk: warning: %s in %s\n", qPrintable(problem), qPrintable(settingsPath()));
    // Quotes that stop while entrusts are open are an alert after this long.
    bool ok = false;
    const int stale = settings.value(u"alerts/staleQuoteSeconds"_s, DefaultStaleQuoteSeconds).toInt(&ok);
    if (!ok || stale < 0)
        std::fprintf(stderr, "pbdesk: warning: alerts/staleQuoteSeconds is not a number of seconds in %s\n",
                     qPrintable(settingsPath()));
    core.setStaleQuoteAfter((ok && stale >= 0 ? stale : DefaultStaleQuoteSeconds) * 1000);
    // The trades an ended order was counted with that have not come are an alert after this long.
    const int await = settings.value(u"alerts/awaitTradesSeconds"_s, DefaultAwaitTradesSeconds).toInt(&ok);
    if (!ok || await < 0)
        std::fprintf(stderr, "pbdesk: warning: alerts/awaitTradesSeconds is not a number of seconds in %s\n",
                     qPrintable(settingsPath()));
    core.setAwaitTradesFor((ok && await >= 0 ? await : DefaultAwaitTradesSeconds) * 1000);
    // A seat cancels only its own entrusts unless the team lets it ask the others.
    core.setMayCancelOtherSeats(settings.value(u"journal/cancelOtherSeats"_s, false).toBool());
}

// Where the day's journal is kept: the PostgreSQL database of --journal, or
// of [journal] url= in the settings file, as [journal] seat= (the profile by
// default); else the per-user data folder. Empty, with why, when the settings
// cannot be used. A password never comes from here: libpq reads PGPASSWORD
// or ~/.pgpass.
QString journalPlace(const StartOptions &options, QString *seat, QString *error)
{
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    const QString url = options.journal.isEmpty() ? settings.value(u"journal/url"_s).toString() : options.journal;
    *seat = settings.value(u"journal/seat"_s).toString();
    if (!seat->isEmpty() && !desk::isProfileName(*seat)) {
        *error = u"[journal] seat in %1 needs a name of 1 to 32 letters, digits, - or _, not \"%2\""_s
                     .arg(settingsPath(), *seat);
        return {};
    }
    if (url.isEmpty())
        return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(u"journal"_s);
    if (const QString why = desk::journalDatabaseProblem(url); !why.isEmpty()) {
        *error = u"[journal] url in %1: %2"_s.arg(settingsPath(), why);
        return {};
    }
    return url;
}

// Opens today's journal of the profile and lets the desk take up the day.
// False, with why, when another pbdesk has it or its settings cannot be
// used; a journal that cannot be used otherwise leaves the desk running and
// refusing every order, saying why.
bool takeUpDay(desk::Desk &core, desk::Journal &journal, const StartOptions &options, QString *error)
{
    QString seat;
    const QString place = journalPlace(options, &seat, error);
    if (place.isEmpty())
        return false;
    const QString profile = options.profile.isEmpty() ? u"default"_s : options.profile;
    const QDate day = desk::tradingDay(QDateTime::currentDateTime(), dayChange());
    // The screen's thread never waits for the disk: an order goes once it is there.
    journal.setFlushInBackground(true);
    if (!desk::openDayJournal(journal, place, profile, day, core.reference(), desk::Desk::DefaultBalance, seat)) {
        if (journal.failure() == desk::Journal::Failure::InUse) {
            *error = journal.problem();
            return false;
        }
        std::fprintf(stderr, "pbdesk: %s; nothing can be sent\n", qPrintable(journal.problem()));
    }
    pb::LongTask replay(QCoreApplication::translate("pbdesk", "Replaying the day's journal…"));
    core.attachJournal(&journal, [&replay](qint64 done, qint64 total) { replay.step(done, total); });
    return true;
}

// The reference data the options ask for: the file's, or the sample's
// without one; none when the file cannot be fully read, each of its
// problems then told on stderr.
std::optional<desk::ReferenceData> loadReference(const StartOptions &options)
{
    if (options.referenceFile.isEmpty())
        return desk::sample::reference();
    pb::LongTask reading(QCoreApplication::translate("pbdesk", "Reading the reference file…"));
    const desk::ReferenceFile file = desk::readReferenceFile(
        options.referenceFile, [&reading](qint64 done, qint64 total) { reading.step(done, total); });
    for (const QString &warning : file.warnings)
        std::fprintf(stderr, "pbdesk: warning: %s\n", qPrintable(warning));
    for (const QString &problem : file.problems)
        std::fprintf(stderr, "pbdesk: %s\n", qPrintable(problem));
    if (!file.ok())
        return std::nullopt;
    return file.reference;
}

} // namespace

int startUp(QApplication &app, const StartOptions &options, void (*createForms)(desk::Desk *desk))
{
    // Only the launcher ends the process, whatever else is open.
    app.setQuitOnLastWindowClosed(false);
    // The venue and the desk trading on it, for the length of the run; the
    // windows are handed the desk, and the views bind to it as they are
    // made. They outlive the windows.
    std::unique_ptr<desk::Venue> venue;
    std::unique_ptr<desk::Desk> core;
    desk::Journal journal;
    const int code = pb::guardedMain([&] {
        const std::optional<desk::ReferenceData> reference = loadReference(options);
        if (!reference)
            return 2;
        // The data centers made from here on show it.
        if (!options.referenceFile.isEmpty())
            desk::inUse::setReference(*reference);
        if (options.venue != StartOptions::Venue::None) {
            QString error;
            venue = startVenue(*reference, options, &error);
            if (!venue) {
                std::fprintf(stderr, "pbdesk: %s\n", qPrintable(error));
                return 2;
            }
            core = std::make_unique<desk::Desk>(*reference, venue.get());
            applyDeskSettings(*core);
            if (!takeUpDay(*core, journal, options, &error) || !venue->begin(&error)) {
                std::fprintf(stderr, "pbdesk: %s\n", qPrintable(error));
                return 2;
            }
        }
        createForms(core.get());
        frmMain->show();
        return app.exec();
    });
    // Also after a failed start-up: what was made goes with its owner.
    destroyStartupForms();
    desk::inUse::reset();
    return code;
}

} // namespace pbdesk

#include "FixSession.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace fix {

namespace {

const QString DictionaryFileName = u"FIX44.xml"_s;

// Writes the dictionary into folder (made if missing) unless it is there as
// built; the reason when it cannot.
QString writeDictionary(const QString &folder)
{
    QFile built(u":/fix/FIX44.xml"_s);
    if (!built.open(QIODevice::ReadOnly))
        return u"the FIX data dictionary is missing from the program"_s;
    const QByteArray text = built.readAll();
    if (!QDir().mkpath(folder))
        return u"cannot make the folder %1"_s.arg(folder);
    const QString path = QDir(folder).filePath(DictionaryFileName);
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text)
        return {};
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return u"cannot write the FIX data dictionary to %1"_s.arg(path);
    return {};
}

// The call, made later on receiver's thread.
template <class... Args>
std::function<void(Args...)> queued(QObject *receiver, std::function<void(Args...)> call)
{
    if (!call)
        return {};
    return [receiver, call](Args... args) {
        QMetaObject::invokeMethod(
            receiver, [call, args...] { call(args...); }, Qt::QueuedConnection);
    };
}

} // namespace

std::map<std::string, std::string> defaultSettings(const QString &folder, fix::Engine::Role role)
{
    const QDir dir(folder);
    const bool desk = role == fix::Engine::Role::Initiator;
    return {
        {"FileStorePath", dir.filePath(u"store"_s).toStdString()},
        {"FileLogPath", dir.filePath(u"log"_s).toStdString()},
        {"UseDataDictionary", "Y"},
        {"DataDictionary", dir.filePath(DictionaryFileName).toStdString()},
        {"StartTime", desk ? "20:30:00" : "00:00:00"},
        {"EndTime", desk ? "15:30:00" : "00:00:00"},
        {"UseLocalTime", "Y"},
        {"StaleSeconds", "5"},
        {"ReconnectInterval", std::to_string(ReconnectSeconds)},
        // A gateway's reports carry standard fields the desk does not use
        // (TimeInForce, TradeDate, Currency, LastMkt, ...), its own fields,
        // and fields in another order: passed over, never a reason to reject
        // and lose the report. The fields the desk reads are still checked
        // against the dictionary: their types and the messages' required ones.
        {"AllowUnknownMsgFields", "Y"},
        {"ValidateUserDefinedFields", "N"},
        {"ValidateFieldsOutOfOrder", "N"},
    };
}

std::unique_ptr<fix::Engine> createSession(QObject *receiver, fix::Engine::Role role, const QString &settingsPath,
                                           const QString &dataFolder, SessionEvents events, QString *error)
{
    if (const QString problem = writeDictionary(dataFolder); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return nullptr;
    }
    fix::Engine::Events engineEvents;
    engineEvents.loggedOn = queued(receiver, events.loggedOn);
    engineEvents.loggedOut = queued(receiver, events.loggedOut);
    engineEvents.received = [intercept = events.intercept,
                             received = queued(receiver, events.received)](const fix::Message &message) {
        if ((intercept && intercept(message)) || !received)
            return;
        received(message);
    };
    if (const auto onEvent = queued(receiver, events.event))
        engineEvents.event = [onEvent](const std::string &text) { onEvent(QString::fromStdString(text)); };
    if (const auto onNotSent = queued(receiver, events.notSent))
        engineEvents.notSent = [onNotSent](const std::string &clOrdId, bool cancel) {
            onNotSent(QString::fromStdString(clOrdId), cancel);
        };
    std::string why;
    std::unique_ptr<fix::Engine> engine = fix::Engine::create(role, settingsPath.toStdString(),
                                                              defaultSettings(dataFolder, role),
                                                              std::move(engineEvents), &why);
    if (!engine && error)
        *error = QString::fromStdString(why);
    return engine;
}

} // namespace fix

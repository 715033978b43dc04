#pragma once
// How the desk's FIX venue and the venue serving the market start their FIX
// session: the settings a file leaves out, the data dictionary messages are
// checked against (built into the program, written out where QuickFIX reads
// it), and the engine's events taken up on a QObject's own thread.

#include "FixEngine.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace fix {

// Settings a file leaves out: a file store, a log folder and the data
// dictionary under folder, reconnecting every ReconnectSeconds, checks that
// pass over fields the desk does not use, orders not resent once older than
// StaleSeconds; and the session's day: a desk's (initiator's) that of a
// Chinese futures trading day, from 20:30 (the night session opens at 21:00)
// to 15:30 local time, the sequence numbers starting again in between; a
// venue's all day.
inline constexpr int ReconnectSeconds = 5;
std::map<std::string, std::string> defaultSettings(const QString &folder, fix::Engine::Role role);

struct SessionEvents {
    // Called on the engine's own thread before anything else: a message it
    // returns true for is taken there and not handed to received.
    std::function<bool(const fix::Message &)> intercept;
    std::function<void()> loggedOn;
    std::function<void()> loggedOut;
    std::function<void(const fix::Message &)> received;
    std::function<void(const QString &)> event;
    std::function<void(const QString &clOrdId, bool cancel)> notSent;
};

// Writes the data dictionary into dataFolder and reads the settings file
// with the defaults for that folder. Each event is called on receiver's
// thread, and never once receiver is gone. Null, with one line saying why in
// error, when the session cannot be set up.
std::unique_ptr<fix::Engine> createSession(QObject *receiver, fix::Engine::Role role, const QString &settingsPath,
                                           const QString &dataFolder, SessionEvents events, QString *error);

} // namespace fix

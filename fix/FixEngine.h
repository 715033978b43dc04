#pragma once
// QuickFIX behind a small interface of standard C++ types: one FIX session,
// as initiator (the desk) or acceptor (a venue), with QuickFIX's message
// store, resend and session-level checks.
//
// QuickFIX 1.15's headers declare dynamic exception specifications, which
// C++17 removed, so only FixEngine.cpp includes them, built as C++14. This
// header must stay valid C++14 and name nothing of Qt or QuickFIX.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fix {

struct Group;

// The fields of a message body or of one entry of a repeating group, in the
// order they are written, and the groups among them.
struct Fields {
    std::vector<std::pair<int, std::string>> fields;
    std::vector<Group> groups;

    // The value of a field; null when it is not there.
    const std::string *find(int tag) const;
    // The value of a field; empty when it is not there.
    std::string value(int tag) const;
    const Group *group(int countTag) const;
    void set(int tag, std::string value);
};

// A repeating group: its count field and its entries. Each entry starts with
// the group's delimiter field.
struct Group {
    int countTag = 0;
    std::vector<Fields> entries;
};

struct Message {
    std::string type; // MsgType (35)
    Fields body;
    bool possDup = false; // PossDupFlag (43): sent again, possibly already seen
    long long seqNum = 0; // MsgSeqNum (34) as received; 0 for a message to send
};

class Engine {
public:
    enum class Role { Initiator, Acceptor };

    // Called on the engine's own threads, never on the caller's.
    struct Events {
        std::function<void()> loggedOn;
        std::function<void()> loggedOut;
        // application messages that passed the session's checks, and the peer's
        // session-level rejects (MsgType 3)
        std::function<void(const Message &)> received;
        std::function<void(const std::string &)> event; // the session's own account: connecting, failing, rejecting
        // An order (or a cancel) the session was about to send again after a
        // drop, kept back as older than the settings' StaleSeconds: its ClOrdID.
        std::function<void(const std::string &clOrdId, bool cancel)> notSent;
    };

    // Reads the settings file; every key it leaves out of a session is taken
    // from defaults. Null, with the reason in error, when the file cannot be
    // read, QuickFIX rejects it, it does not name exactly one session, or that
    // session is not of this role.
    static std::unique_ptr<Engine> create(Role role, const std::string &settingsPath,
                                          const std::map<std::string, std::string> &defaults, Events events,
                                          std::string *error);
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Starts the session's thread: an initiator connects and logs on, and
    // reconnects after a drop; an acceptor listens. False, with the reason,
    // when it cannot start (an acceptor's port already taken, say).
    bool start(std::string *error);
    // Logs out, waits for the threads, and stops.
    void stop();

    // Sends an application message on the session; while the session is not
    // logged on it is stored and goes with the resend after the next logon.
    // The sequence number it went under in seqNum, for the answers that name
    // it (a session reject's RefSeqNum).
    bool send(const Message &message, std::string *error, long long *seqNum = nullptr);

    // A setting of the session as QuickFIX reads it; empty when not set.
    std::string setting(const std::string &key) const;

    // Drops the connection without logging out, as a failing network does.
    void dropConnection();
    // Expects the next incoming message under this sequence number: after the
    // next logon the peer sends again what came after it, marked as possible
    // duplicates, as after restoring an older store.
    void setNextIncomingSequence(int sequence);
    // The sequence number the next incoming message is expected under, as
    // the message store has it; 0 when there is no session.
    int nextIncomingSequence() const;

private:
    struct Private;
    explicit Engine(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

} // namespace fix

#include "FixEngine.h"

#include <quickfix/Application.h>
#include <quickfix/FileLog.h>
#include <quickfix/FileStore.h>
#include <quickfix/Session.h>
#include <quickfix/SessionSettings.h>
#include <quickfix/SocketAcceptor.h>
#include <quickfix/SocketInitiator.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

namespace fix {

const std::string *Fields::find(int tag) const
{
    for (const auto &field : fields)
        if (field.first == tag)
            return &field.second;
    return nullptr;
}

std::string Fields::value(int tag) const
{
    const std::string *text = find(tag);
    return text ? *text : std::string();
}

const Group *Fields::group(int countTag) const
{
    for (const Group &g : groups)
        if (g.countTag == countTag)
            return &g;
    return nullptr;
}

void Fields::set(int tag, std::string value)
{
    for (auto &field : fields) {
        if (field.first == tag) {
            field.second = std::move(value);
            return;
        }
    }
    fields.emplace_back(tag, std::move(value));
}

namespace {

void write(const Fields &from, FIX::FieldMap &to)
{
    for (const auto &field : from.fields)
        to.setField(field.first, field.second);
    for (const Group &group : from.groups) {
        if (group.entries.empty() || group.entries.front().fields.empty())
            continue;
        // Every entry's fields in the order they are first given: the delimiter first.
        std::vector<int> order;
        for (const Fields &entry : group.entries)
            for (const auto &field : entry.fields)
                if (std::find(order.begin(), order.end(), field.first) == order.end())
                    order.push_back(field.first);
        order.push_back(0);
        for (const Fields &entry : group.entries) {
            FIX::Group fixGroup(group.countTag, order.front(), order.data());
            write(entry, fixGroup);
            to.addGroup(group.countTag, fixGroup);
        }
    }
}

Fields read(const FIX::FieldMap &from)
{
    Fields out;
    std::set<int> countTags;
    for (auto g = from.g_begin(); g != from.g_end(); ++g)
        countTags.insert(g->first);
    for (auto field = from.begin(); field != from.end(); ++field)
        if (!countTags.count(field->getTag()))
            out.fields.emplace_back(field->getTag(), field->getString());
    for (auto g = from.g_begin(); g != from.g_end(); ++g) {
        Group group;
        group.countTag = g->first;
        for (const FIX::FieldMap *entry : g->second)
            group.entries.push_back(read(*entry));
        out.groups.push_back(std::move(group));
    }
    return out;
}

// QuickFIX's file log, with the session's events also told to the engine's owner.
class EventLog final : public FIX::Log {
public:
    EventLog(FIX::Log *file, const std::function<void(const std::string &)> &event)
        : m_file(file)
        , m_event(event)
    {
    }
    FIX::Log *file() const { return m_file; }
    void clear() override { m_file->clear(); }
    void backup() override { m_file->backup(); }
    void onIncoming(const std::string &text) override { m_file->onIncoming(text); }
    void onOutgoing(const std::string &text) override { m_file->onOutgoing(text); }
    void onEvent(const std::string &text) override
    {
        m_file->onEvent(text);
        if (m_event)
            m_event(text);
    }

private:
    FIX::Log *m_file;
    std::function<void(const std::string &)> m_event;
};

class EventLogFactory final : public FIX::LogFactory {
public:
    EventLogFactory(const FIX::SessionSettings &settings, const std::function<void(const std::string &)> &event)
        : m_files(settings)
        , m_event(event)
    {
    }
    FIX::Log *create() override { return new EventLog(m_files.create(), {}); }
    FIX::Log *create(const FIX::SessionID &session) override { return new EventLog(m_files.create(session), m_event); }
    void destroy(FIX::Log *log) override
    {
        auto *events = static_cast<EventLog *>(log);
        m_files.destroy(events->file());
        delete events;
    }

private:
    FIX::FileLogFactory m_files;
    std::function<void(const std::string &)> m_event;
};

const char *roleName(Engine::Role role)
{
    return role == Engine::Role::Initiator ? "initiator" : "acceptor";
}

} // namespace

struct Engine::Private final : FIX::Application {
    Role role = Role::Initiator;
    Events events;
    FIX::SessionSettings settings;
    FIX::SessionID session;
    std::unique_ptr<FIX::FileStoreFactory> stores;
    std::unique_ptr<EventLogFactory> logs;
    std::unique_ptr<FIX::Initiator> initiator;
    std::unique_ptr<FIX::Acceptor> acceptor;
    bool started = false;

    void onCreate(const FIX::SessionID &) override {}
    void onLogon(const FIX::SessionID &) override
    {
        if (events.loggedOn)
            events.loggedOn();
    }
    void onLogout(const FIX::SessionID &) override
    {
        if (events.loggedOut)
            events.loggedOut();
    }
    void toAdmin(FIX::Message &, const FIX::SessionID &) override {}
    void toApp(FIX::Message &, const FIX::SessionID &) throw(FIX::DoNotSend) override {}
    void fromAdmin(const FIX::Message &message,
                   const FIX::SessionID &) throw(FIX::FieldNotFound, FIX::IncorrectDataFormat, FIX::IncorrectTagValue,
                                                 FIX::RejectLogon) override
    {
        // The peer's session-level reject of something sent: the one admin
        // message its owner hears of.
        if (message.getHeader().getField(FIX::FIELD::MsgType) == "3")
            tell(message);
    }
    void fromApp(const FIX::Message &message,
                 const FIX::SessionID &) throw(FIX::FieldNotFound, FIX::IncorrectDataFormat, FIX::IncorrectTagValue,
                                               FIX::UnsupportedMessageType) override
    {
        tell(message);
    }
    void tell(const FIX::Message &message)
    {
        Message out;
        out.type = message.getHeader().getField(FIX::FIELD::MsgType);
        out.possDup = message.getHeader().isSetField(FIX::FIELD::PossDupFlag)
                      && message.getHeader().getField(FIX::FIELD::PossDupFlag) == "Y";
        out.body = read(message);
        if (message.getHeader().isSetField(FIX::FIELD::MsgSeqNum))
            out.seqNum = std::atoll(message.getHeader().getField(FIX::FIELD::MsgSeqNum).c_str());
        if (events.received)
            events.received(out);
    }

    FIX::Session *fixSession() const { return FIX::Session::lookupSession(session); }
};

Engine::Engine(std::unique_ptr<Private> p)
    : d(std::move(p))
{
}

Engine::~Engine()
{
    stop();
}

std::unique_ptr<Engine> Engine::create(Role role, const std::string &settingsPath,
                                       const std::map<std::string, std::string> &defaults, Events events,
                                       std::string *error)
{
    auto fail = [error](const std::string &why) {
        if (error)
            *error = why;
        return std::unique_ptr<Engine>();
    };
    std::ifstream file(settingsPath);
    if (!file)
        return fail("cannot read the FIX settings file " + settingsPath);
    auto d = std::make_unique<Private>();
    d->role = role;
    d->events = std::move(events);
    try {
        const FIX::SessionSettings given(file);
        const std::set<FIX::SessionID> sessions = given.getSessions();
        if (sessions.size() != 1)
            return fail("the FIX settings file " + settingsPath + " names " + std::to_string(sessions.size())
                        + " sessions, not one");
        d->session = *sessions.begin();
        FIX::Dictionary dictionary = given.get(d->session);
        if (dictionary.has("ConnectionType") && dictionary.getString("ConnectionType") != roleName(role))
            return fail("the FIX settings file " + settingsPath + " is for an " + dictionary.getString("ConnectionType")
                        + ", not an " + roleName(role));
        // QuickFIX reads some settings from the session, some (the global
        // log's) from the defaults: both get what the file leaves out.
        FIX::Dictionary common = given.get();
        for (FIX::Dictionary *target : {&common, &dictionary}) {
            target->setString("ConnectionType", roleName(role));
            for (const auto &entry : defaults)
                if (!target->has(entry.first))
                    target->setString(entry.first, entry.second);
        }
        // QuickFIX finds a missing address only on its connecting thread, and
        // keeps quiet about it: asked here, they are told at once.
        const std::vector<std::string> needed = role == Role::Initiator
                                                    ? std::vector<std::string>{"SocketConnectHost", "SocketConnectPort",
                                                                               "HeartBtInt"}
                                                    : std::vector<std::string>{"SocketAcceptPort"};
        for (const std::string &key : needed)
            if (!dictionary.has(key) || dictionary.getString(key).empty())
                return fail("the FIX settings file " + settingsPath + " does not set " + key);
        for (const char *key : {"SocketConnectPort", "SocketAcceptPort"}) {
            if (!dictionary.has(key))
                continue;
            const std::string port = dictionary.getString(key);
            if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos
                || std::stoi(port) < 1 || std::stoi(port) > 65535)
                return fail("the FIX settings file " + settingsPath + ": " + key + " " + port + " is not a port");
        }
        d->settings.set(common);
        d->settings.set(d->session, dictionary);
        d->stores = std::make_unique<FIX::FileStoreFactory>(d->settings);
        d->logs = std::make_unique<EventLogFactory>(d->settings, d->events.event);
        // The constructors read every setting and the data dictionary.
        if (role == Role::Initiator)
            d->initiator = std::make_unique<FIX::SocketInitiator>(*d, *d->stores, d->settings, *d->logs);
        else
            d->acceptor = std::make_unique<FIX::SocketAcceptor>(*d, *d->stores, d->settings, *d->logs);
    } catch (const std::exception &e) {
        return fail("the FIX settings file " + settingsPath + ": " + e.what());
    }
    return std::unique_ptr<Engine>(new Engine(std::move(d)));
}

bool Engine::start(std::string *error)
{
    if (d->started)
        return true;
    try {
        if (d->initiator)
            d->initiator->start();
        else
            d->acceptor->start();
    } catch (const std::exception &e) {
        if (error)
            *error = e.what();
        return false;
    }
    d->started = true;
    return true;
}

void Engine::stop()
{
    if (!d->started)
        return;
    d->started = false;
    if (d->initiator)
        d->initiator->stop();
    else
        d->acceptor->stop();
}

bool Engine::send(const Message &message, std::string *error)
{
    FIX::Message out;
    out.getHeader().setField(FIX::FIELD::MsgType, message.type);
    write(message.body, out);
    try {
        return FIX::Session::sendToTarget(out, d->session);
    } catch (const std::exception &e) {
        if (error)
            *error = e.what();
        return false;
    }
}

std::string Engine::setting(const std::string &key) const
{
    try {
        const FIX::Dictionary &dictionary = d->settings.get(d->session);
        return dictionary.has(key) ? dictionary.getString(key) : std::string();
    } catch (const std::exception &) {
        return {};
    }
}

void Engine::dropConnection()
{
    if (FIX::Session *session = d->fixSession())
        session->disconnect();
}

void Engine::setNextIncomingSequence(int sequence)
{
    if (FIX::Session *session = d->fixSession())
        session->setNextTargetMsgSeqNum(sequence);
}

int Engine::nextIncomingSequence() const
{
    FIX::Session *session = d->fixSession();
    return session ? int(session->getExpectedTargetNum()) : 0;
}

} // namespace fix

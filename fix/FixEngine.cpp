#include "FixEngine.h"

#include <quickfix/Application.h>
#include <quickfix/FileLog.h>
#include <quickfix/FileStore.h>
#include <quickfix/Session.h>
#include <quickfix/SessionSettings.h>
#include <quickfix/SocketAcceptor.h>
#include <quickfix/SocketInitiator.h>
// Debian's QuickFIX is built with OpenSSL, but the HAVE_SSL of its build's
// config.h is not installed, and its SSL sockets' headers declare nothing
// without it.
#ifndef HAVE_SSL
#define HAVE_SSL 1
#endif
#include <quickfix/SSLSocketInitiator.h>
#include <quickfix/ThreadedSSLSocketAcceptor.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#endif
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

// The size at which a message log starts a new file.
constexpr std::size_t LogRollBytes = 64u << 20;
// How long stopping waits for the peer to answer a Logout.
constexpr std::chrono::seconds LogoutWait{10};

// A message as the log may keep it: secrets (Password 554, NewPassword 925)
// replaced by asterisks.
std::string masked(std::string text)
{
    for (const char *tag : {"\001554=", "\001925="}) {
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
            const std::size_t from = at + std::strlen(tag);
            const std::size_t to = text.find('\001', from);
            text.replace(from, (to == std::string::npos ? text.size() : to) - from, "***");
        }
    }
    return text;
}

// Makes the folder and those above it, readable by the user alone: the store
// and the log hold accounts and orders.
bool makePrivateFolder(const std::string &path)
{
    for (std::size_t slash = path.find_first_of("/\\", 1);; slash = path.find_first_of("/\\", slash + 1)) {
        const std::string part = path.substr(0, slash);
#ifdef _WIN32
        _mkdir(part.c_str());
#else
        mkdir(part.c_str(), 0700);
#endif
        if (slash == std::string::npos)
            break;
    }
#ifndef _WIN32
    chmod(path.c_str(), 0700);
#endif
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Quantities the desk takes are whole numbers; QuickFIX's own check lets any
// decimal through.
constexpr int WholeQuantityTags[] = {32, 38, 14, 151};

bool isWholeNumber(const std::string &text)
{
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    return !whole.empty() && whole.find_first_not_of("0123456789") == std::string::npos
           && fraction.find_first_not_of('0') == std::string::npos;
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
    void onIncoming(const std::string &text) override { keep(text, true); }
    void onOutgoing(const std::string &text) override { keep(text, false); }
    void onEvent(const std::string &text) override
    {
        m_file->onEvent(text);
        if (m_event)
            m_event(text);
    }
    void setMarketData(bool keep) { m_marketData = keep; }

private:
    // Orders and answers are kept; market data only when asked for (at a
    // thousand quotes a second it would be a gigabyte an hour). The file
    // rolls over at LogRollBytes, QuickFIX keeping the earlier ones numbered.
    void keep(const std::string &text, bool incoming)
    {
        if (!m_marketData && isMarketData(text))
            return;
        const std::string shown = masked(text);
        m_written += shown.size();
        if (m_written > LogRollBytes) {
            m_file->backup();
            m_written = shown.size();
        }
        if (incoming)
            m_file->onIncoming(shown);
        else
            m_file->onOutgoing(shown);
    }
    static bool isMarketData(const std::string &text)
    {
        for (const char *type : {"\00135=W\001", "\00135=X\001", "\00135=V\001"})
            if (text.find(type) != std::string::npos)
                return true;
        return false;
    }

    FIX::Log *m_file;
    std::function<void(const std::string &)> m_event;
    bool m_marketData = false;
    std::size_t m_written = 0;
};

// QuickFIX's file store, keeping the messages with their secrets masked.
class MaskingStore final : public FIX::MessageStore {
public:
    explicit MaskingStore(FIX::MessageStore *file)
        : m_file(file)
    {
    }
    FIX::MessageStore *file() const { return m_file; }
    bool set(int seq, const std::string &message) throw(FIX::IOException) override
    {
        return m_file->set(seq, masked(message));
    }
    void get(int from, int to, std::vector<std::string> &out) const throw(FIX::IOException) override
    {
        m_file->get(from, to, out);
    }
    int getNextSenderMsgSeqNum() const throw(FIX::IOException) override { return m_file->getNextSenderMsgSeqNum(); }
    int getNextTargetMsgSeqNum() const throw(FIX::IOException) override { return m_file->getNextTargetMsgSeqNum(); }
    void setNextSenderMsgSeqNum(int n) throw(FIX::IOException) override { m_file->setNextSenderMsgSeqNum(n); }
    void setNextTargetMsgSeqNum(int n) throw(FIX::IOException) override { m_file->setNextTargetMsgSeqNum(n); }
    void incrNextSenderMsgSeqNum() throw(FIX::IOException) override { m_file->incrNextSenderMsgSeqNum(); }
    void incrNextTargetMsgSeqNum() throw(FIX::IOException) override { m_file->incrNextTargetMsgSeqNum(); }
    FIX::UtcTimeStamp getCreationTime() const throw(FIX::IOException) override { return m_file->getCreationTime(); }
    void reset() throw(FIX::IOException) override { m_file->reset(); }
    void refresh() throw(FIX::IOException) override { m_file->refresh(); }

private:
    FIX::MessageStore *m_file;
};

class MaskingStoreFactory final : public FIX::MessageStoreFactory {
public:
    explicit MaskingStoreFactory(const FIX::SessionSettings &settings)
        : m_files(settings)
    {
    }
    FIX::MessageStore *create(const FIX::SessionID &session) override
    {
        return new MaskingStore(m_files.create(session));
    }
    void destroy(FIX::MessageStore *store) override
    {
        auto *masking = static_cast<MaskingStore *>(store);
        m_files.destroy(masking->file());
        delete masking;
    }

private:
    FIX::FileStoreFactory m_files;
};

class EventLogFactory final : public FIX::LogFactory {
public:
    EventLogFactory(const FIX::SessionSettings &settings, const std::function<void(const std::string &)> &event,
                    bool marketData)
        : m_files(settings)
        , m_event(event)
        , m_marketData(marketData)
    {
    }
    // The engine's own log tells what fails before a session is known, such
    // as a TLS handshake: it is told too.
    FIX::Log *create() override { return made(new EventLog(m_files.create(), m_event)); }
    FIX::Log *create(const FIX::SessionID &session) override
    {
        return made(new EventLog(m_files.create(session), m_event));
    }
    void destroy(FIX::Log *log) override
    {
        auto *events = static_cast<EventLog *>(log);
        m_files.destroy(events->file());
        delete events;
    }

private:
    EventLog *made(EventLog *log) const
    {
        log->setMarketData(m_marketData);
        return log;
    }

    FIX::FileLogFactory m_files;
    std::function<void(const std::string &)> m_event;
    bool m_marketData;
};

const char *roleName(Engine::Role role)
{
    return role == Engine::Role::Initiator ? "initiator" : "acceptor";
}

// TLS (SocketUseSSL=Y) goes through QuickFIX's SSL sockets, which read their
// certificates from the defaults alone: a session's own are copied there.
const char *const TlsKeys[] = {FIX::SERVER_CERT_FILE, FIX::SERVER_CERT_KEY_FILE,
                               FIX::CLIENT_CERT_FILE, FIX::CLIENT_CERT_KEY_FILE,
                               FIX::CERT_AUTH_FILE,   FIX::CERT_AUTH_DIR,
                               FIX::CRL_FILE,         FIX::CRL_DIR,
                               FIX::VERIFY_LEVEL,     FIX::SSL_PROTOCOL,
                               FIX::SSL_CIPHER_SUITE};
// QuickFIX tells a file it cannot open only on starting, and walks into a
// missing folder: both are asked here.
const char *const TlsFiles[] = {FIX::SERVER_CERT_FILE,     FIX::SERVER_CERT_KEY_FILE, FIX::CLIENT_CERT_FILE,
                                FIX::CLIENT_CERT_KEY_FILE, FIX::CERT_AUTH_FILE,       FIX::CRL_FILE};
const char *const TlsFolders[] = {FIX::CERT_AUTH_DIR, FIX::CRL_DIR};

bool isFolder(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == S_IFDIR;
}

// Whether the session asks for TLS, with its certificate settings copied into
// common; why they cannot be used, or empty.
std::string readTls(Engine::Role role, const FIX::Dictionary &session, FIX::Dictionary &common, bool *tls)
{
    *tls = false;
    if (!session.has("SocketUseSSL"))
        return {};
    const std::string use = session.getString("SocketUseSSL");
    if (use != "Y" && use != "N")
        return "SocketUseSSL " + use + " is not Y or N";
    *tls = use == "Y";
    if (!*tls)
        return {};
    for (const char *key : TlsKeys)
        if (session.has(key))
            common.setString(key, session.getString(key));
    // Without authorities QuickFIX would take any certificate the venue shows.
    if (role == Engine::Role::Initiator && !session.has(FIX::CERT_AUTH_FILE) && !session.has(FIX::CERT_AUTH_DIR))
        return "SocketUseSSL=Y needs CertificationAuthoritiesFile, the authorities that vouch for the venue's "
               "certificate";
    if (role == Engine::Role::Acceptor && !session.has(FIX::SERVER_CERT_FILE))
        return "SocketUseSSL=Y needs ServerCertificateFile, the certificate the venue shows";
    for (const char *key : TlsFiles)
        if (session.has(key) && !std::ifstream(session.getString(key)))
            return std::string(key) + " " + session.getString(key) + " cannot be read";
    for (const char *key : TlsFolders)
        if (session.has(key) && !isFolder(session.getString(key)))
            return std::string(key) + " " + session.getString(key) + " is not a folder";
    return {};
}

} // namespace

struct Engine::Private final : FIX::Application {
    Role role = Role::Initiator;
    Events events;
    FIX::SessionSettings settings;
    FIX::SessionID session;
    std::unique_ptr<MaskingStoreFactory> stores;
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
    std::string username;
    std::string password;

    void toAdmin(FIX::Message &message, const FIX::SessionID &) override
    {
        if (message.getHeader().getField(FIX::FIELD::MsgType) != "A")
            return;
        if (!username.empty())
            message.setField(553, username);
        if (!password.empty())
            message.setField(554, password);
    }
    int staleSeconds = 5;

    // An order or a cancel resent after a drop (PossDup) that was first sent
    // longer ago than staleSeconds is not sent again: the market has moved.
    void toApp(FIX::Message &message, const FIX::SessionID &) throw(FIX::DoNotSend) override
    {
        const FIX::Header &header = message.getHeader();
        const std::string type = header.getField(FIX::FIELD::MsgType);
        if ((type != "D" && type != "F") || !header.isSetField(FIX::FIELD::PossDupFlag)
            || header.getField(FIX::FIELD::PossDupFlag) != "Y" || !header.isSetField(FIX::FIELD::OrigSendingTime))
            return;
        const FIX::UtcTimeStamp first = FIX::UtcTimeStampConvertor::convert(
            header.getField(FIX::FIELD::OrigSendingTime));
        if (FIX::UtcTimeStamp() - first <= staleSeconds)
            return;
        if (events.notSent)
            events.notSent(message.isSetField(FIX::FIELD::ClOrdID) ? message.getField(FIX::FIELD::ClOrdID) : "",
                           type == "F");
        throw FIX::DoNotSend();
    }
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
        for (const int tag : WholeQuantityTags)
            if (message.isSetField(tag) && !isWholeNumber(message.getField(tag)))
                throw FIX::IncorrectTagValue(tag);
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
        if (role == Role::Initiator) {
            // At least a second: 0 would turn off finding a dead line.
            const std::string heartbeat = dictionary.getString("HeartBtInt");
            if (heartbeat.find_first_not_of("0123456789") != std::string::npos || std::atoi(heartbeat.c_str()) < 1)
                return fail("the FIX settings file " + settingsPath + ": HeartBtInt " + heartbeat
                            + " is not a whole number of seconds from 1");
        }
        // A logon's user name and password: the password from the file, or
        // better from the environment variable the file names.
        if (dictionary.has("Username"))
            d->username = dictionary.getString("Username");
        if (dictionary.has("PasswordVariable")) {
            const std::string variable = dictionary.getString("PasswordVariable");
            const char *value = std::getenv(variable.c_str());
            if (!value)
                return fail("the FIX settings file " + settingsPath + " names the password variable " + variable
                            + ", which is not set");
            d->password = value;
        } else if (dictionary.has("Password")) {
            d->password = dictionary.getString("Password");
        }
        if (dictionary.has("StaleSeconds"))
            d->staleSeconds = std::max(0, std::atoi(dictionary.getString("StaleSeconds").c_str()));
        for (const char *key : {"FileStorePath", "FileLogPath"})
            if (dictionary.has(key) && !makePrivateFolder(dictionary.getString(key)))
                return fail("cannot make the folder " + dictionary.getString(key));
        bool tls = false;
        const std::string tlsProblem = readTls(role, dictionary, common, &tls);
        if (!tlsProblem.empty())
            return fail("the FIX settings file " + settingsPath + ": " + tlsProblem);
        d->settings.set(common);
        d->settings.set(d->session, dictionary);
        d->stores = std::make_unique<MaskingStoreFactory>(d->settings);
        // LogMarketData=Y keeps the quotes in the message log too.
        const bool marketData = dictionary.has("LogMarketData") && dictionary.getString("LogMarketData") == "Y";
        d->logs = std::make_unique<EventLogFactory>(d->settings, d->events.event, marketData);
        // The constructors read every setting and the data dictionary; the SSL
        // sockets load their certificates on starting. QuickFIX's one-thread
        // SSL acceptor serves no one after a failed handshake, so a venue
        // takes each connection on a thread of its own.
        if (role == Role::Initiator && tls)
            d->initiator = std::make_unique<FIX::SSLSocketInitiator>(*d, *d->stores, d->settings, *d->logs);
        else if (role == Role::Initiator)
            d->initiator = std::make_unique<FIX::SocketInitiator>(*d, *d->stores, d->settings, *d->logs);
        else if (tls)
            d->acceptor = std::make_unique<FIX::ThreadedSSLSocketAcceptor>(*d, *d->stores, d->settings, *d->logs);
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
    // QuickFIX waits for the peer's Logout in steps of a whole second, and
    // the answer comes in milliseconds: the engine logs out itself, waits in
    // short steps (as long as QuickFIX would at most), then stops without
    // QuickFIX's wait.
    FIX::Session *session = FIX::Session::lookupSession(d->session);
    if (session && session->isLoggedOn()) {
        session->logout();
        const auto giveUp = std::chrono::steady_clock::now() + LogoutWait;
        while (session->isLoggedOn() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (d->initiator)
        d->initiator->stop(true);
    else
        d->acceptor->stop(true);
}

bool Engine::send(const Message &message, std::string *error, long long *seqNum)
{
    FIX::Message out;
    out.getHeader().setField(FIX::FIELD::MsgType, message.type);
    write(message.body, out);
    try {
        const bool sent = FIX::Session::sendToTarget(out, d->session);
        if (seqNum && out.getHeader().isSetField(FIX::FIELD::MsgSeqNum))
            *seqNum = std::atoll(out.getHeader().getField(FIX::FIELD::MsgSeqNum).c_str());
        return sent;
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

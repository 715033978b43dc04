#pragma once
// Exceptions never unwind through Qt's event loop: every handler of the program
// runs through guarded(), which reports what escapes the way the application's
// default exception handler does and lets the loop go on.

#include <QObject>
#include <QString>
#include <functional>
#include <stdexcept>

namespace pb {

// The error type the program raises; its message is kept as UTF-8.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message);
    QString message() const;
};

// The application's title: the executable's name, as the platform derives it.
QString applicationTitle();

// The default report's text: the message, with "." appended when its last
// character sorts after "." (a letter, a digit, "?"), never after ".", "!",
// ")" or a space; an empty message stays empty.
QString exceptionReportText(const QString &message);

// The kinds of modal box the program shows.
enum class DialogKind { ErrorReport, Message, FatalError, Question };

// Shows the default exception report: error icon, one OK, titled with the
// application title.
void reportException(const QString &message);

// Shows the message dialog: no icon, one OK, titled with the application title.
void showMessageDialog(const QString &text);

// Asks a yes-or-no question, titled with the application title; whether the
// answer is yes. With a sink set the question goes there and the answer is yes.
bool askQuestion(const QString &text);

// Shows the fatal-error box of a failed start-up: error icon, one OK, titled
// with the application title, the exception's text as it is.
void reportFatalError(const QString &message);

// Replaces the modal boxes by a function (tests record them instead of
// clicking them away); an empty function restores the real boxes.
using DialogSink = std::function<void(DialogKind, const QString &)>;
void setDialogSink(DialogSink sink);

// Runs f; an exception that escapes it is reported and swallowed.
// Returns whether f ran to its end.
bool guarded(const std::function<void()> &f) noexcept;

// Runs the program's main block: what it returns is the exit code. An
// exception that escapes it (it has no event loop around it to report it) is
// shown in the fatal-error box and the exit code is 1.
int guardedMain(const std::function<int()> &mainBlock) noexcept;

// Connects a signal to a handler slot of receiver through the guard; the
// handler takes the signal's first arguments, or none. The connection dies
// with the receiver.
template <class Sender, class Signal, class Receiver, class... Args>
QMetaObject::Connection bindHandler(Sender *sender, Signal signal, Receiver *receiver,
                                    void (Receiver::*handler)(Args...))
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler](Args... args) { guarded([&] { (receiver->*handler)(args...); }); });
}

} // namespace pb

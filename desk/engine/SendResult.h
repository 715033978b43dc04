#pragma once
// What became of an order the operator submitted: the one answer the desk
// gives, which a screen only shows.

#include <QString>

namespace desk {

struct SendResult {
    enum class Outcome {
        Sent,       // serial is its entrust
        Refused,    // text says why; nothing was sent or written
        AskFirst,   // text is the question the operator must answer yes to
        NotWritten, // text is the journal's problem; nothing was sent
    };
    Outcome outcome = Outcome::Refused;
    qint64 serial = 0;
    QString text;
};

} // namespace desk

#pragma once
// The FIX 4.4 data dictionary the desk and its venues check messages
// against. It is built into the program and written out where QuickFIX
// reads it.

#include <QString>

namespace deskfix {

inline constexpr char16_t DictionaryFileName[] = u"FIX44.xml";

// Writes the dictionary into folder (made if missing) unless it is there as
// built; the reason when it cannot.
QString writeDictionary(const QString &folder);

} // namespace deskfix

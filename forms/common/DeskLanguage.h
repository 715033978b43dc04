#pragma once
// The desk's language: the words an operator reads follow the default locale
// (the system's, unless someone set another). A Chinese locale puts pbdesk's
// own words and Qt's dialogs in Chinese; with any other locale they stay as
// they are written in the source.

namespace pbdesk {

// Installs the translators the default locale asks for, or removes them, and
// does nothing when they are in place already. Installing or removing sends
// every widget a LanguageChange event, on which the forms put their words
// again. Returns whether the desk speaks Chinese now.
bool applyDeskLanguage();

} // namespace pbdesk

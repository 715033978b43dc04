#include "forms/common/DeskLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace pbdesk {

namespace {

// Installed while the desk speaks Chinese; the application owns them.
QPointer<QTranslator> ownWords;
QPointer<QTranslator> qtWords;
QString installedFor; // the locale they were installed for; empty: none

void remove(QPointer<QTranslator> &translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator.data();
}

QTranslator *install(QTranslator *translator)
{
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace

bool applyDeskLanguage()
{
    const QLocale locale;
    const bool chinese = locale.language() == QLocale::Chinese;
    const QString wanted = chinese ? locale.name() : QString();
    if (wanted == installedFor)
        return chinese;
    remove(ownWords);
    remove(qtWords);
    installedFor.clear();
    if (!chinese)
        return false;
    // One Chinese text serves every Chinese locale.
    auto *own = new QTranslator(QCoreApplication::instance());
    if (!own->load(u":/i18n/pbdesk_zh_CN.qm"_s)) {
        delete own;
        return false;
    }
    // Qt's own dialogs in the locale's script where Qt has it, else in the
    // simplified script of our own text; without Qt's translations installed
    // they stay in English.
    auto *qt = new QTranslator(QCoreApplication::instance());
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (qt->load(locale, u"qtbase"_s, u"_"_s, qtDir) || qt->load(u"qtbase_zh_CN"_s, qtDir))
        qtWords = install(qt);
    else
        delete qt;
    ownWords = install(own);
    installedFor = wanted;
    return true;
}

} // namespace pbdesk

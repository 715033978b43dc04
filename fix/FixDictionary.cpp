/*
 * Writes the FIX dictionary built into the program's resources into a folder, skipping the write
 * when the file there already matches it byte for byte; it returns empty on success, else the
 * reason.
 */
#include "FixDictionary.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace deskfix {

QString writeDictionary(const QString &folder)
{
    QFile built(u":/fix/FIX44.xml"_s);
    if (!built.open(QIODevice::ReadOnly))
        return u"the FIX data dictionary is missing from the program"_s;
    const QByteArray text = built.readAll();
    if (!QDir().mkpath(folder))
        return u"cannot make the folder %1"_s.arg(folder);
    const QString path = QDir(folder).filePath(QString::fromUtf16(DictionaryFileName));
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text)
        return {};
    // QSaveFile replaces the file only on commit, so a failed write leaves the old one whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return u"cannot write the FIX data dictionary to %1"_s.arg(path);
    return {};
}

} // namespace deskfix

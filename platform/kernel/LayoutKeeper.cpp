/*
 * Saves each added part's state map into its own subgroup under the keeper's group of an INI file,
 * beside a format version, and reads it back part by part. addPart records each part's state at
 * that moment as its design, and resetLayout later returns every part to it. restore() does the
 * shared reading and sorting of outcomes; restoreSavedLayout and openSavedLayout differ only in
 * which outcomes they report. Every line reported goes through report, which keeps it for
 * lastMessage and emits message.
 */
#include "kernel/LayoutKeeper.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSettings>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pb {

namespace {

// Lies beside the part groups in the keeper's group, so restore removes it from the map it reads
// before matching parts; otherwise it would be listed as a part "not part of this window".
const QString kVersionKey = u"version"_s;

// Nested maps become nested groups, anything else a value.
void writeGroup(QSettings &settings, const QVariantMap &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QVariantMap) {
            settings.beginGroup(it.key());
            writeGroup(settings, it.value().toMap());
            settings.endGroup();
        } else {
            settings.setValue(it.key(), it.value());
        }
    }
}

// Builds the reverse of writeGroup: keys become values, child groups nested maps. A group that
// shares its name with a key replaces the key's value, since groups are inserted second. Values
// come back as the file gives them, often as text, which savedInt and the like are there to read.
QVariantMap readGroup(QSettings &settings)
{
    QVariantMap map;
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys)
        map.insert(key, settings.value(key));
    const QStringList groups = settings.childGroups();
    for (const QString &group : groups) {
        settings.beginGroup(group);
        map.insert(group, readGroup(settings));
        settings.endGroup();
    }
    return map;
}

} // namespace

// Only integer types and text are read; e.g. with min 0 and max 100, "42" gives 42, while "abc",
// 150 or a bool gives nothing.
std::optional<int> savedInt(const QVariant &value, int min, int max)
{
    bool ok = false;
    int number = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::QString:
        number = value.toInt(&ok);
        break;
    default:
        break;
    }
    if (!ok || number < min || number > max)
        return std::nullopt;
    return number;
}

// Text must be exactly "true" or "false"; "True" or "1" gives nothing.
std::optional<bool> savedBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == u"true"_s)
            return true;
        if (text == u"false"_s)
            return false;
    }
    return std::nullopt;
}

std::optional<QStringList> savedNames(const QVariant &value)
{
    // The file gives a one-name list back as text and an empty one as nothing.
    if (!value.isValid())
        return QStringList();
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text.isEmpty() ? QStringList() : QStringList{text};
    }
    // Any other kind, such as a number, gives nothing rather than an empty list.
    return std::nullopt;
}

struct LayoutKeeper::Private {
    QString fileName;
    QString group;
    QList<Part> parts;
    // designs[i] belongs to parts[i]; addPart appends to both together, and resetLayout relies on
    // the shared index.
    QList<QVariantMap> designs; // one per part
    QString lastMessage;
};

LayoutKeeper::LayoutKeeper(QObject *owner, const QString &fileName, const QString &group)
    : QObject(owner)
    , d(std::make_unique<Private>())
{
    setObjectName(u"layoutKeeper"_s);
    d->fileName = fileName;
    d->group = group;
}

LayoutKeeper::~LayoutKeeper() = default;

QString LayoutKeeper::fileName() const
{
    return d->fileName;
}

QString LayoutKeeper::group() const
{
    return d->group;
}

void LayoutKeeper::addPart(Part part)
{
    // save() is called before the part is moved into the list, so the design is its state at the
    // moment it is added.
    d->designs.append(part.save());
    d->parts.append(std::move(part));
}

bool LayoutKeeper::hasPart(const QString &key) const
{
    return std::any_of(d->parts.cbegin(), d->parts.cend(), [&key](const Part &p) { return p.key == key; });
}

bool LayoutKeeper::hasSavedLayout() const
{
    if (!QFileInfo(d->fileName).isFile())
        return false;
    const QSettings settings(d->fileName, QSettings::IniFormat);
    return settings.childGroups().contains(d->group) && settings.status() == QSettings::NoError;
}

bool LayoutKeeper::saveLayout()
{
    QSettings settings(d->fileName, QSettings::IniFormat);
    // Clearing the whole group first keeps subgroups of parts no longer in the window from staying
    // behind, where restore would report them as not part of this window.
    settings.remove(d->group);
    settings.beginGroup(d->group);
    settings.setValue(kVersionKey, FormatVersion);
    for (const Part &part : std::as_const(d->parts)) {
        settings.beginGroup(part.key);
        writeGroup(settings, part.save());
        settings.endGroup();
    }
    settings.endGroup();
    // Writing now makes status() below reflect this write.
    settings.sync();
    // A broken file read as a format error is overwritten all the same; only
    // access errors mean nothing was written.
    if (settings.status() == QSettings::AccessError) {
        report(tr("The layout could not be saved to %1.").arg(QDir::toNativeSeparators(d->fileName)));
        return false;
    }
    report(tr("Layout saved."));
    return true;
}

bool LayoutKeeper::restoreSavedLayout()
{
    // Reports every outcome, including that nothing is saved, and returns true only when every
    // part applied.
    const Outcome outcome = restore();
    report(outcome.line);
    return outcome.complete;
}

void LayoutKeeper::resetLayout()
{
    QStringList failed;
    // Each design goes back to the part at the same index; a part that refuses it is named by its
    // title with the reason it gave, and the others are still reset.
    for (qsizetype i = 0; i < d->parts.size(); ++i)
        if (const QString why = d->parts[i].restore(d->designs[i]); !why.isEmpty())
            failed << tr("%1 (%2)").arg(d->parts[i].title, why);
    if (failed.isEmpty())
        report(tr("Layout reset to its design; the saved layout is kept."));
    else
        report(tr("Layout reset to its design except %1.").arg(failed.join(u"; "_s)));
}

void LayoutKeeper::openSavedLayout()
{
    // A window that was never saved opens as designed, without a word.
    const Outcome outcome = restore();
    // Only a partial or failed restore is reported.
    if (!outcome.complete && !outcome.nothingSaved)
        report(outcome.line);
}

QString LayoutKeeper::lastMessage() const
{
    return d->lastMessage;
}

LayoutKeeper::Outcome LayoutKeeper::restore()
{
    // nothingSaved is set so that openSavedLayout can stay silent on it.
    const Outcome nothingSaved{tr("There is no saved layout."), false, true};
    if (!QFileInfo::exists(d->fileName))
        return nothingSaved;
    QSettings settings(d->fileName, QSettings::IniFormat);
    const QStringList groups = settings.childGroups();
    // The settings report a broken file only the first time they read it;
    // after that it reads as empty, though it is not.
    const bool unreadable = settings.status() != QSettings::NoError
                            || (settings.allKeys().isEmpty() && QFileInfo(d->fileName).size() > 0);
    if (unreadable)
        return {tr("Saved layout ignored: %1 cannot be read.").arg(QDir::toNativeSeparators(d->fileName))};
    if (!groups.contains(d->group))
        return nothingSaved; // the file keeps other windows' layouts only
    settings.beginGroup(d->group);
    bool isNumber = false;
    // A missing version key gives isNumber false, so the layout is ignored like one of another
    // version.
    const int version = settings.value(kVersionKey).toInt(&isNumber);
    if (!isNumber || version != FormatVersion)
        return {tr("Saved layout ignored: it was written by another version of the program.")};
    QVariantMap saved = readGroup(settings);
    saved.remove(kVersionKey);

    QStringList ignored;
    int applied = 0;
    for (const Part &part : std::as_const(d->parts)) {
        // take removes each part's entry as it is matched, so whatever is left in saved afterwards
        // is groups that no part of this window claims. A part key holding a plain value rather
        // than a group is "not readable".
        const QVariant state = saved.take(part.key);
        QString why;
        if (!state.isValid())
            why = tr("not saved");
        else if (state.typeId() != QMetaType::QVariantMap)
            why = tr("not readable");
        else
            why = part.restore(state.toMap());
        if (why.isEmpty())
            ++applied;
        else
            ignored << tr("%1 (%2)").arg(part.title, why);
    }
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        ignored << tr("%1 (not part of this window)").arg(it.key());

    // E.g. with three parts and one of them not saved: ignored holds one line and applied is 2, so
    // the line reads "restored except ..." and complete stays false. With no parts and no extra
    // groups, ignored is empty and the restore counts as complete.
    if (ignored.isEmpty())
        return {tr("Saved layout restored."), true};
    if (applied == 0)
        return {tr("Saved layout ignored: %1.").arg(ignored.join(u"; "_s))};
    return {tr("Saved layout restored except %1.").arg(ignored.join(u"; "_s))};
}

void LayoutKeeper::report(const QString &text)
{
    // Stored before the signal, so a slot that reads lastMessage sees the new line.
    d->lastMessage = text;
    Q_EMIT message(text);
}

} // namespace pb

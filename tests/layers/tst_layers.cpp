// The layers' direction, read from the sources: every #include of every file
// under the source root must name a header of a layer its own folder may use.
// The build refuses most such includes already (each layer's include root
// holds only its own headers); this also catches a path that climbs out with
// "..", a header named from a root that is not its layer's, and files no
// build lists.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct Rule {
    const char16_t *folder; // a file's path starts with it
    QStringList allowed;    // the top folders it may include from
};

// The first matching folder wins: tests of a layer see only that layer.
const Rule kRules[] = {
    {u"tests/platform/", {u"platform"_s}},
    {u"tests/desk/", {u"desk"_s}},
    {u"tests/fix/", {u"fix"_s, u"desk"_s}},
    {u"platform/", {u"platform"_s}},
    {u"desk/", {u"desk"_s}},
    {u"fix/", {u"fix"_s, u"desk"_s}},
    {u"forms/", {u"forms"_s, u"data"_s, u"platform"_s, u"desk"_s}},
    {u"data/", {u"forms"_s, u"data"_s, u"platform"_s, u"desk"_s}},
    {u"trade/", {u"trade"_s, u"forms"_s, u"data"_s, u"platform"_s, u"desk"_s}},
    {u"testbench/", {u"testbench"_s, u"trade"_s, u"forms"_s, u"data"_s, u"platform"_s, u"desk"_s}},
    {u"app/", {u"app"_s, u"testbench"_s, u"trade"_s, u"forms"_s, u"data"_s, u"platform"_s, u"desk"_s}},
};

// Layers that are an include root of their own: inside, "kernel/Form.h".
const QStringList kOwnRoots = {u"platform"_s, u"fix"_s};
const QStringList kTopFolders = {u"app"_s,   u"bench"_s,    u"data"_s,      u"desk"_s,  u"fix"_s,
                                 u"forms"_s, u"platform"_s, u"testbench"_s, u"tests"_s, u"trade"_s};

const Rule *ruleFor(const QString &file)
{
    for (const Rule &rule : kRules)
        if (file.startsWith(QString::fromUtf16(rule.folder)))
            return &rule;
    return nullptr;
}

// What is wrong with file (relative to the source root) including path, or
// empty. quoted: "path" rather than <path>; exists tells whether a file is
// there, relative to the source root.
QString includeFault(const QString &file, const QString &path, bool quoted,
                     const std::function<bool(const QString &)> &exists)
{
    const Rule *rule = ruleFor(file);
    if (!rule)
        return {};
    if (path.split(u'/').contains(u".."_s))
        return u"\"%1\" climbs out of its folder"_s.arg(path);
    const QString first = path.section(u'/', 0, 0);
    const QString top = file.section(u'/', 0, 0);
    if (path.contains(u'/') && kTopFolders.contains(first)) {
        if (!rule->allowed.contains(first))
            return u"%1/ may not include %2/ (\"%3\")"_s.arg(top, first, path);
        return {};
    }
    if (!quoted || path.endsWith(u".moc"_s) || path.startsWith(u"moc_"_s))
        return {};
    // Quoted, and not from the source root: beside the file, or from its own root.
    const QString dir = file.section(u'/', 0, -2);
    if (exists(dir + u'/' + path) || (kOwnRoots.contains(top) && exists(top + u'/' + path))
        || (top == u"tests"_s && exists(u"tests/support/"_s + path)))
        return {};
    return u"\"%1\" is not a header of its own layer"_s.arg(path);
}

} // namespace

class tst_Layers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rule itself, on made-up paths: it must refuse what goes against the
    // direction, or the check below could never fail.
    void theRule_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<bool>("allowed");
        const auto row = [](const char *name, const char16_t *file, const char16_t *path, bool quoted, bool allowed) {
            QTest::newRow(name) << QString::fromUtf16(file) << QString::fromUtf16(path) << quoted << allowed;
        };
        row("platform inside its root", u"platform/grid/Grid.cpp", u"kernel/Form.h", true, true);
        row("platform from the source root", u"platform/grid/Grid.cpp", u"platform/kernel/Form.h", true, true);
        row("platform reaching the desk", u"platform/grid/Grid.cpp", u"desk/model/Order.h", true, false);
        row("platform reaching a form", u"platform/grid/Grid.h", u"forms/common/uCommonForm.h", true, false);
        row("desk reaching the platform", u"desk/engine/Desk.cpp", u"platform/kernel/Form.h", true, false);
        row("desk beside itself", u"desk/engine/Desk.cpp", u"SendResult.h", true, true);
        row("fix on the desk", u"fix/FixVenue.h", u"desk/venues/Venue.h", true, true);
        row("fix reaching the app", u"fix/venue_main.cpp", u"app/Startup.h", true, false);
        row("fix reaching the platform", u"fix/FixVenue.cpp", u"platform/kernel/Guard.h", true, false);
        row("base view reaching a trade form", u"forms/common/uCommonForm.h", u"trade/future_single/uConsts.h", true,
            false);
        row("data center on the platform", u"data/uCommonDataCenterForm.h", u"platform/kernel/Form.h", true, true);
        row("trade on a base view", u"trade/future_single/uFutureSingleTradeOrderForm.h",
            u"forms/common/uCommonOrderForm.h", true, true);
        row("trade reaching the app", u"trade/future_single/uFutureSingleTradeMainForm.cpp", u"app/uPbForm.h", true,
            false);
        row("trade reaching the test bench", u"trade/future_single/uConsts.h", u"testbench/uLoginForm.h", true, false);
        row("test bench on trade", u"testbench/uFutureSingleTradeTest.h",
            u"trade/future_single/uFutureSingleTradeOrderInputGridForm.h", true, true);
        row("app on everything", u"app/uPbForm.cpp", u"testbench/uLoginForm.h", true, true);
        row("app on fix", u"app/Startup.cpp", u"fix/FixVenue.h", true, false);
        row("climbing out", u"trade/future_single/x.cpp", u"../../app/uPbForm.h", true, false);
        row("a header of another root", u"forms/common/uCommonForm.cpp", u"kernel/Form.h", true, false);
        row("Qt", u"platform/grid/Grid.cpp", u"QTableView", false, true);
        row("generated moc", u"platform/grid/Grid.cpp", u"moc_Grid.cpp", true, true);
        row("a platform test reaching the desk", u"tests/platform/grid/tst_grid.cpp", u"desk/engine/Desk.h", true, false);
        row("a desk test reaching a form", u"tests/desk/tst_desk.cpp", u"forms/common/DeskLanguage.h", true, false);
        row("a form test on the app", u"tests/app/tst_launcher.cpp", u"app/uMainForm.h", true, true);
        row("test support", u"tests/desk/tst_desk.cpp", u"desksupport.h", true, true);
    }

    void theRule()
    {
        QFETCH(QString, file);
        QFETCH(QString, path);
        QFETCH(bool, quoted);
        QFETCH(bool, allowed);
        const QStringList present = {u"platform/kernel/Form.h"_s, u"desk/model/Order.h"_s, u"desk/engine/SendResult.h"_s,
                                     u"tests/support/desksupport.h"_s};
        const QString fault = includeFault(file, path, quoted, [&](const QString &p) { return present.contains(p); });
        QVERIFY2(fault.isEmpty() == allowed, qPrintable(fault.isEmpty() ? u"allowed"_s : fault));
    }

    // Every file under the source root, listed by a build or not.
    void everyIncludeGoesWithTheLayers()
    {
        const QString root = QString::fromUtf8(PBDESK_SOURCE_DIR);
        const QDir rootDir(root);
        static const QRegularExpression include(u"^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"_s);
        QStringList faults;
        int files = 0;
        QDirIterator it(root, {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = rootDir.relativeFilePath(it.next());
            if (file.startsWith(u"build"_s) || file.startsWith(u'.') || !ruleFor(file))
                continue;
            QFile source(it.filePath());
            QVERIFY2(source.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file));
            ++files;
            int number = 0;
            while (!source.atEnd()) {
                const QString line = QString::fromUtf8(source.readLine());
                ++number;
                const QRegularExpressionMatch match = include.match(line);
                if (!match.hasMatch())
                    continue;
                const QString fault = includeFault(file, match.captured(2), match.captured(1) == u"\""_s,
                                                   [&](const QString &p) { return rootDir.exists(p); });
                if (!fault.isEmpty())
                    faults.append(u"%1:%2: %3"_s.arg(file).arg(number).arg(fault));
            }
        }
        QVERIFY2(files > 100, qPrintable(u"only %1 files found under %2"_s.arg(files).arg(root)));
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_Layers)

#include "tst_layers.moc"

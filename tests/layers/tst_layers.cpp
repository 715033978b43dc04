// The layers' direction, read from the sources: every #include of every file
// under the source root must name a header of a layer its own folder may use.
// The build refuses most such includes already (each layer's include root
// holds only its own headers); this also catches a path that climbs out with
// "..", a header named from a root that is not its layer's, and files no
// build lists. The desk core's folders are layers of their own here, each
// on the ones before it. And no two modules (a header with its source) may
// include each other, however far round.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct Rule {
    const char16_t *folder; // a file's path starts with it
    QStringList allowed;    // the areas it may include from: top folders, or the desk's folders
};

// The first matching folder wins: tests of a layer see only that layer.
const Rule kRules[] = {
    {u"tests/platform/", {u"platform"_s}},
    {u"tests/desk/", {u"desk"_s}},
    {u"tests/fix/", {u"fix"_s, u"desk"_s}},
    {u"platform/", {u"platform"_s}},
    {u"desk/model/", {u"desk/model"_s}},
    {u"desk/reference/", {u"desk/reference"_s, u"desk/model"_s}},
    {u"desk/books/", {u"desk/books"_s, u"desk/model"_s}},
    {u"desk/venues/", {u"desk/venues"_s, u"desk/model"_s}},
    {u"desk/journal/", {u"desk/journal"_s, u"desk/books"_s, u"desk/model"_s}},
    {u"desk/engine/", {u"desk/engine"_s, u"desk/journal"_s, u"desk/venues"_s, u"desk/books"_s, u"desk/model"_s}},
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

// The area a path lies in: its top folder, and for the desk's the folder below.
QString areaOf(const QString &path)
{
    const QString top = path.section(u'/', 0, 0);
    return top == u"desk"_s && path.count(u'/') >= 2 ? path.section(u'/', 0, 1) : top;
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
        const QString area = areaOf(path);
        if (!rule->allowed.contains(area) && !rule->allowed.contains(first))
            return u"%1/ may not include %2/ (\"%3\")"_s.arg(areaOf(file), area, path);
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

// Modules of the platform that include each other today, and why they may:
// each a widget and the parts made with it. The check fails on any other
// group, and on one of these that changes or goes (take it off then).
struct KnownCycle {
    const char16_t *modules; // as the check reports them, sorted
    const char *why;
};
// clang-format off
const KnownCycle kKnownCycles[] = {
    {u"platform/docking/DockFloatingWindow platform/docking/DockNode platform/docking/DockPanel "
     u"platform/docking/DockSite platform/docking/DockingManager platform/docking/SideContainerDockSite "
     u"platform/docking/TabContainerDockSite",
     "the dock tree: a node, the sites and window that hold it, its panel and the manager know each other's kinds"},
    {u"platform/grid/Grid platform/grid/GridViewModel",
     "the grid's table view and the view model over it know each other"},
    {u"platform/grid/VerticalGrid platform/grid/VerticalGridCell platform/grid/VerticalGridRow",
     "the vertical grid makes its rows and their cells, which read the grid they are in"},
    {u"platform/ribbon/BarMenu platform/ribbon/Ribbon",
     "the ribbon makes its bars' popup menus, each of which knows its ribbon"},
};
// clang-format on

// The house file that file (relative to the source root) names by an include
// of path, found as the compiler would, or empty for none (Qt's, the system's).
QString includedFile(const QString &file, const QString &path, const std::function<bool(const QString &)> &exists)
{
    const QString top = file.section(u'/', 0, 0);
    const QStringList candidates = {file.section(u'/', 0, -2) + u'/' + path, path, top + u'/' + path,
                                    u"tests/support/"_s + path};
    for (const QString &candidate : candidates)
        if (!candidate.split(u'/').contains(u".."_s) && exists(candidate))
            return candidate;
    return {};
}

// The module of a file: a header and its source are one.
QString moduleOf(const QString &file)
{
    return file.section(u'.', 0, -2);
}

// The cycles among modules that include each other, each as its modules in
// order, sorted: every strongly connected group of two or more (Tarjan's).
QList<QStringList> includeCycles(const QHash<QString, QStringList> &includes)
{
    QStringList modules = includes.keys();
    for (const QStringList &targets : includes)
        modules += targets;
    modules.sort();
    modules.removeDuplicates();
    QHash<QString, int> index, low;
    QStringList stack;
    QList<QStringList> cycles;
    int next = 0;
    const std::function<void(const QString &)> visit = [&](const QString &module) {
        index[module] = low[module] = next++;
        stack.append(module);
        for (const QString &target : includes.value(module)) {
            if (!index.contains(target)) {
                visit(target);
                low[module] = std::min(low[module], low[target]);
            } else if (stack.contains(target)) {
                low[module] = std::min(low[module], index[target]);
            }
        }
        if (low[module] != index[module])
            return;
        QStringList group;
        QString member;
        do {
            member = stack.takeLast();
            group.append(member);
        } while (member != module);
        if (group.size() > 1) {
            group.sort();
            cycles.append(group);
        }
    };
    for (const QString &module : std::as_const(modules))
        if (!index.contains(module))
            visit(module);
    std::sort(cycles.begin(), cycles.end());
    return cycles;
}

// Every file under the source root this checks, relative to it.
QStringList houseFiles(const QDir &rootDir)
{
    QStringList files;
    QDirIterator it(rootDir.path(), {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = rootDir.relativeFilePath(it.next());
        if (!file.startsWith(u"build"_s) && !file.startsWith(u'.') && kTopFolders.contains(file.section(u'/', 0, 0)))
            files.append(file);
    }
    files.sort();
    return files;
}

// Each include of file: whether quoted, and its path.
QList<std::pair<bool, QString>> includesOf(const QString &path)
{
    static const QRegularExpression include(u"^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"_s);
    QList<std::pair<bool, QString>> out;
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!source.atEnd()) {
        const QRegularExpressionMatch match = include.match(QString::fromUtf8(source.readLine()));
        out.append(match.hasMatch() ? std::pair{match.captured(1) == u"\""_s, match.captured(2)}
                                    : std::pair{false, QString()});
    }
    return out;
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
        row("desk engine on its parts", u"desk/engine/Desk.cpp", u"desk/venues/Venue.h", true, true);
        row("desk engine reaching reference files", u"desk/engine/Desk.h", u"desk/reference/SampleReference.h", true,
            false);
        row("desk journal on the books", u"desk/journal/DayJournal.cpp", u"desk/books/Books.h", true, true);
        row("desk books reaching the engine", u"desk/books/Books.cpp", u"desk/engine/Desk.h", true, false);
        row("desk books reaching the journal", u"desk/books/Books.h", u"desk/journal/Journal.h", true, false);
        row("desk model reaching the books", u"desk/model/Order.cpp", u"desk/books/EntrustStore.h", true, false);
        row("desk venues reaching the journal", u"desk/venues/SimVenue.cpp", u"desk/journal/Journal.h", true, false);
        row("desk pg store on its journal", u"desk/journal/pg/PgJournalStore.h", u"desk/journal/JournalStore.h", true,
            true);
        row("fix on the desk", u"fix/FixVenue.h", u"desk/venues/Venue.h", true, true);
        row("fix reaching the app", u"fix/venue_main.cpp", u"app/Startup.h", true, false);
        row("fix reaching the platform", u"fix/FixVenue.cpp", u"platform/kernel/Guard.h", true, false);
        row("base view reaching a trade form", u"forms/common/uCommonForm.h", u"trade/future_single/uConsts.h", true,
            false);
        row("data center on the platform", u"data/uCommonDataCenterForm.h", u"platform/kernel/Form.h", true, true);
        row("trade on a base view", u"trade/future_single/uFutureSingleTradeOrderForm.h",
            u"forms/common/uCommonOrderForm.h", true, true);
        row("trade on the desk's engine", u"trade/live/OrderPanelBinding.cpp",
            u"desk/engine/Desk.h", true, true);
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
        row("a platform test reaching the desk", u"tests/platform/grid/tst_grid.cpp", u"desk/engine/Desk.h", true,
            false);
        row("a desk test reaching a form", u"tests/desk/tst_desk.cpp", u"forms/common/DeskLanguage.h", true, false);
        row("a desk test on any part", u"tests/desk/tst_books.cpp", u"desk/books/Books.h", true, true);
        row("a form test on the app", u"tests/app/tst_launcher.cpp", u"app/uMainForm.h", true, true);
        row("test support", u"tests/desk/tst_desk.cpp", u"desksupport.h", true, true);
    }

    void theRule()
    {
        QFETCH(QString, file);
        QFETCH(QString, path);
        QFETCH(bool, quoted);
        QFETCH(bool, allowed);
        const QStringList present = {u"platform/kernel/Form.h"_s, u"desk/model/Order.h"_s,
                                     u"desk/engine/SendResult.h"_s, u"tests/support/desksupport.h"_s};
        const QString fault = includeFault(file, path, quoted, [&](const QString &p) { return present.contains(p); });
        QVERIFY2(fault.isEmpty() == allowed, qPrintable(fault.isEmpty() ? u"allowed"_s : fault));
    }

    // Every file under the source root, listed by a build or not.
    void everyIncludeGoesWithTheLayers()
    {
        const QDir rootDir(QString::fromUtf8(PBDESK_SOURCE_DIR));
        QStringList faults;
        int files = 0;
        for (const QString &file : houseFiles(rootDir)) {
            if (!ruleFor(file))
                continue;
            ++files;
            int number = 0;
            for (const auto &[quoted, path] : includesOf(rootDir.filePath(file))) {
                ++number;
                if (path.isEmpty())
                    continue;
                const QString fault = includeFault(file, path, quoted,
                                                   [&](const QString &p) { return rootDir.exists(p); });
                if (!fault.isEmpty())
                    faults.append(u"%1:%2: %3"_s.arg(file).arg(number).arg(fault));
            }
        }
        QVERIFY2(files > 100, qPrintable(u"only %1 files found under %2"_s.arg(files).arg(rootDir.path())));
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    }

    // The cycle finder itself, on made-up modules: each line "a b c" says a
    // includes b and c.
    void theCycles_data()
    {
        QTest::addColumn<QStringList>("graph");
        QTest::addColumn<QStringList>("cycles");
        QTest::newRow("none") << QStringList{u"a b c"_s, u"b c"_s} << QStringList{};
        QTest::newRow("a pair") << QStringList{u"a b"_s, u"b a"_s, u"c a"_s} << QStringList{u"a b"_s};
        QTest::newRow("the long way round")
            << QStringList{u"a b"_s, u"b c"_s, u"c d"_s, u"d b"_s} << QStringList{u"b c d"_s};
        QTest::newRow("two apart") << QStringList{u"a b"_s, u"b a"_s, u"c d"_s, u"d c"_s, u"b c"_s}
                                   << QStringList{u"a b"_s, u"c d"_s};
    }

    void theCycles()
    {
        QFETCH(QStringList, graph);
        QFETCH(QStringList, cycles);
        QHash<QString, QStringList> includes;
        for (const QString &line : std::as_const(graph)) {
            const QStringList words = line.split(u' ');
            includes[words.first()] += words.mid(1);
        }
        QStringList found;
        for (const QStringList &cycle : includeCycles(includes))
            found.append(cycle.join(u' '));
        QCOMPARE(found, cycles);
    }

    // No module of the house includes, directly or through others, a module
    // that includes it back.
    void noIncludeCycles()
    {
        const QDir rootDir(QString::fromUtf8(PBDESK_SOURCE_DIR));
        const auto exists = [&](const QString &p) { return rootDir.exists(p); };
        QHash<QString, QStringList> includes;
        for (const QString &file : houseFiles(rootDir)) {
            const QString module = moduleOf(file);
            for (const auto &[quoted, path] : includesOf(rootDir.filePath(file))) {
                if (!quoted || path.isEmpty())
                    continue;
                if (const QString target = includedFile(file, path, exists);
                    !target.isEmpty() && moduleOf(target) != module)
                    includes[module].append(moduleOf(target));
            }
        }
        QVERIFY2(includes.size() > 100, qPrintable(u"only %1 modules include others"_s.arg(includes.size())));
        QStringList known;
        for (const KnownCycle &cycle : kKnownCycles)
            known.append(QString::fromUtf16(cycle.modules));
        QStringList cycles;
        for (const QStringList &cycle : includeCycles(includes)) {
            if (!known.removeOne(cycle.join(u' ')))
                cycles.append(cycle.join(u" <-> "_s));
        }
        QVERIFY2(cycles.isEmpty(), qPrintable(u"modules that include each other:\n"_s + cycles.join(u'\n')));
        QVERIFY2(known.isEmpty(), qPrintable(u"known cycles that are gone:\n"_s + known.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_Layers)

#include "tst_layers.moc"

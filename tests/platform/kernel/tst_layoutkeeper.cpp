// The layout keeper: saving parts to the settings file, restoring them part
// by part, resetting to the design, and every kind of bad saved file.

#include "testsupport.h"

#include "platform/kernel/LayoutKeeper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A part holding one number from 0 to 100; anything else does not fit it.
struct NumberPart {
    int value = 0;

    // Makes a layout part keyed by key and captioned "<key> part". The first function reports the
    // number as a map. The second takes it back and returns an empty string on success, or the
    // reason the saved state does not fit, which the keeper puts into its message.
    pb::LayoutKeeper::Part part(const QString &key)
    {
        return {key, key + u" part"_s,
                [this] {
                    return QVariantMap{{u"value"_s, value}};
                },
                [this](const QVariantMap &state) {
                    // Yields nothing for missing, unreadable or out-of-range values, so value
                    // changes only when the saved number fits.
                    const auto saved = pb::savedInt(state.value(u"value"_s), 0, 100);
                    if (!saved)
                        return u"no number from 0 to 100"_s;
                    value = *saved;
                    return QString();
                }};
    }
};

QString layoutFile()
{
    // Under test mode this location lies in Qt's test folders, as initTestCase checks.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/layout.ini"_s;
}

void removeLayoutFile()
{
    removeSettingsFile(layoutFile());
}

// Writes the file by hand, as another program (or a broken disk) might.
void writeLayoutFile(const QByteArray &content)
{
    removeLayoutFile();
    // The folder may not exist yet on a first write.
    QVERIFY(QDir().mkpath(QFileInfo(layoutFile()).path()));
    QFile file(layoutFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// Each test gets a fresh keeper over two parts, first and second, backed by one layout file that
// is removed before and after the test.
class tst_LayoutKeeper : public QObject {
    Q_OBJECT

    NumberPart first;
    NumberPart second;
    std::unique_ptr<pb::LayoutKeeper> keeper;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void saveWritesEveryPartWithItsVersion();
    void restoreAndResetRoundTrip();
    void openingWithoutSavedLayoutSaysNothing();
    void badSavedFile_data();
    void badSavedFile();
    void savingThatFailsIsReported();
    void savingReplacesABrokenFile();
    void otherWindowsLayoutsAreKept();
    void savedValuesFromText_data();
    void savedValuesFromText();
};

void tst_LayoutKeeper::initTestCase()
{
    QVERIFY(QStandardPaths::isTestModeEnabled());
    // Nothing outside the test folders: the file lies under Qt's test location.
    QVERIFY2(layoutFile().contains(u"/.qttest/"_s), qPrintable(layoutFile()));
}

// The values are set before addPart because resetLayout returns the parts to what they held when
// added, here 1 and 2.
void tst_LayoutKeeper::init()
{
    removeLayoutFile();
    first.value = 1;
    second.value = 2;
    keeper = std::make_unique<pb::LayoutKeeper>(nullptr, layoutFile(), u"Window"_s);
    keeper->addPart(first.part(u"first"_s));
    keeper->addPart(second.part(u"second"_s));
}

void tst_LayoutKeeper::cleanup()
{
    keeper.reset();
    removeLayoutFile();
}

void tst_LayoutKeeper::saveWritesEveryPartWithItsVersion()
{
    first.value = 10;
    // saveLayout reports exactly one message, and its text is also kept as lastMessage.
    QSignalSpy messages(keeper.get(), &pb::LayoutKeeper::message);
    QVERIFY(!keeper->hasSavedLayout());
    QVERIFY(keeper->saveLayout());
    QCOMPARE(messages.size(), 1);
    QCOMPARE(keeper->lastMessage(), u"Layout saved."_s);
    QVERIFY(keeper->hasSavedLayout());

    // Keys are grouped under the window name given to the keeper, then the part key, then the
    // part's own field name, next to a version entry.
    QSettings settings(layoutFile(), QSettings::IniFormat);
    QCOMPARE(settings.value(u"Window/version"_s).toInt(), pb::LayoutKeeper::FormatVersion);
    QCOMPARE(settings.value(u"Window/first/value"_s).toInt(), 10);
    QCOMPARE(settings.value(u"Window/second/value"_s).toInt(), 2);
}

void tst_LayoutKeeper::restoreAndResetRoundTrip()
{
    first.value = 10;
    second.value = 20;
    QVERIFY(keeper->saveLayout());
    first.value = 11;
    second.value = 21;
    // Restoring overwrites the changed values with the saved 10 and 20.
    QVERIFY(keeper->restoreSavedLayout());
    QCOMPARE(first.value, 10);
    QCOMPARE(second.value, 20);
    QCOMPARE(keeper->lastMessage(), u"Saved layout restored."_s);

    // Reset goes back to the state the parts had when they were added, and
    // keeps the saved layout for later.
    keeper->resetLayout();
    QCOMPARE(first.value, 1);
    QCOMPARE(second.value, 2);
    QVERIFY(keeper->lastMessage().contains(u"saved layout is kept"_s));
    QVERIFY(keeper->hasSavedLayout());
    QVERIFY(keeper->restoreSavedLayout());
    QCOMPARE(first.value, 10);

    // A window opening later takes the saved layout without a word.
    NumberPart later;
    // A second keeper with the same file and window name reads the layout written by the first.
    pb::LayoutKeeper opening(nullptr, layoutFile(), u"Window"_s);
    opening.addPart(later.part(u"first"_s));
    NumberPart laterSecond;
    opening.addPart(laterSecond.part(u"second"_s));
    QSignalSpy messages(&opening, &pb::LayoutKeeper::message);
    opening.openSavedLayout();
    QCOMPARE(later.value, 10);
    QCOMPARE(laterSecond.value, 20);
    // An opening that succeeds emits no message.
    QCOMPARE(messages.size(), 0);
}

void tst_LayoutKeeper::openingWithoutSavedLayoutSaysNothing()
{
    QSignalSpy messages(keeper.get(), &pb::LayoutKeeper::message);
    // With no file, opening leaves the design values and emits nothing; only the explicit restore
    // reports that nothing is saved.
    keeper->openSavedLayout();
    QCOMPARE(messages.size(), 0);
    QCOMPARE(first.value, 1);
    QVERIFY(!QFileInfo::exists(layoutFile())); // opening writes nothing
    QVERIFY(!keeper->restoreSavedLayout());
    QCOMPARE(keeper->lastMessage(), u"There is no saved layout."_s);
}

void tst_LayoutKeeper::badSavedFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: a folder in the file's place
    QTest::addColumn<int>("firstAfter");     // the values after opening
    QTest::addColumn<int>("secondAfter");
    QTest::addColumn<QString>("message"); // a part of the one line reported

    // File-level problems (unreadable, another version or no version) leave both parts at their
    // design values 1 and 2.
    QTest::newRow("unreadable") << QByteArray() << 1 << 2 << u"cannot be read"_s;
    QTest::newRow("not a settings file") << QByteArray("\x01\x02 garbage\n[[[\nno equals sign\n") << 1 << 2
                                         << u"cannot be read"_s;
    QTest::newRow("another version") << QByteArray("[Window]\nversion=2\nfirst\\value=10\nsecond\\value=20\n") << 1 << 2
                                     << u"another version"_s;
    QTest::newRow("no version") << QByteArray("[Window]\nfirst\\value=10\nsecond\\value=20\n") << 1 << 2
                                << u"another version"_s;
    QTest::newRow("version not a number")
        << QByteArray("[Window]\nversion=one\nfirst\\value=10\n") << 1 << 2 << u"another version"_s;
    // Parts are restored one by one. First's 1000 is out of range, so first keeps 1 while second
    // takes 20, and the message names the part with its reason.
    QTest::newRow("one part does not fit")
        << QByteArray("[Window]\nversion=1\nfirst\\value=1000\nsecond\\value=20\n") << 1 << 20
        << u"Saved layout restored except first part (no number from 0 to 100)."_s;
    // A part missing from the file is reported as not saved and keeps its value, while the other
    // part restores.
    QTest::newRow("one part not saved") << QByteArray("[Window]\nversion=1\nsecond\\value=20\n") << 1 << 20
                                        << u"first part (not saved)"_s;
    // A part stored as a single value, not a group of fields, cannot be read as its state.
    QTest::newRow("a part as a plain value")
        << QByteArray("[Window]\nversion=1\nfirst=10\nsecond\\value=20\n") << 1 << 20 << u"first part (not readable)"_s;
    // A part in the file that the keeper does not know is ignored and reported; both known parts
    // still take 10 and 20.
    QTest::newRow("an unknown part") << QByteArray(
        "[Window]\nversion=1\nfirst\\value=10\nsecond\\value=20\nthird\\value=30\n")
                                     << 10 << 20 << u"third (not part of this window)"_s;
    // When no part fits ("x" is not a number and -1 is below range), the whole layout is ignored.
    QTest::newRow("no part fits") << QByteArray("[Window]\nversion=1\nfirst\\value=x\nsecond\\value=-1\n") << 1 << 2
                                  << u"Saved layout ignored: first part"_s;
}

void tst_LayoutKeeper::badSavedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, firstAfter);
    QFETCH(int, secondAfter);
    QFETCH(QString, message);
    if (content.isEmpty()) {
        removeLayoutFile();
        // A folder at the file's path makes the file unreadable.
        QVERIFY(QDir().mkpath(layoutFile()));
    } else {
        writeLayoutFile(content);
    }

    QSignalSpy messages(keeper.get(), &pb::LayoutKeeper::message);
    keeper->openSavedLayout();
    QCOMPARE(first.value, firstAfter);
    QCOMPARE(second.value, secondAfter);
    // Exactly one message comes per opening, and it is checked to be a single line.
    QCOMPARE(messages.size(), 1);
    const QString line = messages.first().first().toString();
    QVERIFY2(line.contains(message), qPrintable(line));
    QVERIFY2(!line.contains(u'\n'), qPrintable(line));

    // The operator's command says the same.
    QVERIFY(!keeper->restoreSavedLayout());
    QCOMPARE(keeper->lastMessage(), line);
}

void tst_LayoutKeeper::savingThatFailsIsReported()
{
    removeLayoutFile();
    QVERIFY(QDir().mkpath(layoutFile())); // a folder where the file belongs
    // Saving fails, and the folder is not taken for a saved layout.
    QVERIFY(!keeper->saveLayout());
    QVERIFY2(keeper->lastMessage().startsWith(u"The layout could not be saved"_s), qPrintable(keeper->lastMessage()));
    QVERIFY(!keeper->hasSavedLayout());
}

// A file that cannot be read is replaced by saving, and the new file restores.
void tst_LayoutKeeper::savingReplacesABrokenFile()
{
    writeLayoutFile("\x01\x02 garbage\n[[[\nno equals sign\n");
    first.value = 30;
    QVERIFY(keeper->saveLayout());
    QCOMPARE(keeper->lastMessage(), u"Layout saved."_s);
    first.value = 0;
    QVERIFY(keeper->restoreSavedLayout());
    QCOMPARE(first.value, 30);
}

// Two keepers share one file under different window names. A layout saved for "Other" is no layout
// for "Window", and saving "Window" keeps the "Other" group intact.
void tst_LayoutKeeper::otherWindowsLayoutsAreKept()
{
    NumberPart other;
    other.value = 42;
    pb::LayoutKeeper otherKeeper(nullptr, layoutFile(), u"Other"_s);
    otherKeeper.addPart(other.part(u"first"_s));
    QVERIFY(otherKeeper.saveLayout());
    QVERIFY(!keeper->hasSavedLayout());
    QSignalSpy messages(keeper.get(), &pb::LayoutKeeper::message);
    keeper->openSavedLayout();
    QCOMPARE(messages.size(), 0);
    QCOMPARE(first.value, 1);

    QVERIFY(keeper->saveLayout());
    other.value = 0;
    QVERIFY(otherKeeper.restoreSavedLayout());
    QCOMPARE(other.value, 42);
}

// savedInt takes a number or numeric text within 0 to 100. savedBool takes a bool or the text
// "true" and refuses "yes", and the numbers here give no bool.
void tst_LayoutKeeper::savedValuesFromText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expectedInt");  // -1: none
    QTest::addColumn<int>("expectedBool"); // -1: none, 0, 1

    QTest::newRow("number") << QVariant(7) << 7 << -1;
    QTest::newRow("number as text") << QVariant(u"7"_s) << 7 << -1;
    QTest::newRow("below range") << QVariant(u"-3"_s) << -1 << -1;
    QTest::newRow("above range") << QVariant(200) << -1 << -1;
    QTest::newRow("not a number") << QVariant(u"seven"_s) << -1 << -1;
    QTest::newRow("absent") << QVariant() << -1 << -1;
    QTest::newRow("true as text") << QVariant(u"true"_s) << -1 << 1;
    QTest::newRow("false") << QVariant(false) << -1 << 0;
    QTest::newRow("yes is no boolean") << QVariant(u"yes"_s) << -1 << -1;
}

void tst_LayoutKeeper::savedValuesFromText()
{
    QFETCH(QVariant, value);
    QFETCH(int, expectedInt);
    QFETCH(int, expectedBool);
    const auto number = pb::savedInt(value, 0, 100);
    QCOMPARE(number.value_or(-1), expectedInt);
    const auto flag = pb::savedBool(value);
    // The optional results are folded into -1 for none, so each row can hold both expectations as
    // ints.
    QCOMPARE(flag ? int(*flag) : -1, expectedBool);
}

QTEST_MAIN(tst_LayoutKeeper)
#include "tst_layoutkeeper.moc"

// Progress for long work on the screen's thread: nothing for quick work; a
// dialog, with the work's words and how far it is, once it has taken long;
// gone when it is done.

#include "platform/kernel/LongTask.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_LongTask : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quickWorkShowsNothing()
    {
        pb::LongTask task(u"Reading"_s, 60'000);
        for (int done = 0; done <= 100; ++done)
            task.step(done, 100);
        QVERIFY(!task.dialog());
    }

    void longWorkShowsHowFarItIs()
    {
        pb::LongTask task(u"Replaying the day's journal…"_s, 20);
        task.step(1, 4);
        QVERIFY(!task.dialog()); // not long yet
        QTest::qWait(40);
        task.step(1, 4);
        QProgressDialog *dialog = task.dialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->labelText(), u"Replaying the day's journal…"_s);
        QCOMPARE(dialog->value(), dialog->maximum() / 4);
        QTest::qWait(20); // a frame later
        task.step(3, 4);
        QCOMPARE(dialog->value(), dialog->maximum() * 3 / 4);
        task.step(4, 4);
        QVERIFY(!task.dialog());
    }

    // Work that ends another way (an error) takes its dialog with it.
    void theDialogGoesWithTheTask()
    {
        QPointer<QProgressDialog> dialog;
        {
            pb::LongTask task(u"Reading"_s, 0);
            task.step(1, 2);
            dialog = task.dialog();
            QVERIFY(dialog);
        }
        QVERIFY(!dialog);
    }
};

QTEST_MAIN(tst_LongTask)
#include "tst_longtask.moc"

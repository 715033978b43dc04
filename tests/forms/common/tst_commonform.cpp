// The base of every workspace view: it embeds itself, client-aligned and
// borderless, in whatever owns it.

#include "forms/common/uCommonForm.h"
#include "formsupport.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Panel.h"

#include <QApplication>
#include <QTest>

namespace {

// Inherits TfrmCommon's constructors and adds nothing, so whatever the test observes comes from
// the base class alone.
class EmbeddedView final : public TfrmCommon {
    Q_OBJECT
public:
    using TfrmCommon::TfrmCommon;
};

} // namespace

class tst_CommonForm : public LeftoverCheckedTest {
    Q_OBJECT

    QStringList liveReferences() const override { return liveGlobalReferences(); }

private Q_SLOTS:
    void selfEmbedding()
    {
        pb::Panel owner;
        owner.resize(300, 200);
        // Creation with an owner is the only step here: the view is already a hidden, borderless,
        // client-aligned child when the checks below run.
        auto *view = pb::create<EmbeddedView>(&owner);
        QCOMPARE(view->parentWidget(), &owner);
        QVERIFY(!view->isWindow());
        QCOMPARE(view->borderStyle(), pb::BorderStyle::None);
        QCOMPARE(view->align(), pb::Align::Client);
        QVERIFY(view->isHidden());
        owner.show();
        view->show();
        // Client alignment puts the view on the owner's contents rect rather than its full rect,
        // so any frame the panel draws stays outside the view.
        QCOMPARE(view->geometry(), owner.contentsRect());
        owner.resize(400, 260);
        // Events are processed after the resize so that any queued layout work has run before the
        // geometry is compared again.
        QApplication::processEvents();
        QCOMPARE(view->geometry(), owner.contentsRect());
        // Embedding again changes nothing.
        pb::embed(view, &owner);
        QCOMPARE(view->geometry(), owner.contentsRect());
        QVERIFY(view->isVisible());
    }
};

QTEST_MAIN(tst_CommonForm)
#include "tst_commonform.moc"

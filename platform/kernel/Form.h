#pragma once
// The form: a window or an embedded view of the program.
//
// A form is created with an owner (its QObject parent, which destroys it) and is
// a window of its own until it is given a display parent. Embedded, it paints
// its background over the whole of its host's client area. Its constructor is its
// definition: a derived class's constructor runs after its base's, so the
// definitions apply root class first. Create forms with pb::create<T>() only: it
// opens the tables marked open and then runs the most derived FormCreate, which
// a constructor cannot do.

#include "kernel/Align.h"

#include <QPointer>
#include <QWidget>

namespace pb {

// None: no frame (and the look of an embedded view). Single: a window that keeps
// its title bar with system menu, minimise and maximise, and is never made
// smaller than its design size. Sizeable: a window the user sizes freely.
enum class BorderStyle { None, Single, Sizeable };

class Form : public QWidget {
    Q_OBJECT
public:
    // owner may be null: the form then ends with the process (or whoever
    // deletes it).
    explicit Form(QWidget *owner);

    // Displays the form inside parent (a child widget), or as a window of its
    // own when parent is null; the owner stays as it is.
    void setDisplayParent(QWidget *parent);
    QWidget *displayParent() const;

    void setAlign(Align align);
    Align align() const;

    void setBorderStyle(BorderStyle style);
    BorderStyle borderStyle() const;

    void setCaption(const QString &caption);
    QString caption() const;

    // Design client size.
    void setClientSize(int width, int height);

    // Opens every table of the form marked open, loading its stored rows.
    void openTables();

    // The main window: closing it ends the process; closing any other form
    // only hides it.
    static void setMainForm(Form *form);
    static Form *mainForm();

    // Keeps track of the form's own change from hidden to shown, the one that
    // runs FormShow.
    void setVisible(bool visible) override;

public Q_SLOTS:
    // Creation handler: runs once after the whole definition is applied.
    virtual void FormCreate();
    // Show handler: runs every time the form itself turns from hidden to
    // visible (once it is on screen), not when only an ancestor is shown again
    // (a tab page brought back, its window re-shown, its panel docked back).
    virtual void FormShow();

protected:
    // Asked before the form closes; false keeps it open (the main window's
    // closing ends the process, which the user may want to think about).
    virtual bool closeQuery();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyBorderStyle();
    // A window that would not fit on the screen it opens on is made to fit
    // there, frame included, at its first show: its layout follows its size.
    void fitIntoScreen();

    BorderStyle m_borderStyle = BorderStyle::Sizeable;
    QPointer<QWidget> m_displayParent;
    bool m_showHandlerPending = true; // a form never shown owes its first run
    bool m_fittedIntoScreen = false;
};

// want, a window's client geometry, cut to fit with its frame into room,
// the screen's available area, and then moved inside room. A size that fits
// already is returned unchanged: where the window goes is left to the window
// manager.
QRect fitIntoScreen(const QRect &want, const QMargins &frame, const QRect &room);

// A frame: a view meant to live inside a container, with no border style and
// no creation or show handler of its own. Like a form, it paints its background.
class Frame : public QWidget {
    Q_OBJECT
public:
    explicit Frame(QWidget *owner);
    void setAlign(Align align);
    Align align() const;
};

} // namespace pb

#pragma once
// The form: a window or an embedded view of the program.
//
// A form is created with an owner (its QObject parent, which destroys it) and is
// a window of its own until it is given a display parent. Its constructor is its
// definition: a derived class's constructor runs after its base's, so the
// definitions apply root class first. Create forms with pb::create<T>() only: it
// opens the tables marked open and then runs the most derived FormCreate, which
// a constructor cannot do.

#include "kernel/Align.h"

#include <QPointer>
#include <QWidget>

namespace pb {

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

public Q_SLOTS:
    // Creation handler: runs once after the whole definition is applied.
    virtual void FormCreate();
    // Show handler: runs on every change from hidden to shown.
    virtual void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyBorderStyle();

    BorderStyle m_borderStyle = BorderStyle::Sizeable;
    QPointer<QWidget> m_displayParent;
};

// A frame: a view meant to live inside a container, with no border style and
// no creation or show handler of its own.
class Frame : public QWidget {
    Q_OBJECT
public:
    explicit Frame(QWidget *owner);
    void setAlign(Align align);
    Align align() const;
};

} // namespace pb

#pragma once
// Keeps a window's layout in a settings file the operator owns: the window
// names its parts (a dock tree, the columns of a grid view), each saved and
// restored as a whole. "Save" writes every part with a format version;
// "restore" applies each saved part that fits the window and ignores, whole,
// each one that does not; "reset" returns every part to the state it had when
// it was added (its design) and leaves the saved layout as it is. Every
// outcome is reported as one line through message(). Only the one file given
// is read or written.

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace pb {

// Reading a saved value, which comes back from the file as text: nothing when
// it is absent or not of the kind asked for.
std::optional<int> savedInt(const QVariant &value, int min, int max);
std::optional<bool> savedBool(const QVariant &value);
// A list of names; an absent list is empty.
std::optional<QStringList> savedNames(const QVariant &value);

// No window system places a window wider, taller or farther out than this.
inline constexpr int MaxWindowCoordinate = 32767;

class LayoutKeeper final : public QObject {
    Q_OBJECT
public:
    static constexpr int FormatVersion = 1;

    // One part of the layout.
    struct Part {
        QString key;   // its group in the settings, unique in the keeper
        QString title; // how messages name it
        std::function<QVariantMap()> save;
        // Applies a saved state whole and returns an empty string, or returns
        // why the state does not fit and changes nothing.
        std::function<QString(const QVariantMap &)> restore;
    };

    // The layout lives in group of the INI file fileName.
    LayoutKeeper(QObject *owner, const QString &fileName, const QString &group);
    ~LayoutKeeper() override;

    QString fileName() const;
    QString group() const;

    // Adds a part; its state now is the design that resetLayout() returns to.
    void addPart(Part part);
    bool hasPart(const QString &key) const;

    // Whether the file holds a layout for this keeper's group.
    bool hasSavedLayout() const;
    // Writes every part; returns whether the file was written.
    bool saveLayout();
    // Applies the saved layout part by part; returns whether all of it applied.
    bool restoreSavedLayout();
    // Every part back to its design.
    void resetLayout();
    // For a window that opens: restores the saved layout if there is one,
    // saying nothing when there is none or all of it applies.
    void openSavedLayout();

    // The last line reported.
    QString lastMessage() const;

Q_SIGNALS:
    void message(const QString &text);

private:
    struct Outcome {
        QString line;              // what the operator is told
        bool complete = false;     // every part applied
        bool nothingSaved = false; // no layout of this window in the file
    };
    Outcome restore();
    void report(const QString &text);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pb

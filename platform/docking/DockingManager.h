#pragma once
// The docking manager: a non-visual component that gives the dock nodes of a
// window their look (docking style, colour, font, caption bars) and holds the
// settings for containers that are made while the program runs.

#include "docking/DockCaptionBar.h"
#include "docking/DockTypes.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <memory>

namespace pb {

class DockNode;

// Settings a container made at run time starts with.
struct DockContainerDefaults {
    bool dockable = true;
    int imageIndex = -1;               // no image
    bool showCaption = true;           // tab containers: caption bar above the tabs
    TabsPosition tabsPosition = tpTop; // tab containers
};

class DockingManager final : public QObject {
    Q_OBJECT
public:
    explicit DockingManager(QObject *owner, const QString &name = {});
    ~DockingManager() override;

    DockingStyle dockingStyle() const;
    void setDockingStyle(DockingStyle style);
    QColor color() const;
    void setColor(const QColor &color);
    QFont font() const;
    void setFont(const QFont &font);

    // For horizontal and vertical containers.
    DockContainerDefaults sideContainerDefaults() const;
    void setSideContainerDefaults(const DockContainerDefaults &defaults);
    DockContainerDefaults tabContainerDefaults() const;
    void setTabContainerDefaults(const DockContainerDefaults &defaults);
    // Gives a container made at run time the defaults of its kind; nodes of
    // other kinds are left as they are.
    void applyContainerDefaults(DockNode *container) const;

    // An empty factory restores the standard caption bar.
    void setCaptionBarFactory(DockCaptionBarFactory factory);
    // The new bar is owned by parent.
    DockCaptionBar *createCaptionBar(QWidget *parent) const;

Q_SIGNALS:
    // Style, colour or font changed: the nodes repaint with the new look.
    void lookChanged();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pb

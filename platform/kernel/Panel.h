#pragma once
// A plain panel: a container that shows its caption centred until something
// covers it, with an optional one-pixel raised outer bevel.

#include "kernel/Align.h"

#include <QWidget>

namespace pb {

class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget *parent = nullptr, const QString &name = {});

    void setCaption(const QString &caption);
    QString caption() const;
    void setOuterBevel(bool raised);
    bool outerBevel() const;
    void setAlign(Align align);
    Align align() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    bool m_bevel = true;
};

} // namespace pb

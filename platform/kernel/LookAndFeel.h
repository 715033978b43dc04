#pragma once
// Non-visual holders of application-wide look settings; the program sets none.

#include <QObject>

namespace pb {

class LookAndFeelController final : public QObject {
    Q_OBJECT
public:
    explicit LookAndFeelController(QObject *parent, const QString &name)
        : QObject(parent)
    {
        setObjectName(name);
    }
};

} // namespace pb

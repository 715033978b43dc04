#pragma once
// The root of every embedded view: shared design size, colour and font, a
// look-and-feel controller, and the three customization steps run at creation.

#include "platform/kernel/Form.h"

namespace pb {
class LookAndFeelController;
}

class TfrmCommonCustom : public pb::Form {
    Q_OBJECT
public:
    explicit TfrmCommonCustom(QWidget *owner);

    pb::LookAndFeelController *lfcMain;

    // Customization steps. Look and feel and skin keep the defaults;
    // setLanguage gives the desk the language of the default locale.
    void setLookAndFeel();
    void setLanguage();
    void setSkin();

public Q_SLOTS:
    void FormCreate() override;
};

// The floor of start-up: a bare Qt program that shows one empty window of the
// launcher's size and quits once it is painted and idle (see IdleProbe).
// With --text the window shows the launcher's five captioned buttons: what
// the first text of a Qt program costs (fonts found, loaded and shaped).

#include "IdleProbe.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::IdleProbe probe;
    QWidget window;
    window.resize(597, 283);
    if (app.arguments().contains(u"--text"_s)) {
        const struct {
            const char16_t *caption;
            int left, width;
        } buttons[] = {{u"TestForm", 8, 75},
                       {u"Login", 89, 75},
                       {u"TestCreateForm", 170, 95},
                       {u"TestCreateFrame", 271, 95},
                       {u"PB", 372, 75}};
        for (const auto &b : buttons)
            (new QPushButton(QString::fromUtf16(b.caption), &window))->setGeometry(b.left, 10, b.width, 25);
    }
    window.show();
    return app.exec();
}

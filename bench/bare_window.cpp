// The floor of start-up: a bare Qt program that shows one empty window of the
// launcher's size and quits once it is painted and idle (see IdleProbe).

#include "IdleProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::IdleProbe probe;
    QWidget window;
    window.resize(597, 283);
    window.show();
    return app.exec();
}

// The least a Qt program pays to wake once a second: an application on the
// X display whose only work is a one-second timer with an empty handler.
// bench/compare.sh measures it beside xclock, as the floor under any clock
// built on Qt's event loop.
#include <QGuiApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTimer tick;
    tick.start(1000);
    QObject::connect(&tick, &QTimer::timeout, [] {});
    return app.exec();
}
